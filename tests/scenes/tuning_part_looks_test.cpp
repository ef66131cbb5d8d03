// Each wheel set and spoiler looks the same wherever the game shows it: its shop tile, the
// part-found panel, its drop crate in the street and the part fitted to the city car and the
// display car. Each part's own colour (its rim or its wing) is looked for in what is drawn.
// And the spoilers stand on the boot, below the roof.
#include "garage/tuning_part_looks.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <set>
#include <string>
#include <vector>

#include "garage/drop_object.h"
#include "garage/garage_controller.h"
#include "garage/upgrade_tuning.h"
#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_sprites.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

using game::SpoilerLookOf;
using game::WheelSetLookOf;

std::set<uint32_t> ColoursOf(const Mesh& mesh) {
  std::set<uint32_t> colours;
  for (const Vertex& v : mesh.vertices) colours.insert(v.color);
  return colours;
}

// The colours of the sprite as the interface draws it.
std::set<uint32_t> ColoursOfPicture(const std::string& sprite) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = {400, 400};
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  std::set<uint32_t> colours;
  if (DrawSprite(dl, sprite.c_str(), {0, 0}, {220, 190}, IM_COL32_WHITE, nullptr)) {
    for (const ImDrawVert& v : dl->VtxBuffer) colours.insert(v.col);
  }
  ImGui::EndFrame();
  ImGui::DestroyContext(context);
  return colours;
}

// The renderers shown on `root` and below whose objects' names start with `prefix`.
std::vector<const MeshRenderer*> ShownParts(GameObject* root, const std::string& prefix) {
  std::vector<const MeshRenderer*> found;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    const auto* r = o->GetComponent<MeshRenderer>();
    if (r && r->mesh && o->name().rfind(prefix, 0) == 0) found.push_back(r);
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
  return found;
}

struct Garage {
  testing::TestEngine t;
  game::Garage_controller* garage = nullptr;
  game::Upgrade_tuning* tuning = nullptr;

  Garage() {
    // Every part is still locked, so every drop lies in the city; the tuning operations
    // themselves do not look at the locks.
    t.store.SetInt("moneys_save", 100000);
    testing::LoadCity(t);
    GameObject* controller = t.scene().Find("Garage_controller");
    garage = controller->GetComponent<game::Garage_controller>();
    tuning = controller->GetComponent<game::Upgrade_tuning>();
  }
  std::string TilePicture(const std::string& slot) {
    GameObject* picture = t.scene().Find(slot + "_picture");
    return picture ? picture->GetComponent<UiImage>()->sprite : "";
  }
  // The part on show in the crate of the drop that unlocks this item.
  const Mesh* Crate(bool spoiler, int number) {
    for (GameObject* o : t.scene().objects()) {
      const auto* drop = o->GetComponent<game::Drop_object>();
      const auto part = drop ? game::PartOfDrop(drop->idetificator) : std::nullopt;
      if (!part || part->is_spoiler != spoiler || part->number != number) continue;
      GameObject* model = o->FindChild(o->name() + "_crate");
      const auto* r = model ? model->GetComponent<MeshRenderer>() : nullptr;
      return r && r->mesh ? r->mesh.get() : nullptr;
    }
    return nullptr;
  }
  // The picture the part-found panel shows for this item's drop.
  std::string PanelPicture(bool spoiler, int number) {
    for (int id = 1; id <= 6; ++id) {
      const auto part = game::PartOfDrop(id);
      if (part && part->is_spoiler == spoiler && part->number == number) {
        garage->GiveDropToMe(id);
        return garage->image_drop_panel.get()->sprite;
      }
    }
    return "";
  }
};

// `colour` is in `seen` and none of `others` is.
void ExpectOnly(const std::set<uint32_t>& seen, uint32_t colour,
                const std::vector<uint32_t>& others, const std::string& where) {
  EXPECT_TRUE(seen.count(colour)) << where << " lacks its part's colour";
  for (uint32_t other : others) {
    if (other == colour) continue;
    EXPECT_FALSE(seen.count(other)) << where << " shows another part's colour";
  }
}

TEST(TuningPartLooks, EveryWheelSetLooksTheSameOnItsTileCrateAndBothCars) {
  Garage g;
  std::vector<uint32_t> rims;
  for (int set = 1; set <= game::kWheelSetCount; ++set) {
    rims.push_back(PackColor(WheelSetLookOf(set).shape.rim));
  }
  ASSERT_EQ(std::set<uint32_t>(rims.begin(), rims.end()).size(), rims.size())
      << "two sets share a rim colour, so the looks cannot be told apart";
  GameObject* car = g.t.scene().Find("main_game_car");
  GameObject* display = g.t.scene().Find("garage_car");
  for (int set = 1; set <= game::kWheelSetCount; ++set) {
    SCOPED_TRACE("wheel set " + std::to_string(set));
    const uint32_t rim = rims[static_cast<size_t>(set - 1)];
    const std::string tile = g.TilePicture("wheel_slot" + std::to_string(set));
    ExpectOnly(ColoursOfPicture(tile), rim, rims, "the shop tile");
    if (set >= 3) {
      EXPECT_EQ(g.PanelPicture(false, set), tile);
      const Mesh* crate = g.Crate(false, set);
      ASSERT_NE(crate, nullptr);
      ExpectOnly(ColoursOf(*crate), rim, rims, "the drop crate");
    }
    g.tuning->button_select_wheel(set);
    g.t.Step();
    for (const auto& [root, prefix] :
         {std::pair{car, "game_wheel_"}, std::pair{display, "garage_wheel_"}}) {
      const auto wheels = ShownParts(root, prefix);
      ASSERT_EQ(wheels.size(), 4u) << root->name();
      for (const MeshRenderer* w : wheels) {
        ExpectOnly(ColoursOf(*w->mesh), rim, rims, root->name() + "'s wheel");
      }
    }
  }
}

TEST(TuningPartLooks, EverySpoilerLooksTheSameOnItsTileCrateAndBothCarsAndSitsOnTheBoot) {
  Garage g;
  std::vector<uint32_t> wings;
  for (int s = 1; s <= game::kSpoilerCount; ++s) {
    wings.push_back(PackColor(SpoilerLookOf(s).shape.colour));
  }
  GameObject* car = g.t.scene().Find("main_game_car");
  GameObject* display = g.t.scene().Find("garage_car_body");
  for (int s = 1; s <= game::kSpoilerCount; ++s) {
    SCOPED_TRACE("spoiler " + std::to_string(s));
    const uint32_t wing = wings[static_cast<size_t>(s - 1)];
    const std::string tile = g.TilePicture("spoiler_slot" + std::to_string(s));
    ExpectOnly(ColoursOfPicture(tile), wing, wings, "the shop tile");
    if (s >= 2) {
      EXPECT_EQ(g.PanelPicture(true, s), tile);
      const Mesh* crate = g.Crate(true, s);
      ASSERT_NE(crate, nullptr);
      ExpectOnly(ColoursOf(*crate), wing, wings, "the drop crate");
    }
    g.tuning->button_select_spoiler(s);
    g.t.Step();
    for (const auto& [root, prefix] :
         {std::pair{car, "game_car_spoiler"}, std::pair{display, "garage_car_spoiler"}}) {
      const auto shown = ShownParts(root, prefix);
      ASSERT_EQ(shown.size(), 1u) << root->name();
      ExpectOnly(ColoursOf(*shown[0]->mesh), wing, wings, root->name() + "'s spoiler");
      // On the boot: behind the rear axle, its foot on the body's top behind the cabin and
      // its top below the roof.
      const Transform& body = root->transform();
      const Transform& part = shown[0]->gameObject()->transform();
      const Bounds& bounds = shown[0]->mesh->bounds();
      const Vec3 foot = body.InverseTransformPoint(
          part.TransformPoint({bounds.center().x, bounds.min.y, bounds.center().z}));
      const Vec3 top = body.InverseTransformPoint(
          part.TransformPoint({bounds.center().x, bounds.max.y, bounds.center().z}));
      const auto* paint = root->GetComponent<MeshRenderer>();
      ASSERT_NE(paint, nullptr);
      const Bounds& shell = paint->mesh->bounds();
      EXPECT_LT(foot.z, -1.3f);
      EXPECT_GT(foot.z, shell.min.z);
      EXPECT_LT(top.y, shell.max.y) << "above the roof";
      EXPECT_LT(foot.y, shell.max.y - 0.3f) << "floating over the boot";
      EXPECT_GT(foot.y, shell.min.y + 0.3f) << "sunk into the body";
    }
  }
}

}  // namespace
}  // namespace zv
