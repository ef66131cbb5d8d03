// The game's window: an SDL2 window with an OpenGL 3.3 core context (resizable, vsync,
// high-DPI aware, windowed or full screen), Dear ImGui on top of it, and the input of the
// frame: keyboard keys by the engine's names, the mouse as a finger, multi-finger touch,
// game controllers, the `~` console and screenshots. It joins the frame as a service: input
// at step 1, drawing at step 8 (the swap of the frame drawn last time, then the scene,
// interface and console of this one).
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object_ref.h"

namespace zv {

class Graphics;
class GlRenderer;
class UiRenderer;
class UiSystem;
class GamepadInput;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // The screen size the game sees was given on the command line: keep it on resize.
  bool fixed_screen_size = false;
};

class Window : public EngineService {
 public:
  Window(Engine& engine, const WindowOptions& options);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // Captured at the end of the next drawn frame and written as PNG.
  void RequestScreenshot(std::string path) { screenshot_path_ = std::move(path); }
  void SetVsync(bool on);
  bool console_open() const { return console_open_; }
  const GlRenderer* renderer() const { return renderer_.get(); }
  // The interface's drawing (benches and window tests switch its picture and visibility).
  UiRenderer* interface_renderer() const { return ui_renderer_.get(); }

  void PollInput(Engine&) override;
  void Render(Engine&) override;
  void SceneLoaded(Engine&) override;

 private:
  bool Open(const WindowOptions& options);
  void HandleEvent(const void* sdl_event);
  void HandleKey(const void* sdl_event, bool down);
  void UpdateTextInput();
  void DrawConsole();
  void DrawSaveNotice();
  void TakeScreenshot(int width, int height);
  void AppendConsole(std::string_view text);

  Engine& engine_;
  bool ok_ = false;
  std::string error_;
  bool fixed_screen_size_ = false;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool imgui_ready_ = false;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_renderer_;
  std::unique_ptr<GamepadInput> gamepad_;
  Graphics* graphics_ = nullptr;
  UiSystem* ui_ = nullptr;
  std::string screenshot_path_;
  std::vector<uint8_t> pixels_;
  std::string save_notice_;       // the store's problem last seen, shown as a notice
  double save_notice_until_ = 0;  // game time the notice hides at
  bool console_open_ = false;
  bool console_focus_ = false;
  char console_line_[512] = {};
  std::deque<std::string> console_lines_;
  bool scroll_console_ = false;
  uint64_t last_counter_ = 0;
  bool drawn_ = false;                    // a frame is drawn and waits for the next Render's swap
  std::array<int, 4> text_input_rect_{};  // last rectangle given to the input method
};

}  // namespace zv
