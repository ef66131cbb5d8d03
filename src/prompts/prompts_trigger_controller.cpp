#include "prompts/prompts_trigger_controller.h"

#include "flow/shared_state.h"
#include "flow/stored_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

const char* SeenKey(int32_t trigger) {
  if (trigger == 1) return keys::startPrompt_save;
  if (trigger == 2) return keys::nearcarPrompt_save;
  return nullptr;
}

// A collider that is part of a body (the car's) speaks for the body's object.
GameObject& ContactObject(Collider& other) {
  RigidBody* body = other.attachedRigidbody();
  return body ? *body->gameObject() : *other.gameObject();
}

}  // namespace

void Prompts_trigger_controller::Start() {
  const char* key = SeenKey(prompt_nomber);
  if (key && store().HasKey(key)) scene().Destroy(gameObject());
}

void Prompts_trigger_controller::OnTriggerStay(Collider& other) {
  TriggerStay(ContactObject(other));
}

void Prompts_trigger_controller::TriggerStay(GameObject& other) {
  if (!other.CompareTag("Player")) return;
  const char* key = SeenKey(prompt_nomber);
  if (!key) return;
  if (!store().HasKey(key)) {
    store().SetInt(key, 1);
    PromptRequest::prompt_active = true;
    PromptRequest::prompt_nomber = prompt_nomber - 1;
    // The first-start prompt waits its turn; the near-the-car one replaces what is shown.
    if (prompt_nomber == 2) PromptRequest::prompt_stopactive = true;
  }
  scene().Destroy(gameObject());
}

const FieldTable* Prompts_trigger_controller::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Prompts_trigger_controller, prompt_nomber),
  };
  return &kFields;
}

}  // namespace zv::game
