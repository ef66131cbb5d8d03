// The names of every stored key the game reads or writes, each declared once. Components call
// the store with these constants, never with a literal, so a key's spelling (odd mixes such
// as "GameQuality" beside "moneys_save" included) lives in one place. Numbered families
// (wheel sets, spoilers, houses) are looked up by number; a number outside the family gives
// null. Pack keys are a prefix followed by the pack's number in decimal.
#pragma once

#include <cstdint>
#include <string>

namespace zv::game::keys {

// Player and car (the city scene controller).
inline constexpr const char* player_posX = "player_posX";
inline constexpr const char* player_posY = "player_posY";
inline constexpr const char* player_posZ = "player_posZ";
inline constexpr const char* player_rotY = "player_rotY";
inline constexpr const char* player_incar = "player_incar";
inline constexpr const char* maincar_posX = "maincar_posX";
inline constexpr const char* maincar_posY = "maincar_posY";
inline constexpr const char* maincar_posZ = "maincar_posZ";
inline constexpr const char* maincar_rotY = "maincar_rotY";
inline constexpr const char* lostMyCarPrompt_save = "lostMyCarPrompt_save";

// Main menu and character.
inline constexpr const char* continue_save = "continue_save";
inline constexpr const char* sexual_character = "sexual_character";
inline constexpr const char* playername_save = "playername_save";
inline constexpr const char* language = "language";

// Wallet, engine and settings.
inline constexpr const char* moneys_save = "moneys_save";
inline constexpr const char* goldparts_save = "goldparts_save";
inline constexpr const char* power_engine_lvl_save = "power_engine_lvl_save";
inline constexpr const char* maxspeed_lvl_save = "maxspeed_lvl_save";
inline constexpr const char* GameQuality = "GameQuality";
inline constexpr const char* GameSoundVolume = "GameSoundVolume";
// 1: the minimap turns with the view; absent or 0: north stays up.
inline constexpr const char* minimap_heading_up_save = "minimap_heading_up_save";

// Tuning choices.
inline constexpr const char* my_wheels_save = "my_wheels_save";
inline constexpr const char* my_color_save = "my_color_save";
inline constexpr const char* random_color_r_save = "random_color_r_save";
inline constexpr const char* random_color_g_save = "random_color_g_save";
inline constexpr const char* random_color_b_save = "random_color_b_save";
inline constexpr const char* my_tinted_save = "my_tinted_save";
inline constexpr const char* my_suspension_save = "my_suspension_save";
inline constexpr const char* my_spoiler_save = "my_spoiler_save";

// Bought items (flags).
inline constexpr const char* wheel2_purchased_save = "wheel2_purchased_save";
inline constexpr const char* wheel3_purchased_save = "wheel3_purchased_save";
inline constexpr const char* wheel4_purchased_save = "wheel4_purchased_save";
inline constexpr const char* wheel5_purchased_save = "wheel5_purchased_save";
inline constexpr const char* wheel6_purchased_save = "wheel6_purchased_save";
inline constexpr const char* spoiler1_purchased_save = "spoiler1_purchased_save";
inline constexpr const char* spoiler2_purchased_save = "spoiler2_purchased_save";
inline constexpr const char* spoiler3_purchased_save = "spoiler3_purchased_save";

// Items unlocked by a found part (flags).
inline constexpr const char* unlock_wheel3_save = "unlock_wheel3_save";
inline constexpr const char* unlock_wheel4_save = "unlock_wheel4_save";
inline constexpr const char* unlock_wheel5_save = "unlock_wheel5_save";
inline constexpr const char* unlock_wheel6_save = "unlock_wheel6_save";
inline constexpr const char* unlock_spoiler2_save = "unlock_spoiler2_save";
inline constexpr const char* unlock_spoiler3_save = "unlock_spoiler3_save";

// Hidden packs and nitro.
inline constexpr const char* secretpack_save = "secretpack_save";
inline constexpr const char* check_get_secretpack_ = "check_get_secretpack_";  // + pack number
inline constexpr const char* nitro_unlocked = "nitro_unlocked";

// Real estate (flags).
inline constexpr const char* purchased_house1_save = "purchased_house1_save";
inline constexpr const char* purchased_house2_save = "purchased_house2_save";
inline constexpr const char* purchased_house3_save = "purchased_house3_save";
inline constexpr const char* sentence_buy_house_save = "sentence_buy_house_save";

// Prompts and rating (flags). "no_rating_save" survives a new game.
inline constexpr const char* startPrompt_save = "startPrompt_save";
inline constexpr const char* nearcarPrompt_save = "nearcarPrompt_save";
inline constexpr const char* no_rating_save = "no_rating_save";

// Wheel set 2..6 bought.
constexpr const char* WheelPurchased(int set) {
  constexpr const char* k[] = {wheel2_purchased_save, wheel3_purchased_save, wheel4_purchased_save,
                               wheel5_purchased_save, wheel6_purchased_save};
  return set >= 2 && set <= 6 ? k[set - 2] : nullptr;
}
// Spoiler 1..3 bought.
constexpr const char* SpoilerPurchased(int spoiler) {
  constexpr const char* k[] = {spoiler1_purchased_save, spoiler2_purchased_save,
                               spoiler3_purchased_save};
  return spoiler >= 1 && spoiler <= 3 ? k[spoiler - 1] : nullptr;
}
// Wheel set 3..6 unlocked.
constexpr const char* UnlockWheel(int set) {
  constexpr const char* k[] = {unlock_wheel3_save, unlock_wheel4_save, unlock_wheel5_save,
                               unlock_wheel6_save};
  return set >= 3 && set <= 6 ? k[set - 3] : nullptr;
}
// Spoiler 2..3 unlocked.
constexpr const char* UnlockSpoiler(int spoiler) {
  constexpr const char* k[] = {unlock_spoiler2_save, unlock_spoiler3_save};
  return spoiler >= 2 && spoiler <= 3 ? k[spoiler - 2] : nullptr;
}
// House 1..3 owned.
constexpr const char* PurchasedHouse(int house) {
  constexpr const char* k[] = {purchased_house1_save, purchased_house2_save, purchased_house3_save};
  return house >= 1 && house <= 3 ? k[house - 1] : nullptr;
}
// Pack `pack_nomber` collected.
inline std::string CollectedPack(int32_t pack_nomber) {
  return check_get_secretpack_ + std::to_string(pack_nomber);
}

}  // namespace zv::game::keys
