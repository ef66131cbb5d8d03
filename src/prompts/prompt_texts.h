// The wording of the ten gameplay prompts, a title and a body in Russian and in English;
// prompts 3 to 5 (a house bought) share one title. The panel's fields start from these and
// the scene may replace them.
#pragma once

namespace zv::game::prompt_texts {

// Prompt 0, raised by the trigger numbered 1. UIGame_promt copies these constants into std::string
// fields of its own as their defaults, so a new wording here reaches the panel unless the scene
// has replaced that field.
inline constexpr const char* kStartgameRuName = "Добро пожаловать в город!";
inline constexpr const char* kStartgameEnName = "Welcome to the city!";
// The compiler joins neighbouring literals with nothing in between, so the space before a closing
// quote is what keeps two words apart where a text is broken. Keep it when rewrapping, in both
// languages.
inline constexpr const char* kStartgameRuContent =
    "Твоя машина стоит совсем рядом. Подойди к водительской двери (на компьютере — клавиши "
    "WASD или стрелки) и нажми появившуюся кнопку посадки.";
inline constexpr const char* kStartgameEnContent =
    "Your car is parked right next to you. Walk up to the driver's door (WASD or the arrow "
    "keys on a computer) and tap the get-in button that appears.";

// Prompt 1, raised by the trigger numbered 2. That request also sets the stop flag, so this text
// can push prompt 0 off the panel before its time is up.
inline constexpr const char* kFirstNearcarRuName = "Твоя машина";
inline constexpr const char* kFirstNearcarEnName = "Your car";
// Touch controls and keys are both named because ChoosePrompt picks a text by language only, not
// by the device in use.
inline constexpr const char* kFirstNearcarRuContent =
    "Встань у водительской двери и нажми кнопку посадки. Управляй педалями и кнопками руля на "
    "экране, а на компьютере — клавишами WASD или стрелками.";
inline constexpr const char* kFirstNearcarEnContent =
    "Stand by the driver's door and tap the get-in button. Drive with the pedals and steering "
    "buttons on screen, or with WASD or the arrow keys on a computer.";

// Prompt 2. The three homes in the body agree with the three purchase prompts, 3 to 5, so a change
// in their number touches this text too.
inline constexpr const char* kSentenceBuyHouseRuName = "Дома на продажу";
inline constexpr const char* kSentenceBuyHouseEnName = "Homes for sale";
inline constexpr const char* kSentenceBuyHouseRuContent =
    "Агент отметил три дома на продажу: ищи в городе жёлтые стрелки. Подойди к продавцу, "
    "чтобы узнать цену, и нажми кнопку покупки, когда накопишь денег.";
inline constexpr const char* kSentenceBuyHouseEnContent =
    "The agent has marked three homes for sale: look for the yellow arrows around the city. "
    "Walk up to a seller to hear the price, and tap the buy button once you have saved enough.";

// ChoosePrompt pairs this title with the body numbered 1, 2 or 3 for prompts 3, 4 and 5: the
// body's number is the prompt's number minus 2.
inline constexpr const char* kPurchasedhouseRuName = "С новосельем!";
inline constexpr const char* kPurchasedhouseEnName = "Welcome home!";
// Prompt 3. The 100 a minute is plain text, not filled in from a game value, so a change to the
// income has to be repeated by hand in both languages.
inline constexpr const char* kPurchasedhouse1RuContent =
    "Загородный дом теперь твой. Он приносит 100 денег за каждую минуту игры — трать их в "
    "гараже на улучшения и тюнинг.";
inline constexpr const char* kPurchasedhouse1EnContent =
    "The country house is yours. It earns you 100 money for every minute you play: spend it "
    "on upgrades and tuning in the garage.";
// Prompt 4, with its own hand-written income of 60 a minute.
inline constexpr const char* kPurchasedhouse2RuContent =
    "Квартира в центре теперь твоя. Она приносит 60 денег за каждую минуту игры — трать их в "
    "гараже на улучшения и тюнинг.";
inline constexpr const char* kPurchasedhouse2EnContent =
    "The city-centre apartment is yours. It earns you 60 money for every minute you play: "
    "spend it on upgrades and tuning in the garage.";
// Prompt 5, the lowest income of the three at 40 a minute; its ending points to a bigger home
// instead of the garage.
inline constexpr const char* kPurchasedhouse3RuContent =
    "Комната в общежитии теперь твоя. Она приносит 40 денег за каждую минуту игры. Копи "
    "дальше — и купи жильё побольше!";
inline constexpr const char* kPurchasedhouse3EnContent =
    "The dorm room is yours. It earns you 40 money for every minute you play. Keep saving and "
    "buy a bigger place!";

// Prompt 6. The panel hides by itself after kShowTime, 10 s, so a body has to be short enough to
// read in that time.
inline constexpr const char* kLostmycarRuName = "Где твоя машина?";
inline constexpr const char* kLostmycarEnName = "Where's your car?";
inline constexpr const char* kLostmycarRuContent =
    "Машина осталась далеко. Нажми кнопку поиска машины — и она появится на ближайшей дороге. "
    "Если не получится, подойди ближе к дороге.";
inline constexpr const char* kLostmycarEnContent =
    "Your car is far away. Tap the find-car button and it will appear on the nearest road. If "
    "it can't, move closer to a road and try again.";

// Prompt 7. The figures 10 and 20 return in prompt 8, so the two must be changed together.
inline constexpr const char* kSecretpackRuName = "Тайник найден!";
inline constexpr const char* kSecretpackEnName = "Hidden pack found!";
inline constexpr const char* kSecretpackRuContent =
    "В городе спрятано 20 тайников. За 10 найденных получишь денежную награду, а за все 20 — "
    "ещё одну и нитро для своей машины.";
inline constexpr const char* kSecretpackEnContent =
    "There are 20 hidden packs around the city. Find 10 for a cash reward, and all 20 for "
    "another one and the nitro boost for your car.";

// Prompt 8. The remainder is worked out by hand, 20 - 10 = 10; with a total of 30 both bodies
// would have to say 20 more.
inline constexpr const char* kSecretpackHalfRuName = "Половина пути!";
inline constexpr const char* kSecretpackHalfEnName = "Halfway there!";
inline constexpr const char* kSecretpackHalfRuContent =
    "Найдено 10 тайников из 20. Ищи дальше: осталось ещё 10, и нитро будет твоим.";
inline constexpr const char* kSecretpackHalfEnContent =
    "You've found 10 of the 20 hidden packs. Keep exploring: 10 more and the nitro is yours.";

// Prompt 9, the highest number ChoosePrompt handles. A further prompt needs its constants here,
// matching fields in UIGame_promt and a new case in the switch.
inline constexpr const char* kSecretpackCompleteRuName = "Все тайники собраны!";
inline constexpr const char* kSecretpackCompleteEnName = "All packs found!";
inline constexpr const char* kSecretpackCompleteRuContent =
    "Нитро открыто! Во время езды нажми кнопку нитро на экране, чтобы резко ускориться. После "
    "рывка ей нужно время на перезарядку.";
inline constexpr const char* kSecretpackCompleteEnContent =
    "Nitro unlocked! While driving, tap the nitro button on screen for a burst of speed. It "
    "needs a moment to recharge after each boost.";

}  // namespace zv::game::prompt_texts
