#include "scenes/city/city_objects.h"

namespace zv::city {
void BuildTouchControls(Scene&, CityObjects&) {}
void BindTouchControls(Scene&, CityObjects&) {}
}  // namespace zv::city
