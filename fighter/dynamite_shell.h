// DynamiteShell: a lit stick of dynamite thrown like the knife, spinning,
// with its fuse trailing sparks. Where it first lands it explodes: the
// explosion effect and sound, the struck object's booster hit, and a blast
// of radius 2 that breaks the glass panes in it (with one break sound for
// all of them) and reaches the enemies whose heads are in it.
// Does not: push or damage enemies itself (their dynamite condition does), or
// touch props of the blast that are not glass.
#pragma once

#include "fighter/booster_shell.h"
#include "platform/assets/template.h"

class DynamiteShell : public BoosterShell {
 public:
  platform::Ref<platform::SceneObject> trail;
  platform::AssetRef<platform::Template> HitFX;
  platform::Ref<platform::SceneObject> model;
  platform::Ref<platform::Transform> rotateAxis;

  /// Radius of the blast, metres.
  static constexpr float kBlastRadius = 2.0f;

  std::string_view TypeName() const override { return "DynamiteShell"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  LaunchStyle Style() const override { return {"dynamite_shoot", true, -1.0f}; }
  void OnLaunched() override;
  void OnHit(platform::SceneObject& target) override;
  void OnDestroy() override;

 private:
  void Blast();
};
