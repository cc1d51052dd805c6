// Contact and trigger calls: which collider pairs touch after a step, compared
// with the step before, delivered in a fixed order (by the colliders' creation
// serials) so runs repeat exactly.
#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace platform::detail {
namespace {

bool KeyLess(std::uint64_t alo, std::uint64_t ahi, std::uint64_t blo, std::uint64_t bhi) {
  return alo < blo || (alo == blo && ahi < bhi);
}

// Calls `call` on every active, enabled component of `object` that overrides
// `which`, re-checking the object between calls: a handler may deactivate or
// destroy it.
template <typename Call>
void CallComponents(const Ref<SceneObject>& object, Component::Callback which, Call&& call) {
  for (std::size_t i = 0;; ++i) {
    SceneObject* o = object.Get();
    if (!o || o->IsBeingDestroyed() || i >= o->components().size()) return;
    Component* c = o->components()[i].get();
    if (c->Overrides(which) && c->isActiveAndEnabled()) call(*c);
  }
}

// Whether some component of `object` overrides `which` (enabled or not: a
// cheap, safe over-estimate).
bool Overridden(const SceneObject* object, Component::Callback which) {
  if (!object) return false;
  for (const auto& c : object->components())
    if (c->Overrides(which)) return true;
  return false;
}

// The objects that hear about a collider: its own and its body's.
void Receivers(const Collider& c, Ref<SceneObject>& first, Ref<SceneObject>& second) {
  first = &c.sceneObject();
  const Rigidbody* body = c.attachedRigidbody();
  second = body && &body->sceneObject() != &c.sceneObject() ? &body->sceneObject() : nullptr;
}

Vec3 PointVelocity(const Rigidbody* body, const BodyState* s, const Vec3& point) {
  if (!body) return Vec3(0.0f);
  const Vec3 com = FromBt(s->body->getCenterOfMassPosition());
  return s->preLinear + glm::cross(s->preAngular, point - com);
}

}  // namespace

void PhysicsWorld::GatherTouches() {
  touches_.clear();
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const ObjectInfo* i0 = InfoOf(m->getBody0());
    const ObjectInfo* i1 = InfoOf(m->getBody1());
    if (!i0 || !i1) continue;
    // A compound side names its collider per point (the child index).
    const bool split0 = !i0->collider && i0->body && i0->body->state_->compound;
    const bool split1 = !i1->collider && i1->body && i1->body->state_->compound;
    // A pair whose bodies all sleep stays in contact but gets no stay calls.
    auto awake = [](const ObjectInfo* info) { return info->body && info->body->state_->body->isActive(); };
    const bool asleep = !awake(i0) && !awake(i1);
    auto add = [&](Collider* c0, Collider* c1, int point) {
      if (!c0 || !c1 || c0 == c1) return;
      const bool aIs0 = c0->Serial() < c1->Serial();
      Collider* a = aIs0 ? c0 : c1;
      Collider* b = aIs0 ? c1 : c0;
      touches_.push_back(Touch{a->Serial(), b->Serial(), a, b, m, point, aIs0, asleep});
    };
    if (!split0 && !split1) {
      add(ColliderOf(m->getBody0(), -1), ColliderOf(m->getBody1(), -1), -1);
    } else {
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        add(ColliderOf(m->getBody0(), split0 ? p.m_index0 : -1), ColliderOf(m->getBody1(), split1 ? p.m_index1 : -1),
            k);
      }
    }
  }
  std::stable_sort(touches_.begin(), touches_.end(),
                   [](const Touch& x, const Touch& y) { return KeyLess(x.lo, x.hi, y.lo, y.hi); });
}

void PhysicsWorld::BuildContact(const Event& e, bool sideA, Contact& out) {
  // Exits have no points; leaving the buffer alone keeps the points of a
  // delivery further up the stack intact.
  if (e.touchEnd > e.touchBegin) points_.clear();
  Collider* self = (sideA ? e.a : e.b).Get();
  Collider* other = (sideA ? e.b : e.a).Get();
  out.thisCollider = self;
  out.collider = other;
  out.rigidbody = other ? other->attachedRigidbody() : nullptr;
  out.relativeVelocity = Vec3(0.0f);
  out.impulse = Vec3(0.0f);
  for (std::uint32_t t = e.touchBegin; t < e.touchEnd; ++t) {
    const Touch& touch = touches_[t];
    // Bullet's normal points from body1 towards body0.
    const bool selfIs0 = sideA == touch.aIsBody0;
    const int first = touch.point < 0 ? 0 : touch.point;
    const int last = touch.point < 0 ? touch.manifold->getNumContacts() : touch.point + 1;
    for (int k = first; k < last; ++k) {
      const btManifoldPoint& p = touch.manifold->getContactPoint(k);
      const Vec3 normal = FromBt(p.m_normalWorldOnB) * (selfIs0 ? 1.0f : -1.0f);
      points_.push_back(ContactPoint{FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5)),
                                     normal, p.getDistance()});
      out.impulse += normal * p.getAppliedImpulse();
    }
  }
  if (!points_.empty() && self && other) {
    const Rigidbody* sb = self->attachedRigidbody();
    const Rigidbody* ob = other->attachedRigidbody();
    const Vec3 p = points_[0].point;
    out.relativeVelocity = PointVelocity(ob, ob ? ob->state_.get() : nullptr, p) -
                           PointVelocity(sb, sb ? sb->state_.get() : nullptr, p);
  }
  if (e.touchEnd > e.touchBegin) out.points = points_;
}

void PhysicsWorld::TurnRound(Contact& contact) {
  std::swap(contact.thisCollider, contact.collider);
  Collider* other = contact.collider.Get();
  contact.rigidbody = other ? other->attachedRigidbody() : nullptr;
  for (ContactPoint& p : points_) p.normal = -p.normal;
  contact.relativeVelocity = -contact.relativeVelocity;
  contact.impulse = -contact.impulse;
}

Component::Callback PhysicsWorld::CallbackFor(bool trigger, EventKind kind) {
  switch (kind) {
    case EventKind::Enter: return trigger ? Component::kTriggerEnter : Component::kContactEnter;
    case EventKind::Stay: return trigger ? Component::kTriggerStay : Component::kContactStay;
    case EventKind::Exit: break;
  }
  return trigger ? Component::kTriggerExit : Component::kContactExit;
}

bool PhysicsWorld::Heard(const Event& e, bool sideA, EventKind kind) {
  const Collider* self = (sideA ? e.a : e.b).Get();
  if (!self) return false;
  Ref<SceneObject> first, second;
  Receivers(*self, first, second);
  const Component::Callback which = CallbackFor(e.trigger, kind);
  return Overridden(first.Get(), which) || Overridden(second.Get(), which);
}

void PhysicsWorld::DeliverSide(const Event& e, bool sideA, EventKind kind, const Contact* given) {
  Collider* self = (sideA ? e.a : e.b).Get();
  if (!self) return;
  Ref<SceneObject> first, second;
  Receivers(*self, first, second);
  const Component::Callback which = CallbackFor(e.trigger, kind);
  if (e.trigger) {
    Ref<Collider> otherRef = sideA ? e.b : e.a;
    auto call = [&](Component& comp) {
      Collider* other = otherRef.Get();
      if (!other) return;
      switch (kind) {
        case EventKind::Enter: comp.OnTriggerEnter(*other); break;
        case EventKind::Stay: comp.OnTriggerStay(*other); break;
        case EventKind::Exit: comp.OnTriggerExit(*other); break;
      }
    };
    CallComponents(first, which, call);
    CallComponents(second, which, call);
    return;
  }
  Contact built;
  if (!given) BuildContact(e, sideA, built);
  const Contact& contact = given ? *given : built;
  auto call = [&](Component& comp) {
    switch (kind) {
      case EventKind::Enter: comp.OnContactEnter(contact); break;
      case EventKind::Stay: comp.OnContactStay(contact); break;
      case EventKind::Exit: comp.OnContactExit(contact); break;
    }
  };
  CallComponents(first, which, call);
  CallComponents(second, which, call);
}

void PhysicsWorld::DeliverContacts() {
  GatherTouches();
  // Merge this step's touching pairs with the last step's (both sorted).
  events_.clear();
  nextPairs_.clear();
  std::size_t t = 0, p = 0;
  while (t < touches_.size() || p < pairs_.size()) {
    const bool haveT = t < touches_.size();
    const bool haveP = p < pairs_.size();
    if (haveP && pairs_[p].ended) {  // its exits went out when it ended
      ++p;
      continue;
    }
    if (haveP && (!haveT || KeyLess(pairs_[p].lo, pairs_[p].hi, touches_[t].lo, touches_[t].hi))) {
      const Pair& old = pairs_[p++];
      events_.push_back(Event{EventKind::Exit, old.lo, old.hi, 0, 0, 0, old.a, old.b, old.trigger, old.enteredA,
                              old.enteredB});
      continue;
    }
    const std::uint32_t begin = static_cast<std::uint32_t>(t);
    const Touch& touch = touches_[t];
    bool asleep = true;
    while (t < touches_.size() && touches_[t].lo == touch.lo && touches_[t].hi == touch.hi) {
      asleep = asleep && touches_[t].asleep;
      ++t;
    }
    const auto end = static_cast<std::uint32_t>(t);
    const auto index = static_cast<std::uint32_t>(nextPairs_.size());
    const bool trigger = touch.a->isTrigger() || touch.b->isTrigger();
    if (haveP && pairs_[p].lo == touch.lo && pairs_[p].hi == touch.hi) {
      nextPairs_.push_back(pairs_[p++]);
      if (asleep) continue;
      events_.push_back(Event{EventKind::Stay, touch.lo, touch.hi, begin, end, index, touch.a, touch.b, trigger,
                              false, false});
    } else {
      nextPairs_.push_back(Pair{touch.lo, touch.hi, touch.a, touch.b, trigger});
      events_.push_back(Event{EventKind::Enter, touch.lo, touch.hi, begin, end, index, touch.a, touch.b, trigger,
                              false, false});
    }
  }
  pairs_.swap(nextPairs_);

  // Handlers may disable or destroy colliders: a pair ended that way is
  // marked (its exits already delivered), so each call checks it again.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    if (e.kind == EventKind::Exit) {
      if (e.enteredA) DeliverSide(e, true, EventKind::Exit);
      if (e.enteredB) DeliverSide(e, false, EventKind::Exit);
      continue;
    }
    // One contact serves both sides: the second sees it turned round.
    Contact contact;
    bool built = false;
    for (int side = 0; side < 2; ++side) {
      Pair& pair = pairs_[e.pair];
      if (pair.ended) break;
      bool& entered = side == 0 ? pair.enteredA : pair.enteredB;
      if (e.kind == EventKind::Enter) {
        entered = true;
      } else if (!entered) {
        continue;
      }
      if (e.trigger) {
        DeliverSide(e, side == 0, e.kind);
        continue;
      }
      // Nobody on this side hears it: no contact is built for it.
      if (!Heard(e, side == 0, e.kind)) continue;
      if (!built) {
        BuildContact(e, side == 0, contact);
        built = true;
      } else {
        TurnRound(contact);
      }
      DeliverSide(e, side == 0, e.kind, &contact);
    }
  }
}

void PhysicsWorld::EndPairsOf(Collider& c) {
  const std::uint64_t serial = c.Serial();
  // Indexes, not references: an exit handler may end more pairs.
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    if (pairs_[i].ended || (pairs_[i].lo != serial && pairs_[i].hi != serial)) continue;
    pairs_[i].ended = true;
    const Pair p = pairs_[i];
    // The other side hears of the end now, while `c` is still alive.
    const bool cIsA = p.lo == serial;
    const Event e{EventKind::Exit, p.lo, p.hi, 0, 0, 0, p.a, p.b, p.trigger, p.enteredA, p.enteredB};
    if (cIsA ? p.enteredB : p.enteredA) DeliverSide(e, !cIsA, EventKind::Exit);
  }
}

}  // namespace platform::detail
