// Small builders for interface objects, shared by the boot and menu scenes: a rectangle
// anchored in its parent (pivot on the anchor), with an image, a text or a button on it.
// Used only while a scene is built.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/ui_elements.h"

namespace zv::scenes {

GameObject* UiBox(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                  Vec2 position, Vec2 size);
UiImage* UiPicture(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                   Vec2 position, Vec2 size, Color color, const char* sprite = "");
UiText* UiLabel(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                Vec2 position, Vec2 size, float font_size, Color color = {1, 1, 1, 1},
                UiText::Align align = UiText::Align::kCenter);
// A root canvas: covers the screen, drawn in `order` among the scene's roots.
GameObject* UiCanvas(Scene& scene, const std::string& name, int order = 0);

// The fade-in after a scene loads: a full-screen black image over everything, starting at
// `opacity`, cleared and removed by its blackout_display. It never takes a finger.
GameObject* BuildSceneFadeIn(Scene& scene, float opacity);

}  // namespace zv::scenes
