/*
 * Supplies the terminal's wording to UpdateInformation, which asks for both the labels and the
 * speech on every redraw. The labels are fixed tables, while the speech is built anew from the
 * stage, sex and name.
 */
#include "ads/rating_terminal_texts.h"

namespace zv::game {

// Both tables are filled by position, so the strings must follow the field order of
// RatingTerminalLabels. They are static, so the returned reference stays valid.
const RatingTerminalLabels& RatingLabels(bool russian) {
  static const RatingTerminalLabels kRussian{"Поставить оценку в Google Play",
                                             "Нет",
                                             "Убрать",
                                             "Оценить",
                                             "Передумать",
                                             "НЕТ ИНТЕРНЕТ СОЕДИНЕНИЯ",
                                             "Перейти в Google Play"};
  static const RatingTerminalLabels kEnglish{
      "Rate game on Google Play", "Not", "Remove", "Rate", "Change mind", "NO INTERNET CONNECTION",
      "Go to Google Play"};
  return russian ? kRussian : kEnglish;
}

std::string RatingSpeech(bool russian, int stage, int sex, std::string_view name) {
  const std::string n(name);
  switch (stage) {
    case 0:
      if (russian) {
        // Only 2 selects the feminine greeting; an unset 0 gets the masculine one. In English, sex
        // 2 and the name Ann give "Hello beauty Ann! In this terminal you can rate the game".
        return (sex == 2 ? "Привет красавица " : "Привет красавчик ") + n +
               "! В этом терминале ты можешь оценить игру";
      }
      return (sex == 2 ? "Hello beauty " : "Hello handsome ") + n +
             "! In this terminal you can rate the game";
    case 1:
      return russian ? n + "! Мне так жаль... Найди меня снова, если ты передумаешь..."
                     : n + "! I'm so sorry... Find me again if you change your mind...";
    case 2:
      return russian ? "Прощай " + n + "! Это твой выбор, больше мы с тобой не увидимся..."
                     : "Goodbye " + n + "! It's your choice, we'll never meet again...";
    // Serves stage 3 and also any number without a case of its own.
    default:
      return russian ? "Спасибо " + n + "! Твое мнение очень важно для нас."
                     : "Thanks " + n + "! Your opinion is very important to us.";
  }
}

}  // namespace zv::game
