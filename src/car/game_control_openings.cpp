// GameControl's frame: the lockout, the open/close panel and the parts' swings.
#include "car/game_control.h"
#include "platform/engine/game_object.h"

namespace zv::game {

namespace {

// Closed is -90 about x, so the boot at -160 swings 70 degrees: 0.7 s to open at 100 degrees per
// second, 0.28 s to close at 250. Both fit in the 2 s that Open_Car_Elements allows.
constexpr Vec3 kClosed{-90, 0, 0};
constexpr float kOpenSpeed = 100, kCloseSpeed = 250, kCloseAllSpeed = 80;

void SetActive(const ObjectRef& r, bool on) {
  if (GameObject* o = r.get()) o->SetActive(on);
}

// The step is limited to the given degrees and stops at the target, so calling this after the part
// has arrived changes nothing.
void TurnToward(const ObjectRef& r, const Vec3& angles, float degrees) {
  GameObject* o = r.get();
  if (!o) return;
  Transform& t = o->transform();
  t.set_local_rotation(RotateTowards(t.local_rotation(), EulerToQuat(angles), degrees));
}

}  // namespace

// The order is a contract: opencar_trigger_control 1 to 5 selects entry 0 to 4, so 1 is the boot
// and 5 the BL door. Member pointers let the same loops serve each part.
const GameControl::Part GameControl::kParts[5] = {
    {&GameControl::car_baggage,
     &GameControl::open_baggage_trigger,
     &GameControl::baggageOpen,
     {-160, 0, 0},
     "open boot",
     "close boot",
     "открыть багажник",
     "закрыть багажник"},
    {&GameControl::car_bonnet,
     &GameControl::open_bonnet_trigger,
     &GameControl::bonnetOpen,
     {-148, 0, 0},
     "open bonnet",
     "close bonnet",
     "открыть капот",
     "закрыть капот"},
    {&GameControl::car_FR_door,
     &GameControl::open_FR_door_trigger,
     &GameControl::FRDoorOpen,
     {-90, -70, 0},
     "open door",
     "close door",
     "открыть дверь",
     "закрыть дверь"},
    {&GameControl::car_BR_door,
     &GameControl::open_BR_door_trigger,
     &GameControl::BRDoorOpen,
     {-90, -70, 0},
     "open door",
     "close door",
     "открыть дверь",
     "закрыть дверь"},
    {&GameControl::car_BL_door,
     &GameControl::open_BL_door_trigger,
     &GameControl::BLDoorOpen,
     {-90, 70, 0},
     "open door",
     "close door",
     "открыть дверь",
     "закрыть дверь"},
};

void GameControl::ApplyStateRow() {
  const int s = opencar_trigger_control;
  // State 0 means no part is selected: the button goes and all five triggers come back on, ready
  // for the next selection. State 6 switches the triggers off as well.
  if (s == 0) {
    SetActive(button_open_carElements, false);
    for (const Part& p : kParts) SetActive(this->*p.trigger, true);
    if (UiText* t = openbut_text.get()) t->text.clear();
    return;
  }
  if (s == 6) {
    SetActive(button_open_carElements, false);
    for (const Part& p : kParts) SetActive(this->*p.trigger, false);
    return;
  }
  // During a swing the row is frozen, so the label and openclose keep the values they had at the
  // press.
  if (s < 1 || s > 5 || open_element) return;
  const Part& at = kParts[s - 1];
  SetActive(button_open_carElements, true);
  // Only the selected part's trigger stays on, compared by address within kParts.
  for (const Part& p : kParts) SetActive(this->*p.trigger, &p == &at);
  const bool is_open = this->*at.open;
  openclose = !is_open;
  if (UiText* t = openbut_text.get()) {
    const bool ru = Russian();
    t->text = is_open ? (ru ? at.close_ru : at.close_en) : (ru ? at.open_ru : at.open_en);
  }
}

void GameControl::ShowPanel() {
  // Returning here also skips ApplyStateRow, so triggers and label stay as they were while the
  // player drives or is too far away.
  if (!active_open_elements || driving) {
    SetActive(button_open_carElements, false);
    return;
  }
  if (UiText* t = button_incar_text.get()) t->text = Russian() ? "за руль" : "drive";
  ApplyStateRow();
}

void GameControl::CloseEverything(float dt) {
  if (!close_all_elements) return;
  SetActive(button_open_carElements, false);
  close_all_elements_timer -= dt;
  for (const Part& p : kParts) {
    // The open flags choose which parts turn, so they are cleared only when the timer ends;
    // clearing them earlier would stop a part halfway.
    if (this->*p.open) TurnToward(this->*p.object, kClosed, kCloseAllSpeed * dt);
  }
  if (close_all_elements_timer <= 0) {
    SetActive(button_open_carElements, true);
    close_all_elements = false;
    for (const Part& p : kParts) this->*p.open = false;
  }
}

void GameControl::MoveOnePart(float dt) {
  if (!open_element) return;
  SetActive(button_open_carElements, false);
  open_element_timer -= dt;
  const int s = opencar_trigger_control;
  if (s >= 1 && s <= 5) {
    const Part& p = kParts[s - 1];
    // Remembers the last valid part, so the flip at the end still has a target if the state has
    // meanwhile become 0 or 6.
    current_trigger = s;
    if (this->*p.open)
      TurnToward(this->*p.object, kClosed, kCloseSpeed * dt);
    else
      TurnToward(this->*p.object, p.open_angles, kOpenSpeed * dt);
  }
  if (open_element_timer <= 0) {
    SetActive(button_open_carElements, true);
    const Part& done = kParts[Clamp(current_trigger, 1, 5) - 1];
    // The flag flips only at the end of the swing, because until then it decides the direction of
    // the turn.
    this->*done.open = !(this->*done.open);
    open_element = false;
  }
}

// ShowPanel must run first: it may show the button, and the two steps after it hide it again while
// a part is moving.
void GameControl::Update() {
  const float dt = delta_time();
  drivingTimer = MoveTowards(drivingTimer, 0.0f, dt);
  ShowPanel();
  CloseEverything(dt);
  MoveOnePart(dt);
}

}  // namespace zv::game
