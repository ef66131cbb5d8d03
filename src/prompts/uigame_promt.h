// UIGame_promt: the gameplay hint panel. Requesters set the class-level request values;
// the panel takes them up on its next frame, shows the prompt 1 s later with a notification
// sound, in the language of that moment, and hides it 10 s after that. A request with the
// stop flag replaces whatever is pending or on screen; prompt 0 (no stop flag) waits until
// the panel is free.
#pragma once

#include <cstdint>
#include <string>

#include "flow/shared_state.h"
#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"
#include "prompts/prompt_texts.h"

namespace zv::game {

class UIGame_promt : public Component, public PromptRequest {
 public:
  static constexpr const char* kTypeName = "UIGame_promt";
  const FieldTable* readable_fields() const override;
  static constexpr double kShowDelay = 1.0;
  static constexpr double kShowTime = 10.0;

  // Bound in the scene.
  ObjectRef garage_controller;
  ObjectRef prompt_window;
  Ref<UiText> prompt_name_text;
  Ref<UiText> prompt_content_text;
  std::string promptNotification = "notification";  // the clip

  std::string prompt_startgame_ru_name = prompt_texts::kStartgameRuName;
  std::string prompt_startgame_en_name = prompt_texts::kStartgameEnName;
  std::string prompt_startgame_ru_content = prompt_texts::kStartgameRuContent;
  std::string prompt_startgame_en_content = prompt_texts::kStartgameEnContent;
  std::string prompt_first_nearcar_ru_name = prompt_texts::kFirstNearcarRuName;
  std::string prompt_first_nearcar_en_name = prompt_texts::kFirstNearcarEnName;
  std::string prompt_first_nearcar_ru_content = prompt_texts::kFirstNearcarRuContent;
  std::string prompt_first_nearcar_en_content = prompt_texts::kFirstNearcarEnContent;
  std::string prompt_sentence_buy_house_ru_name = prompt_texts::kSentenceBuyHouseRuName;
  std::string prompt_sentence_buy_house_en_name = prompt_texts::kSentenceBuyHouseEnName;
  std::string prompt_sentence_buy_house_ru_content = prompt_texts::kSentenceBuyHouseRuContent;
  std::string prompt_sentence_buy_house_en_content = prompt_texts::kSentenceBuyHouseEnContent;
  std::string prompt_purchasedhouse_ru_name = prompt_texts::kPurchasedhouseRuName;
  std::string prompt_purchasedhouse_en_name = prompt_texts::kPurchasedhouseEnName;
  std::string prompt_purchasedhouse1_ru_content = prompt_texts::kPurchasedhouse1RuContent;
  std::string prompt_purchasedhouse1_en_content = prompt_texts::kPurchasedhouse1EnContent;
  std::string prompt_purchasedhouse2_ru_content = prompt_texts::kPurchasedhouse2RuContent;
  std::string prompt_purchasedhouse2_en_content = prompt_texts::kPurchasedhouse2EnContent;
  std::string prompt_purchasedhouse3_ru_content = prompt_texts::kPurchasedhouse3RuContent;
  std::string prompt_purchasedhouse3_en_content = prompt_texts::kPurchasedhouse3EnContent;
  std::string prompt_lostmycar_ru_name = prompt_texts::kLostmycarRuName;
  std::string prompt_lostmycar_en_name = prompt_texts::kLostmycarEnName;
  std::string prompt_lostmycar_ru_content = prompt_texts::kLostmycarRuContent;
  std::string prompt_lostmycar_en_content = prompt_texts::kLostmycarEnContent;
  std::string prompt_secretpack_ru_name = prompt_texts::kSecretpackRuName;
  std::string prompt_secretpack_en_name = prompt_texts::kSecretpackEnName;
  std::string prompt_secretpack_ru_content = prompt_texts::kSecretpackRuContent;
  std::string prompt_secretpack_en_content = prompt_texts::kSecretpackEnContent;
  std::string prompt_secretpack_half_ru_name = prompt_texts::kSecretpackHalfRuName;
  std::string prompt_secretpack_half_en_name = prompt_texts::kSecretpackHalfEnName;
  std::string prompt_secretpack_half_ru_content = prompt_texts::kSecretpackHalfRuContent;
  std::string prompt_secretpack_half_en_content = prompt_texts::kSecretpackHalfEnContent;
  std::string prompt_secretpack_complete_ru_name = prompt_texts::kSecretpackCompleteRuName;
  std::string prompt_secretpack_complete_en_name = prompt_texts::kSecretpackCompleteEnName;
  std::string prompt_secretpack_complete_ru_content = prompt_texts::kSecretpackCompleteRuContent;
  std::string prompt_secretpack_complete_en_content = prompt_texts::kSecretpackCompleteEnContent;

  bool prompt_visible = false;  // busy: a prompt waits for its delay or is on screen

  void Awake() override;
  void Start() override;
  void Update() override;
  // Writes the title and body of the prompt numbered `prompt_nomber` now; other numbers
  // leave both texts as they are.
  void ChoosePrompt();

  Routine promptActiveBegin();
  Routine promptActiveTimeToDestroy();

 private:
  bool Russian() const;
  void SetWindowShown(bool shown);
};

}  // namespace zv::game
