// Every sprite name the city scene uses has art: an unknown name would be drawn as a blank
// rounded square, so a new name without a drawing fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "garage/garage_controller.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_renderer.h"
#include "scenes/game_scenes.h"
#include "support/test_engine.h"

namespace zv {
namespace {

// The names on the scene's images, plus the names the garage puts on them later (menu
// title icons, the avatar, the found-part picture).
std::set<std::string> SpriteNamesOfTheCity(testing::TestEngine& t) {
  std::set<std::string> names;
  for (GameObject* o : t.scene().objects()) {
    if (const auto* image = o->GetComponent<UiImage>(); image && !image->sprite.empty()) {
      names.insert(image->sprite);
    }
    if (const auto* g = o->GetComponent<game::Garage_controller>()) {
      for (const std::string* s :
           {&g->avatar_man, &g->maingarage_icon, &g->upgrademenu_icon, &g->tuningmenu_icon,
            &g->wheel03sprite, &g->wheel04sprite, &g->wheel05sprite, &g->wheel06sprite,
            &g->spoiler02sprite, &g->spoiler03sprite}) {
        names.insert(*s);
      }
    }
  }
  return names;
}

TEST(UiSprites, EverySpriteTheCityUsesIsDrawn) {
  testing::TestEngine t;
  scenes::RegisterGameScenes(t.engine);
  ASSERT_TRUE(t.engine.LoadSceneNow(scenes::kCityScene));
  t.Step();
  const std::set<std::string> names = SpriteNamesOfTheCity(t);
  // The city has the driving controls, the garage and its tuning pages: dozens of names.
  EXPECT_GT(names.size(), 40u);
  std::string unknown;
  for (const std::string& n : names) {
    if (!IsKnownSprite(n.c_str())) unknown += " " + n;
  }
  EXPECT_TRUE(unknown.empty()) << "sprites without art:" << unknown;
}

TEST(UiSprites, UnknownAndEmptyNamesAreNotKnown) {
  EXPECT_FALSE(IsKnownSprite("no_such_sprite"));
  EXPECT_FALSE(IsKnownSprite(""));
  EXPECT_TRUE(IsKnownSprite("horn"));
}

}  // namespace
}  // namespace zv
