/*
 * Runs the hint panel as a small state machine driven by request flags that other code sets.
 * Update takes a request, marks the panel busy and starts a routine that waits, plays the sound,
 * shows the window and fills in the texts; a second routine hides the window and frees the panel.
 * The flags are shared by the class, and the prompt number is read only when the texts are filled
 * in, so the value at that moment decides what appears.
 */
#include "prompts/uigame_promt.h"

#include "garage/garage_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void UIGame_promt::Awake() {
  Expose("ChoosePrompt", [this] { ChoosePrompt(); });
  ExposeRoutine("promptActiveBegin", [this] { return promptActiveBegin(); });
  ExposeRoutine("promptActiveTimeToDestroy", [this] { return promptActiveTimeToDestroy(); });
}

void UIGame_promt::SetWindowShown(bool shown) {
  if (GameObject* w = prompt_window.get()) w->SetActive(shown);
}

// Without a garage object or its controller the answer is false, so the panel falls back to
// English.
bool UIGame_promt::Russian() const {
  GameObject* o = garage_controller.get();
  auto* garage = o ? o->GetComponent<Garage_controller>() : nullptr;
  return garage && garage->language_nomber == 1;
}

// The request flags belong to the class, not to this object, so one left set from before is
// dropped here instead of popping up.
void UIGame_promt::Start() {
  SetWindowShown(false);
  prompt_active = false;
  prompt_visible = false;
  close_window_promt = false;
}

void UIGame_promt::Update() {
  // Handled first, so a request that sets both flags is taken up in this same frame. Stopping the
  // routines also ends the old countdown: a prompt shown at 1 s would hide at 11 s, cutting short
  // a replacement shown at 6 s and due to stay until 16 s.
  if (prompt_stopactive) {
    StopAllCoroutines();
    prompt_visible = false;
    SetWindowShown(false);
    prompt_stopactive = false;
  }
  if (!prompt_visible) {
    if (prompt_active) {
      StartCoroutine(promptActiveBegin(), "promptActiveBegin");
      prompt_visible = true;
      // Cleared once taken, so one request shows one prompt; while the panel is busy the flag
      // stays set and waits.
      prompt_active = false;
    } else {
      SetWindowShown(false);
    }
  }
  // This starts a 10 s countdown rather than hiding the window at once.
  if (close_window_promt) {
    StartCoroutine(promptActiveTimeToDestroy(), "promptActiveTimeToDestroy");
    close_window_promt = false;
  }
}

Routine UIGame_promt::promptActiveBegin() {
  co_await WaitSeconds{kShowDelay};
  // Without an audio source the prompt still appears, only silently.
  if (auto* source = gameObject()->GetComponent<AudioSource>()) {
    source->clip = promptNotification;
    source->Play();
  }
  SetWindowShown(true);
  ChoosePrompt();
  StartCoroutine(promptActiveTimeToDestroy(), "promptActiveTimeToDestroy");
}

Routine UIGame_promt::promptActiveTimeToDestroy() {
  co_await WaitSeconds{kShowTime};
  prompt_visible = false;
  SetWindowShown(false);
}

void UIGame_promt::ChoosePrompt() {
  const bool ru = Russian();
  const std::string* name = nullptr;
  const std::string* content = nullptr;
  // Keeps addresses, not copies, so pass it string fields that outlive the call; a literal would
  // become a temporary and leave a dangling pointer.
  auto pick = [&](const std::string& ru_name, const std::string& en_name,
                  const std::string& ru_content, const std::string& en_content) {
    name = ru ? &ru_name : &en_name;
    content = ru ? &ru_content : &en_content;
  };
  switch (prompt_nomber) {
    case 0:
      pick(prompt_startgame_ru_name, prompt_startgame_en_name, prompt_startgame_ru_content,
           prompt_startgame_en_content);
      break;
    case 1:
      pick(prompt_first_nearcar_ru_name, prompt_first_nearcar_en_name,
           prompt_first_nearcar_ru_content, prompt_first_nearcar_en_content);
      break;
    case 2:
      pick(prompt_sentence_buy_house_ru_name, prompt_sentence_buy_house_en_name,
           prompt_sentence_buy_house_ru_content, prompt_sentence_buy_house_en_content);
      break;
    case 3:
      pick(prompt_purchasedhouse_ru_name, prompt_purchasedhouse_en_name,
           prompt_purchasedhouse1_ru_content, prompt_purchasedhouse1_en_content);
      break;
    case 4:
      pick(prompt_purchasedhouse_ru_name, prompt_purchasedhouse_en_name,
           prompt_purchasedhouse2_ru_content, prompt_purchasedhouse2_en_content);
      break;
    case 5:
      pick(prompt_purchasedhouse_ru_name, prompt_purchasedhouse_en_name,
           prompt_purchasedhouse3_ru_content, prompt_purchasedhouse3_en_content);
      break;
    case 6:
      pick(prompt_lostmycar_ru_name, prompt_lostmycar_en_name, prompt_lostmycar_ru_content,
           prompt_lostmycar_en_content);
      break;
    case 7:
      pick(prompt_secretpack_ru_name, prompt_secretpack_en_name, prompt_secretpack_ru_content,
           prompt_secretpack_en_content);
      break;
    case 8:
      pick(prompt_secretpack_half_ru_name, prompt_secretpack_half_en_name,
           prompt_secretpack_half_ru_content, prompt_secretpack_half_en_content);
      break;
    case 9:
      pick(prompt_secretpack_complete_ru_name, prompt_secretpack_complete_en_name,
           prompt_secretpack_complete_ru_content, prompt_secretpack_complete_en_content);
      break;
    // Returning here keeps the null pointers from being dereferenced below.
    default:
      return;
  }
  if (UiText* t = prompt_name_text.get()) t->text = *name;
  if (UiText* t = prompt_content_text.get()) t->text = *content;
}

const FieldTable* UIGame_promt::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(UIGame_promt, prompt_active),      ZV_FIELD(UIGame_promt, prompt_stopactive),
      ZV_FIELD(UIGame_promt, close_window_promt), ZV_FIELD(UIGame_promt, prompt_nomber),
      ZV_FIELD(UIGame_promt, prompt_visible),
  };
  return &kFields;
}

}  // namespace zv::game
