/*
 * Maps a language flag, a stage or house number and, for the agent, a character value to a
 * finished sentence. The functions keep no state, and an empty result means there is no text,
 * which callers use to leave a label alone. Prices are numbers in HousePrice but are also spelled
 * out in the seller speeches and buy labels, so a price change has to touch all three.
 */
#include "realestate/realestate_texts.h"

namespace zv::game::realestate_texts {

namespace {

// The last part may be left out for texts that end with the name, as the owner signs do: "House
// owner: " and Ann give "House owner: Ann".
std::string Join(const char* before, const std::string& name, const char* after = "") {
  std::string out(before);
  out += name;
  out += after;
  return out;
}

}  // namespace

std::string AgentDialog(bool russian, int stage, int sex, const std::string& name) {
  // The farewell comes first because its wording does not depend on the character, so it works
  // even when the value is neither 1 nor 2.
  if (stage == 1) {
    return russian ? Join(
                         "Подожди, сейчас я отмечу их на твоей карте... Вот так, готово. "
                         "Надеюсь ты подберешь себе достойный вариант. Еще увидимся ",
                         name, "!")
                   : Join(
                         "Wait, now I mark them on your map ... That's it, done. I hope you "
                         "find yourself a decent variant. See you again ",
                         name, "!");
  }
  if (stage != 0) return {};
  if (russian) {
    // Russian needs two full versions: the word for the player and the verb ending both agree with
    // the gender.
    if (sex == 1) {
      return Join("Привет красавчик ", name,
                  "! Я тебя раньше тут не видел, ты недавно переехал? В нашем городе как раз "
                  "продается несколько домов.");
    }
    if (sex == 2) {
      return Join("Привет красавица ", name,
                  "! Я тебя раньше тут не видел, ты недавно переехала? В нашем городе как раз "
                  "продается несколько домов.");
    }
    return {};
  }
  // In English just the opening words differ, so the remainder is shared. It starts with the
  // exclamation mark because it follows straight after the name.
  const char* rest =
      "! I haven't seen you here before, have you recently moved here? Several houses are for "
      "sale in our city.";
  if (sex == 1) return Join("Hello handsome ", name, rest);
  if (sex == 2) return Join("Hello beauty ", name, rest);
  return {};
}

std::string AgentButtonLabel(bool russian, int sex) {
  // The English word has a single form, so the character value matters for Russian alone.
  if (!russian) return "understand";
  if (sex == 1) return "понял";
  if (sex == 2) return "поняла";
  return {};
}

std::string OwnerSign(bool russian, int house, const std::string& name) {
  switch (house) {
    case 1:
      return Join(russian ? "Владелец дома: " : "House owner: ", name);
    case 2:
      return Join(russian ? "Квартира №15 Владелец: " : "Apartment No.15 Owner: ", name);
    case 3:
      return Join(russian ? "Комната №4 Проживает: " : "Room No.4 Owner ", name);
    default:
      return {};
  }
}

// Stages 1 to 3 are house numbers, since a house for sale starts with its own number as the stage.
// The prices and the rent per minute are plain words here, not computed from anything.
std::string SellerDialog(bool russian, int stage, const std::string& name) {
  switch (stage) {
    case 1:
      return russian
                 ? Join("Рад тебя видеть ", name,
                        "! Предпочитаешь загородную жизнь? Этот отличиный двухэтажный дом "
                        "продается всего лишь за 10,000. Каждую минуту пока ты в игре он будет "
                        "приносить тебе 100 денег.")
                 : Join("I'm glad to see you ", name,
                        "! Do you prefer country life? This excellent two-floor house sells for "
                        "only 10,000. Every minute you are in the game, it will bring you 100 "
                        "money.");
    case 2:
      return russian
                 ? Join("Рад тебя видеть ", name,
                        "! Центр города и отличная транспортная доступность. Эта квартира "
                        "продается за 7,000. Каждую минуту пока ты в игре она будет приносить "
                        "тебе 60 денег.")
                 : Join("I'm glad to see you ", name,
                        "! City center and excellent transport accessibility. This apartment is "
                        "being sold for 7000. Every minute you are in the game, it will bring "
                        "you 60 money.");
    case 3:
      return russian
                 ? Join("Рад тебя видеть ", name,
                        "! Хм, вариант для не слишком богатых людей мягко говоря, комната в "
                        "общежитии за 4,000. Каждую минуту пока ты в игре она будет приносить "
                        "тебе 40 денег.")
                 : Join("I'm glad to see you ", name,
                        "! Hmm, this is for not rich people, a dorm room for 4000. Every minute "
                        "you are in the game, it will bring you 40 money.");
    // This is the stage a house enters once bought (house_sale::kDealStage), and its text is the
    // same for all three houses.
    case 4:
      return russian ? Join("Отличная сделка, вот ваши ключи. До встречи ", name, "!")
                     : Join("Great deal, here are your keys. Good by ", name, "!");
    // Stage 0, the value before a house has set its own, ends up here too.
    default:
      return {};
  }
}

// This is the amount the wallet is charged, through house_sale::price.
int HousePrice(int house) {
  switch (house) {
    case 1:
      return 10000;
    case 2:
      return 7000;
    case 3:
      return 4000;
    default:
      return 0;
  }
}

std::string BuyLabel(bool russian, int house, int balance) {
  // A balance equal to the price is enough: at house 2, 7,000 gives "Buy for 7,000" and 6,999
  // gives "Not enough money". A number outside 1 to 3 has price 0, so it passes this test unless
  // the balance is negative and gets an empty label.
  if (balance < HousePrice(house)) return russian ? "Не хватает денег" : "Not enough money";
  switch (house) {
    case 1:
      return russian ? "Купить за 10,000" : "Buy for 10,000";
    case 2:
      return russian ? "Купить за 7,000" : "Buy for 7,000";
    case 3:
      return russian ? "Купить за 4,000" : "Buy for 4,000";
    default:
      return {};
  }
}

}  // namespace zv::game::realestate_texts
