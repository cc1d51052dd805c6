/*
 * Combines a component's own flags with its owner's state, and switches it on or off by storing
 * the flag first, then running callbacks if the object is live and active.
 */
#include "platform/scene/component.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::IsBeingDestroyed() const { return destroyRequested_ || (owner_ && owner_->IsBeingDestroyed()); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  if (dynamic_cast<Transform*>(this)) return;  // a transform is always on
  enabled_ = enabled;
  if (!owner_) return;  // template data, not in a scene
  owner_->scene().MarkHierarchyChanged(*owner_);
  if (!created_ || !owner_->activeInHierarchy() || !owner_->scene().isLive()) return;
  if (enabled) {
    if (!enableCalled_) {
      // Set before the call, so an OnEnable that disables its own component still gets the
      // matching OnDisable.
      enableCalled_ = true;
      OnEnable();
    }
    if (!started_) owner_->scene().pendingStart_.push_back(Ref<Component>(this));
  } else {
    // Routines started under the old epoch stop even when no OnDisable is due.
    ++routineEpoch_;
    if (enableCalled_) {
      enableCalled_ = false;
      OnDisable();
    }
  }
}

}  // namespace platform
