/*
 * One constant table holds each tip as a Russian and an English text, and two functions each copy
 * one column into a vector of strings. Both walk the same table, so the lists are equally long and
 * an index means the same tip in either language.
 */
#include "scenes/menu/menu_tips.h"

namespace zv::menu {

namespace {

// Keeping the translations side by side means a new tip can't lengthen one list alone. Both texts
// are required: leaving out the second makes it a null pointer, and building a std::string from
// null is undefined behaviour.
struct Tip {
  const char* russian;
  const char* english;
};

// The figures in these texts (20 packs, 10,000 for the house, 400 for an advert) are plain words
// with no link to the game's constants, so a change of balance has to be repeated here by hand, in
// both languages.
constexpr Tip kTips[] = {
    {"Подойди к водительской двери и нажми кнопку посадки, чтобы сесть в машину.",
     "Walk up to the driver's door and press the get-in button to take the wheel."},
    {"Потерял машину? Кнопка поиска перенесёт её на ближайшую дорогу.",
     "Lost your car? The find-car button brings it to the nearest road."},
    {"Монеты по всему городу появляются снова примерно через две минуты.",
     "Coins all over the city come back about two minutes after you pick them up."},
    {"Золотые детали меняются на деньги в магазине гаража, а деньги на детали.",
     "Gold parts can be exchanged for money in the garage shop, and money for parts."},
    {"В гараже прокачай мощность и максимальную скорость: по шесть уровней каждая.",
     "Upgrade power and top speed in the garage: six levels each."},
    {"Новые диски и спойлеры открываются, когда находишь их детали в городе.",
     "New wheel sets and spoilers unlock when you find their parts around the city."},
    {"Собери все 20 тайников, и в машине откроется нитро.",
     "Find all 20 hidden packs and the nitro boost unlocks in your car."},
    {"Нитро утраивает мощность двигателя на несколько секунд, потом перезаряжается.",
     "Nitro triples the engine's power for a few seconds, then needs time to reload."},
    {"Купленный дом приносит деньги каждую минуту, пока ты в игре.",
     "A house you own pays rent every minute you are in the game."},
    {"Загородный дом стоит 10,000 и даёт 100 денег в минуту.",
     "The country house costs 10,000 and brings in 100 money a minute."},
    {"Агент по недвижимости ждёт тебя недалеко от начала пути.",
     "The house agent waits for you not far from where you start."},
    {"Реклама в магазине гаража даёт 400 денег бесплатно.",
     "Watching an advert in the garage shop pays 400 money for free."},
    {"Упал в реку? Машина вернётся на ближайшую дорогу.",
     "Fell into the river? Your car comes back on the nearest road."},
    {"Цвет, тонировку и подвеску можно сменить в тюнинге гаража.",
     "Paint, window tint and suspension height are changed in the garage's tuning menu."},
    {"Пешеходы останавливаются и машут машинам. Езди аккуратно: от удара они падают.",
     "Pedestrians stop and wave at passing cars. Drive with care: they fall when hit."},
    {"В настройках гаража можно сменить язык, громкость и качество графики.",
     "The garage settings change the language, the volume and the graphics quality."},
};

}  // namespace

// Each call builds a fresh vector with its own strings, so a caller may reorder or change the
// result without touching the table.
std::vector<std::string> RussianTips() {
  std::vector<std::string> out;
  for (const Tip& t : kTips) out.emplace_back(t.russian);
  return out;
}

std::vector<std::string> EnglishTips() {
  std::vector<std::string> out;
  for (const Tip& t : kTips) out.emplace_back(t.english);
  return out;
}

}  // namespace zv::menu
