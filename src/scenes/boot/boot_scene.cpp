/*
 * Assembles the boot screen once and then leaves it to its components. The logo object carries
 * both the animation and the loader, and the link between them is a list of timed events that name
 * the loader's operations. The loading label is built before the logo because the loader keeps a
 * reference to it.
 */
#include "scenes/boot/boot_scene.h"

#include "flow/language_default.h"
#include "flow/logotip_load.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "scenes/boot/logo_animation.h"
#include "scenes/common/ui_build.h"

namespace zv::boot {

namespace {

constexpr Color kNight{0.035f, 0.04f, 0.07f, 1};
constexpr Color kWhite{0.97f, 0.97f, 1, 1};
constexpr Color kStripeRed{0.9f, 0.16f, 0.14f, 1};
constexpr char kWord[] = "ZORVANE";
constexpr float kLetterWidth = 170;

void BuildCamera(Scene& scene) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->set_tag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->clear_to_sky = false;
  // The background picture uses the same colour, so an area it does not cover would look no
  // different.
  camera->background = kNight;
  camera->culling_mask = 0;  // nothing in the world: the logo is all interface
}

void BuildLogo(Scene& scene, GameObject* canvas, GameObject* text_load) {
  GameObject* logo = scenes::UiBox(scene, "logo", canvas, {0.5f, 0.5f}, {0, 40}, {1400, 320});
  auto* anim = logo->AddComponent<scenes::LogoAnimation>();
  // With seven letters, three lie on either side of the middle one: offsets run from -510 to 510
  // in steps of 170. A word of another length needs another factor here.
  const float left = -kLetterWidth * 3;
  for (int i = 0; kWord[i]; ++i) {
    const std::string letter(1, kWord[i]);
    // The sprite is chosen by the letter but the object is named by its position from 1, so a
    // repeated letter would share a sprite and still get its own name.
    const std::string sprite = "logo_" + letter;
    // Letters are created with alpha 0, so none is visible until the animation raises it.
    UiImage* image =
        scenes::UiPicture(scene, "logo_letter_" + std::to_string(i + 1), logo, {0.5f, 0.5f},
                          {left + kLetterWidth * static_cast<float>(i), 30}, {200, 200},
                          {kWhite.r, kWhite.g, kWhite.b, 0}, sprite.c_str());
    anim->letters.push_back(image);
  }
  UiImage* stripe = scenes::UiPicture(scene, "logo_stripe", logo, {0, 0.5f}, {40, -110}, {1320, 22},
                                      kStripeRed, "pill");
  anim->stripe = stripe;
  // The loader must sit on the logo object itself, because the animation calls its events on the
  // components of its own object.
  auto* loader = logo->AddComponent<game::LogotipLoad>();
  loader->text_load = text_load;
  // Both events fall at the same moment and fire in list order, so the menu load is requested
  // before the logo is deleted. Arguments travel as text, hence the scene number becomes "1".
  anim->events = {{anim->length, "LoadScene_event", std::to_string(kMenuSceneNumber)},
                  {anim->length, "DeleteObject_event", ""}};
}

}  // namespace

void BuildBootScene(Scene& scene) {
  BuildCamera(scene);
  GameObject* canvas = scenes::UiCanvas(scene, "Canvas");
  scenes::UiPicture(scene, "background", canvas, {0.5f, 0.5f}, {0, 0}, {4000, 2000}, kNight);
  // The language comes from the device's system setting here, with 1 meaning Russian.
  const bool russian = game::LanguageForSystem(scene.engine().device().system_language) == 1;
  UiText* label = scenes::UiLabel(scene, "text_load", canvas, {0.5f, 0}, {0, 70}, {800, 60}, 34,
                                  {0.62f, 0.66f, 0.74f, 1});
  label->text = russian ? "загрузка..." : "loading...";
  label->gameObject()->SetActive(false);  // the logo shows it
  BuildLogo(scene, canvas, label->gameObject());
  scenes::BuildSceneFadeIn(scene, 0.7f);
}

}  // namespace zv::boot
