// Component: the base of every behaviour attached to a scene object.
//
// Lifecycle (all optional overrides, called only while the owner is active in
// the hierarchy and, where it applies, the component is enabled):
//   OnCreate      once, when the object is created or cloned, after the whole
//                 cloned tree exists (deferred to the first activation when the
//                 object starts inactive)
//   OnEnable      after OnCreate and on every later enable/activation
//   OnStart       once, before the first update, after every object created in
//                 the same frame has had OnCreate
//   OnUpdate / OnLateUpdate / OnPhysicsStep   each frame / each fixed step
//   OnContact*/OnTrigger*   physics contacts (see physics/contact.h)
//   OnDisable     on disable, deactivation and before OnDestroy
//   OnDestroy     once, when the component or its object is destroyed
//   OnApplicationPause(bool) / OnApplicationQuit   broadcast to all components
// Updates run in creation order. Deactivating or disabling a component stops
// its timed routines (StopAllRoutines bumps an epoch that routines check).
// Stored fields are declared once in Reflect() (scene/reflect.h); templates
// and clones use it.
// Does not: own other components or objects; hold them through Ref<T>.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace platform {

class SceneObject;
class Transform;
class Scene;
class FieldVisitor;
class Collider;
struct Contact;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  /// Enables or disables the component (OnEnable/OnDisable when active).
  void SetEnabled(bool enabled);
  /// Owner active in the hierarchy and this component enabled.
  bool isActiveAndEnabled() const;
  /// True once Destroy has been asked for this component, its object or an
  /// ancestor of it (the component is still there until the frame ends).
  bool IsBeingDestroyed() const;

  // Queries on the owner (see SceneObject for the full set).
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Ends every timed routine started on this component.
  void StopAllRoutines() { ++routineEpoch_; }
  /// Routines started under another epoch are stopped (see routine/).
  std::uint32_t RoutineEpoch() const { return routineEpoch_; }

  /// The registered type name (templates); empty for unregistered types.
  virtual std::string_view TypeName() const { return {}; }
  /// Declares the stored fields, once, for templates and cloning.
  virtual void Reflect(FieldVisitor&) {}

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 public:
  // Physics calls these; public so the physics layer can deliver them.
  virtual void OnContactEnter(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactExit(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  /// Which per-frame and contact calls a type overrides; set by
  /// AddComponent<T> so the scene walks only the components that need each
  /// call, and physics builds a contact only for someone who hears it.
  enum Callback : std::uint16_t {
    kUpdate = 1 << 0,
    kLateUpdate = 1 << 1,
    kPhysicsStep = 1 << 2,
    kContactEnter = 1 << 3,
    kContactStay = 1 << 4,
    kContactExit = 1 << 5,
    kTriggerEnter = 1 << 6,
    kTriggerStay = 1 << 7,
    kTriggerExit = 1 << 8,
  };
  template <typename T>
  static constexpr std::uint16_t CallbackMaskOf();
  bool Overrides(Callback call) const { return (callbacks_ & call) != 0; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class SceneManager;
  friend void Destroy(SceneObject*, float);
  friend void Destroy(Component*, float);

  SceneObject* owner_ = nullptr;
  std::uint32_t routineEpoch_ = 1;
  std::uint16_t callbacks_ = 0;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate has run
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;       // OnStart has run
  bool destroyRequested_ = false;
  bool destroyed_ = false;     // OnDestroy has run
  // Positions in the owning scene's walk lists (-1: not listed), so removal
  // is constant time: all, update, late update, physics step.
  int listIndex_[4] = {-1, -1, -1, -1};
};

template <typename T>
constexpr std::uint16_t Component::CallbackMaskOf() {
  // A type whose override cannot be named from here (declared private) is
  // assumed to override: it then gets the call, which is always safe.
  std::uint16_t mask = 0;
#define KNIFELINE_OVERRIDE_BIT(call, signature, bit) \
  if constexpr (!requires { requires std::is_same_v<decltype(&T::call), signature>; }) mask |= bit;
  using Call = void (Component::*)();
  using ContactCall = void (Component::*)(const Contact&);
  using TriggerCall = void (Component::*)(Collider&);
  KNIFELINE_OVERRIDE_BIT(OnUpdate, Call, kUpdate)
  KNIFELINE_OVERRIDE_BIT(OnLateUpdate, Call, kLateUpdate)
  KNIFELINE_OVERRIDE_BIT(OnPhysicsStep, Call, kPhysicsStep)
  KNIFELINE_OVERRIDE_BIT(OnContactEnter, ContactCall, kContactEnter)
  KNIFELINE_OVERRIDE_BIT(OnContactStay, ContactCall, kContactStay)
  KNIFELINE_OVERRIDE_BIT(OnContactExit, ContactCall, kContactExit)
  KNIFELINE_OVERRIDE_BIT(OnTriggerEnter, TriggerCall, kTriggerEnter)
  KNIFELINE_OVERRIDE_BIT(OnTriggerStay, TriggerCall, kTriggerStay)
  KNIFELINE_OVERRIDE_BIT(OnTriggerExit, TriggerCall, kTriggerExit)
#undef KNIFELINE_OVERRIDE_BIT
  return mask;
}

}  // namespace platform
