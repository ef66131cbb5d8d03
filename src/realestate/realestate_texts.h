// What the house agent and the sellers say, and the owner signs, in both languages. Every
// text is literal, the player's name as typed, literal: joined as strings, so a name with
// '%', braces, quotes or any script shows exactly as typed.
#pragma once

#include <string>

namespace zv::game::realestate_texts {

// The agent's speech for `stage` (0 greeting, 1 farewell) and character `sex` (1 man,
// 2 woman); empty when the pair has no text (the speech is then left as it was).
std::string AgentDialog(bool russian, int stage, int sex, const std::string& name);
// "understand" / "понял" / "поняла"; empty when the Russian label has no form for `sex`.
std::string AgentButtonLabel(bool russian, int sex);
// The owner sign of house 1, 2 or 3.
std::string OwnerSign(bool russian, int house, const std::string& name);

// The seller's speech for stage 1..3 (offer of that house) or 4 (deal closed); empty for
// any other stage.
std::string SellerDialog(bool russian, int stage, const std::string& name);
// The buy button's label for house 1..3 at a balance.
std::string BuyLabel(bool russian, int house, int balance);
int HousePrice(int house);  // 0 for a number outside 1..3

}  // namespace zv::game::realestate_texts
