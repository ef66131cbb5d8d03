/*
 * Opens an SDL window with an OpenGL context and Dear ImGui on it, then serves the engine's frame
 * at two points. PollInput empties SDL's queue, and each event goes to the controllers, the
 * interface's fingers and text fields, or the engine's keys. Render shows the previous frame, lays
 * out the interface, then draws scene, interface, save notice and console. Console output is
 * copied into console_lines_ by callbacks that Open installs. If Open fails, ok_ stays false and
 * the per-frame methods return at once.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/graphics.h"
#include "platform/render/screenshot.h"
#include "platform/store/store.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_system.h"
#include "platform/window/gamepad_input.h"

namespace zv {

namespace {

// When the list grows past this, AppendConsole drops the oldest lines; DrawConsole submits every
// kept line each frame, so the cap bounds that work too.
constexpr size_t kConsoleLines = 400;

#ifdef __EMSCRIPTEN__
// In a browser: WebGL 2, which is OpenGL ES 3.0 (the renderer's shaders keep to GLSL ES 3.00).
constexpr int kGlMinorVersion = 0;
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kImGuiGlslVersion = "#version 300 es";
#else
constexpr int kGlMinorVersion = 3;
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
// Has to be a version the context accepts: a 3.3 core context takes GLSL 3.30.
constexpr const char* kImGuiGlslVersion = "#version 330 core";
#endif

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// "Left Shift" -> "left shift": the engine's key names are SDL's, in lower case.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  // The lambda takes unsigned char because tolower is undefined for negative values, and key names
  // can hold UTF-8 bytes above 127.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

// A failure does not throw: it is logged, and the caller finds it through ok() and error().
Window::Window(Engine& engine, const WindowOptions& options)
    : engine_(engine), fixed_screen_size_(options.fixed_screen_size) {
  ok_ = Open(options);
  if (!ok_) engine_.log().Error("cannot open the window: " + error_);
}

// Each failing step sets error_ and returns at once; whatever was already made stays in the
// members for the destructor to release.
bool Window::Open(const WindowOptions& o) {
  // With either hint on, SDL would invent mouse events from touches or touches from the mouse, and
  // one press would reach the interface as two fingers.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  // SDL reads these attributes when it creates the window and context, so they come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // High DPI lets the drawable have more pixels than the window has units, which is why Render
  // asks for both sizes.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  auto* window = SDL_CreateWindow("ZORVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
  if (!window) {
    error_ = SDL_GetError();
    return false;
  }
  window_ = window;
  context_ = SDL_GL_CreateContext(window);
  if (!context_) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, context_);
  SetVsync(o.vsync);
  renderer_ = std::make_unique<GlRenderer>(engine_.log());
  if (!renderer_->Init(GetProc)) {
    error_ = "the OpenGL 3.3 renderer could not start";
    return false;
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Keeps ImGui from reading or writing its imgui.ini file.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, context_);
  ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
  // Set once both backends are up; the destructor shuts ImGui down only then.
  imgui_ready_ = true;
  ui_renderer_ = std::make_unique<UiRenderer>(engine_.log());
  if (!ui_renderer_->LoadFonts()) engine_.log().Warn("DejaVu Sans not found; using ImGui's font");
  gamepad_ = std::make_unique<GamepadInput>(engine_);
  // Either service may be absent, so later uses test these pointers first.
  graphics_ = engine_.service<Graphics>();
  ui_ = engine_.service<UiSystem>();
  engine_.console().set_output([this](std::string_view t) {
    std::fwrite(t.data(), 1, t.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line so that a program reading through a pipe gets each result at once.
    std::fflush(stdout);
    AppendConsole(t);
  });
  engine_.console().set_error_output([this](std::string_view t) {
    std::fwrite(t.data(), 1, t.size(), stderr);
    std::fputc('\n', stderr);
    AppendConsole(t);
  });
  // Starts the clock here, so the first Render measures from the opening and not from counter
  // zero.
  last_counter_ = SDL_GetPerformanceCounter();
  return true;
}

// Also runs after an Open that stopped halfway, hence the tests. The ImGui backend and the
// renderer go before the context, since their GL objects belong to it, and SDL_Quit comes last.
Window::~Window() {
  gamepad_.reset();
  if (imgui_ready_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

void Window::SetVsync(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;  // the browser paces frames itself (requestAnimationFrame)
  return;
#endif
  // Interval -1 asks for adaptive vsync; where the driver refuses it, the call fails and plain
  // vsync (1) is set below.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;  // adaptive where offered
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::AppendConsole(std::string_view text) {
  console_lines_.emplace_back(text);
  while (console_lines_.size() > kConsoleLines) console_lines_.pop_front();
  scroll_console_ = true;
}

void Window::SceneLoaded(Engine&) {
  // A failed Open may have left renderer_ null.
  if (!ok_) return;
  renderer_->PurgeUnusedMeshes();
}

// Offers a key to the console toggle, then the focused field, then the open console, and last to
// the engine. Only presses are held back by the field and the console: releases pass through, so a
// key held while a field gains focus does not stay down in the engine.
void Window::HandleKey(const void* event, bool down) {
  const auto& e = *static_cast<const SDL_Event*>(event);
  // Compares the scancode, so the toggle is the same physical key on every keyboard layout.
  if (e.key.keysym.scancode == SDL_SCANCODE_GRAVE) {
    if (down && !e.key.repeat) {
      console_open_ = !console_open_;
      console_focus_ = console_open_;
    }
    return;
  }
  if (down && ui_ && ui_->focused_field()) {
    // While an input method composes, its own keys (backspace, enter) edit the composition.
    if (!ui_->focused_field()->composition.empty()) return;
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool paste = sym == SDLK_PASTE || (sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL));
    if (paste && SDL_HasClipboardText()) {
      char* clip = SDL_GetClipboardText();  // the field drops new lines and other controls
      ui_->TypeText(clip);
      SDL_free(clip);
    }
    if (sym == SDLK_BACKSPACE) ui_->Backspace();
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_ESCAPE) ui_->Unfocus();
    return;
  }
  if (console_open_ && ImGui::GetIO().WantCaptureKeyboard && down) return;
  // A held key counts as one press, not a stream of them.
  if (e.key.repeat) return;
  const std::string name = KeyName(e.key.keysym.sym);
  if (Input::IsKeyName(name)) engine_.input().SetKey(name, down);
}

void Window::HandleEvent(const void* event) {
  const auto& e = *static_cast<const SDL_Event*>(event);
  // ImGui sees every event first, even those handled elsewhere afterwards, so its own state stays
  // complete.
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (gamepad_->Handle(event)) return;
  const bool imgui_mouse = ImGui::GetIO().WantCaptureMouse;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
  switch (e.type) {
    case SDL_QUIT:
      engine_.RequestQuit(0);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine_.RequestQuit(0);
      // Without the focus, the release of a held press may never arrive here.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && ui_) ui_->CancelFingers();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      if (ui_ && ui_->focused_field() && !(console_open_ && ImGui::GetIO().WantTextInput)) {
        ui_->TypeText(e.text.text);
      }
      break;
    case SDL_TEXTEDITING:
      if (ui_ && ui_->focused_field() && !(console_open_ && ImGui::GetIO().WantTextInput)) {
        ui_->Compose(e.edit.text);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // The mouse is finger -1, an id no touch can have. Only the press asks whether ImGui wants
      // the mouse: a drag that began on the interface still moves and ends over an ImGui window.
      if (e.button.button == SDL_BUTTON_LEFT && ui_ && !imgui_mouse) {
        ui_->FingerDown(-1, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_MOUSEMOTION:
      if (ui_ && (e.motion.state & SDL_BUTTON_LMASK)) {
        ui_->FingerMove(-1, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && ui_) {
        ui_->FingerUp(-1, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!ui_) break;
      // Masking to 31 bits keeps the id from being negative.
      const int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
      // SDL gives touches as fractions of the window: x 0.5 in a 1280 wide window becomes 640.
      const Vec2 p{e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)};
      if (e.type == SDL_FINGERDOWN) ui_->FingerDown(id, p);
      if (e.type == SDL_FINGERMOTION) ui_->FingerMove(id, p);
      if (e.type == SDL_FINGERUP) ui_->FingerUp(id, p);
      break;
    }
    default:
      break;
  }
}

void Window::PollInput(Engine&) {
  if (!ok_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
  // Comes after the events, which may have moved the focus or toggled the console.
  UpdateTextInput();
}

// Text input (and with it the on-screen keyboard of a touch device and the input method's
// candidate window) is on while a text field has the focus or the console is open.
void Window::UpdateTextInput() {
  Vec2 min{0, 0}, max{0, 0};
  const bool field = ui_ && ui_->FocusedFieldRect(min, max);
  const bool want = field || console_open_;
  // Acts only on a change, so text input is not restarted every frame.
  if (want != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (want) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
  if (!field) return;
  const std::array<int, 4> rect{static_cast<int>(min.x), static_cast<int>(min.y),
                                static_cast<int>(max.x - min.x), static_cast<int>(max.y - min.y)};
  // Compared in whole pixels, so the input method hears only of real moves.
  if (rect == text_input_rect_) return;
  text_input_rect_ = rect;
  SDL_Rect r{rect[0], rect[1], rect[2], rect[3]};
  SDL_SetTextInputRect(&r);
}

void Window::DrawConsole() {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Appearing);
  ImGui::SetNextWindowSize({io.DisplaySize.x * 0.6f, io.DisplaySize.y * 0.45f},
                           ImGuiCond_Appearing);
  ImGui::SetNextWindowBgAlpha(0.85f);
  // Begin returns false when the window is collapsed, but End is still required. The close button
  // clears console_open_.
  if (!ImGui::Begin("Console", &console_open_)) {
    ImGui::End();
    return;
  }
  const float footer = ImGui::GetFrameHeightWithSpacing();
  // A negative height leaves that much room below the lines for the input row.
  ImGui::BeginChild("lines", {0, -footer}, false);
  for (const std::string& line : console_lines_) ImGui::TextUnformatted(line.c_str());
  // Scrolls only after new output, so a player reading older lines is not pulled down.
  if (scroll_console_) ImGui::SetScrollHereY(1.0f);
  scroll_console_ = false;
  ImGui::EndChild();
  ImGui::SetNextItemWidth(-1);
  if (console_focus_) {
    ImGui::SetKeyboardFocusHere();
    console_focus_ = false;
  }
  if (ImGui::InputText("##line", console_line_, sizeof(console_line_),
                       ImGuiInputTextFlags_EnterReturnsTrue)) {
    const std::string line = console_line_;
    console_line_[0] = '\0';
    if (!line.empty()) {
      AppendConsole("> " + line);
      engine_.console().Execute(line, true);
    }
    // Enter deactivates the input; -1 gives the focus back to the item just drawn.
    ImGui::SetKeyboardFocusHere(-1);
  }
  ImGui::End();
}

// The store's trouble, once, at the top of the screen: a run that does not save says so for
// a while after it starts; commits that start failing say so until they go through again.
void Window::DrawSaveNotice() {
  constexpr double kNotSavingShownFor = 12.0;
  const Store& store = engine_.store();
  const std::string& problem = store.save_problem();
  const double now = engine_.time().now;
  // Restarts the notice only when the text changes. In a run that does not save, a problem first
  // seen at 3 s hides at 15 s; in one that does, it stays until the text changes, and an empty
  // text removes it.
  if (problem != save_notice_) {
    save_notice_ = problem;
    save_notice_until_ =
        store.saving() ? std::numeric_limits<double>::infinity() : now + kNotSavingShownFor;
  }
  if (save_notice_.empty() || now >= save_notice_until_) return;
  const ImGuiIO& io = ImGui::GetIO();
  const float width = std::min(io.DisplaySize.x * 0.8f, 900.0f);
  ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, 12}, ImGuiCond_Always, {0.5f, 0});
  ImGui::SetNextWindowSize({width, 0}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.8f);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##save_notice", nullptr, kFlags)) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.85f, 0.3f, 1.0f));
    // Passed through "%s" because the text may hold percent signs.
    ImGui::TextWrapped("%s", save_notice_.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::End();
}

void Window::TakeScreenshot(int w, int h) {
  // Taking the path out first makes one request give one picture.
  const std::string path = std::move(screenshot_path_);
  screenshot_path_.clear();
  renderer_->ReadPixels(w, h, pixels_);
  if (WritePng(path, w, h, pixels_)) {
    engine_.console().Print("screenshot", path);
  } else {
    engine_.log().Error("cannot write the screenshot " + path);
  }
}

void Window::Render(Engine&) {
  if (!ok_) return;
  auto* window = static_cast<SDL_Window*>(window_);
  // The frame drawn last time is shown now, not at the end of its drawing: a software
  // rasteriser's threads finish it while this frame's logic runs, where a swap would make
  // the game wait for them. A GPU, which draws on its own, shows the same frames at the
  // same pace.
  if (drawn_) SDL_GL_SwapWindow(window);
  drawn_ = false;
  int fw = 0, fh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window, &fw, &fh);
  SDL_GetWindowSize(window, &ww, &wh);
  if (!fixed_screen_size_) {
    engine_.mutable_device().screen_width = fw;
    engine_.mutable_device().screen_height = fh;
  }
  const uint64_t now = SDL_GetPerformanceCounter();
  // Subtracts as integers before converting, since a float of the raw counter would lose the small
  // difference.
  const float dt =
      static_cast<float>(now - last_counter_) / static_cast<float>(SDL_GetPerformanceFrequency());
  last_counter_ = now;
  // The interface is laid out first: views placed in its frames (the minimap) follow it.
  if (ui_) ui_->Layout(static_cast<float>(ww), static_cast<float>(wh));
  // The step is capped: after a 3 s stall the renderer gets 0.1 s.
  if (graphics_) renderer_->RenderFrame(*graphics_, fw, fh, std::min(dt, 0.1f));

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (ui_) ui_renderer_->Draw(*ui_, engine_.time().now);
  DrawSaveNotice();
  if (console_open_) DrawConsole();
  ImGui::Render();
  if (ui_)
    ui_renderer_->Present(fw, fh, ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // Reads the back buffer while it holds the whole frame; after a swap its content is undefined.
  if (!screenshot_path_.empty()) TakeScreenshot(fw, fh);
  gl::Flush();  // the rasteriser starts on the last part now, not at the swap
  drawn_ = true;
}

}  // namespace zv
