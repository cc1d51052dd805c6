// Small builders and an event recorder for the physics tests.
#pragma once

#include <string>
#include <vector>

#include "platform/math/functions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"
#include "tests/support/world.h"

namespace platform::testing {

// The position is the box's centre and the size its full edges. With a mass of zero or less no
// Rigidbody is added, so the box is a bare collider that stays static until a test gives it a
// body.
inline SceneObject& MakeBox(World& world, std::string name, const Vec3& position, const Vec3& size,
                            float mass = 0.0f) {
  SceneObject& o = world.Create(std::move(name));
  o.transform().SetPosition(position);
  o.AddComponent<BoxCollider>().SetSize(size);
  if (mass > 0.0f) o.AddComponent<Rigidbody>().SetMass(mass);
  return o;
}

inline SceneObject& MakeSphere(World& world, std::string name, const Vec3& position, float radius,
                               float mass = 0.0f) {
  SceneObject& o = world.Create(std::move(name));
  o.transform().SetPosition(position);
  o.AddComponent<SphereCollider>().SetRadius(radius);
  if (mass > 0.0f) o.AddComponent<Rigidbody>().SetMass(mass);
  return o;
}

/// A body whose only collider, a 2 × 0.5 × 1 m box, sits on a child placed
/// at (0.3, 0, 0) and turned against the body by `turn`.
inline SceneObject& MakeTurnedBody(World& world, std::string name, const Vec3& position, const Quat& rotation,
                                   const Quat& turn, float mass = 2.0f) {
  SceneObject& o = world.Create(std::move(name));
  o.transform().SetPositionAndRotation(position, rotation);
  o.AddComponent<Rigidbody>().SetMass(mass);
  SceneObject& shape = world.Create("Shape", &o.transform());
  // The offset and turn are in the body's frame, so a point p of the box lies at (0.3, 0, 0) +
  // turn * p there, with p reaching 1, 0.25 and 0.5 m from the centre along its axes.
  shape.transform().SetLocalPosition({0.3f, 0, 0});
  shape.transform().SetLocalRotation(turn);
  shape.AddComponent<BoxCollider>().SetSize({2.0f, 0.5f, 1.0f});
  return o;
}

inline SceneObject& MakeFloor(World& world, float top = 0.0f) {
  // The slab is 1 m thick, so its centre goes half a metre below the wanted surface: top 0 gives a
  // centre at -0.5 and a box from -1 to 0. No mass is passed, so it gets no body.
  return MakeBox(world, "Floor", {0.0f, top - 0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
}

/// Lines like "Ball contact enter Floor", appended by Recorder components.
struct EventLog {
  std::vector<std::string> lines;
  // Counts whole-line matches only; both names and the event must be exact.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  /// The lines other than stays, in order.
  std::vector<std::string> Transitions() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.find(" stay ") == std::string::npos) out.push_back(l);
    return out;
  }
};

/// Writes every contact and trigger call it receives to an EventLog.
class Recorder : public Component {
 public:
  // Not owned: the log must outlive the recorder's last event. While it is null no lines are
  // written, but lastEnter and lastEnterPoints are still updated.
  EventLog* log = nullptr;
  Contact lastEnter;  ///< copied without its points
  std::vector<ContactPoint> lastEnterPoints;

  void OnContactEnter(const Contact& c) override {
    lastEnter = c;
    // The points are copied out before the next line empties them in lastEnter, so tests must read
    // them from lastEnterPoints. Each new enter replaces both.
    lastEnterPoints.assign(c.points.begin(), c.points.end());
    lastEnter.points = {};
    Write("contact enter", c.otherObject());
  }
  void OnContactStay(const Contact& c) override { Write("contact stay", c.otherObject()); }
  void OnContactExit(const Contact& c) override { Write("contact exit", c.otherObject()); }
  void OnTriggerEnter(Collider& other) override { Write("trigger enter", &other.sceneObject()); }
  void OnTriggerStay(Collider& other) override { Write("trigger stay", &other.sceneObject()); }
  void OnTriggerExit(Collider& other) override { Write("trigger exit", &other.sceneObject()); }

 private:
  // Puts the recorder's own object first, then the event, then the other object, or "?" when a
  // contact has none. The spaces around the event are what lets Transitions find " stay ".
  void Write(const char* what, SceneObject* other) {
    if (log) log->lines.push_back(sceneObject().name() + " " + what + " " + (other ? other->name() : "?"));
  }
};

// Several objects can share one log, which then holds their events in the order they were
// delivered.
inline Recorder& Record(SceneObject& o, EventLog& log) {
  auto& r = o.AddComponent<Recorder>();
  r.log = &log;
  return r;
}

}  // namespace platform::testing
