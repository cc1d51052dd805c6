#include "ui/tutorial.h"

#include "environment/start_cursor_target.h"
#include "platform/scene/scene_object.h"

using namespace platform;

void Tutorial::Reflect(FieldVisitor& v) { Field(v, "hints", hints); }

void Tutorial::OnStart() {
  if (StartCursorTarget* sign = StartCursorTarget::instance.Get(); sign && sign->targetToHead)
    hints.push_back(sign->targetToHead);
}

void Tutorial::HideAll() {
  if (!running) return;
  running = false;
  for (const Ref<SceneObject>& hint : hints)
    if (hint) hint->SetActive(false);
}
