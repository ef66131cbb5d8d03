// The city, scene number 2: built in code from the city plan.
#pragma once

namespace zv {
class Scene;
}

namespace zv::city {

void BuildCityScene(Scene& scene);

}  // namespace zv::city
