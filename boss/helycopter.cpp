#include "boss/helycopter.h"

#include "core/user.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

void Helycopter::Reflect(FieldVisitor& v) {
  Field(v, "transportType", transportType);
  Field(v, "body", body);
  Field(v, "vanesUp", vanesUp);
  Field(v, "vaneBack", vaneBack);
  Field(v, "parentTpPoints", parentTpPoints);
  Field(v, "parentHsPoints", parentHsPoints);
  Field(v, "door", door);
  Field(v, "fireFXs", fireFXs);
}

void Helycopter::OnCreate() { instance = this; }

void Helycopter::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Helycopter::OnStart() { StartIdle(); }

void Helycopter::StartIdle() {
  if (transportType == TransportType::SpaceShip) {
    if (body)
      Tweens::ShakeRotation(body->transform(), 0.1f, 1.0f, 2, 90.0f, true).SetLoops(-1, LoopType::Yoyo);
    return;
  }
  // The main rotors turn opposite ways, a full turn every 0.85 s; the tail
  // rotor a full turn every 0.1 s about its own axis, joining after 0.1 s.
  for (std::size_t i = 0; i < vanesUp.size() && i < 2; ++i) {
    if (!vanesUp[i]) continue;
    const float turn = i == 0 ? 360.0f : -360.0f;
    Tweens::Rotate(vanesUp[i]->transform(), Vec3(0.0f, turn, 0.0f), 0.85f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
  }
  if (vaneBack)
    Tweens::Rotate(vaneBack->transform(), Vec3(0.0f, 0.0f, 360.0f), 0.1f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetDelay(0.1f);
}

void Helycopter::OnFly() {
  if (flying_) return;
  flying_ = true;
  if (transportType != TransportType::SpaceShip) {
    LiftOff();
    return;
  }
  // The door slides down into its place and shuts sideways, then the
  // engines light and the ship climbs. A missing door keeps the timing.
  Sequence closing = Tweens::NewSequence().SetTarget(*this).AppendInterval(0.7f);
  if (door) {
    Transform& t = door->transform();
    closing.Append(Tweens::MoveLocalY(t, 0.0f, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalX(t, -0.05f, 0.3f).SetRelative().SetEase(Ease::Linear));
  } else {
    closing.AppendInterval(0.5f);
  }
  closing.AppendCallback([this] {
    for (Ref<ParticleSystem>& fx : fireFXs)
      if (fx) fx->emission.rateOverTime = kFlameRate;
    LiftOff();
  });
}

void Helycopter::LiftOff() {
  Tweens::Move(transform(), Vec3(0.0f, kLiftHeight, 0.0f), kLiftSeconds)
      .SetRelative()
      .SetEase(Ease::InQuad)
      .SetDelay(kLiftDelay);
  StartRoutine(*this, Fly(kReportDelay));
}

Routine Helycopter::Fly(float delay) {
  co_await Wait(delay);
  if (User::instance) User::instance->Finish(true);
}
