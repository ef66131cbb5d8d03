// Every sound the city names, on its audio sources and in its components' clip fields, is
// one the game synthesises: a wrong name would only show up as silence and a log warning.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "garage/drop_object.h"
#include "garage/garage_controller.h"
#include "garage/secretpack.h"
#include "garage/upgrade_tuning.h"
#include "pickups/moneta.h"
#include "pickups/money_ring_destroy.h"
#include "pickups/money_spawn_point.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "prompts/uigame_promt.h"
#include "realestate/house_sale.h"
#include "realestate/houses_sentence_buy.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

using NameSet = std::set<std::string>;

// The clip names one object asks for, by the component that holds each.
void CollectSounds(const GameObject& o, NameSet& out) {
  auto add = [&out](const std::string& name) {
    if (!name.empty()) out.insert(name);
  };
  if (auto* c = o.GetComponent<AudioSource>()) add(c->clip);
  if (auto* c = o.GetComponent<game::money_ring_destroy>()) add(c->money_ring);
  if (auto* c = o.GetComponent<game::house_sale>()) {
    add(c->click);
    add(c->buy_house);
  }
  if (auto* c = o.GetComponent<game::houses_sentence_buy>()) add(c->click);
  if (auto* c = o.GetComponent<game::UIGame_promt>()) add(c->promptNotification);
  if (auto* c = o.GetComponent<game::Garage_controller>()) add(c->click_sound);
  if (auto* c = o.GetComponent<game::Upgrade_tuning>()) {
    for (const auto* s :
         {&c->click_sound, &c->purchased_sound, &c->install_sound, &c->painting_sound})
      add(*s);
  }
}

// The templates an object spawns: pickups, and the sound objects collected ones leave.
void CollectTemplates(const GameObject& o, std::set<PrefabRef>& out) {
  if (auto* c = o.GetComponent<game::MoneySpawnPoint>()) out.insert(c->money_pref);
  if (auto* c = o.GetComponent<game::moneta>()) out.insert(c->ring_sound_destroy);
  if (auto* c = o.GetComponent<game::Drop_object>()) out.insert(c->ring_sound_destroy);
  if (auto* c = o.GetComponent<game::secretpack>()) out.insert(c->ring_sound_destroy);
  out.erase(nullptr);
}

TEST(CitySounds, EveryClipTheCityNamesIsSynthesised) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));

  NameSet wanted;
  std::set<PrefabRef> templates;
  for (const GameObject* o : t.scene().objects()) {
    if (!o) continue;
    CollectSounds(*o, wanted);
    CollectTemplates(*o, templates);
  }
  // Spawning a template can name another (a pickup names its sound), so go until none is new.
  std::set<PrefabRef> spawned;
  while (!templates.empty()) {
    const PrefabRef p = *templates.begin();
    templates.erase(templates.begin());
    if (!spawned.insert(p).second) continue;
    GameObject* copy = t.scene().Instantiate(*p, {}, {});
    CollectSounds(*copy, wanted);
    CollectTemplates(*copy, templates);
  }
  EXPECT_GE(spawned.size(), 3u) << "pickup, its sound, the drops' and the packs' sounds";
  ASSERT_GE(wanted.size(), 5u) << "the walk found too few sounds to mean anything";

  NameSet have;
  for (const AudioClip& clip : SynthesiseClips()) have.insert(clip.name);
  for (const std::string& name : wanted)
    EXPECT_TRUE(have.count(name)) << "no clip '" << name << "'";
}

}  // namespace
}  // namespace zv
