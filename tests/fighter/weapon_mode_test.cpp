// The Fighter's weapon modes: what each booster puts in the hands, what the
// hands' animator runs at, and what going back to the default knife undoes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/animation/animator.h"
#include "platform/assets/template.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "progression/booster.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace stage_testing;
using namespace platform;
using Mode = Fighter::WeaponMode;

AssetRef<Template> Parsed(const char* text, const char* file) {
  auto parsed = Template::Parse(text, file);
  EXPECT_TRUE(parsed) << parsed.error().Message();
  return parsed ? AssetRef<Template>(file, *parsed) : AssetRef<Template>();
}

/// A gun held in the hand: the muzzle sits under its first child.
AssetRef<Template> HeldGun() {
  return Parsed(R"json({"name": "Gun", "children": [{"name": "Body", "children": [{"name": "Bullet start (no rename)"}]}]})json",
                "Gun.prefab");
}

/// A gun with its own hands, shown in front of the camera.
AssetRef<Template> GunWithHands() {
  return Parsed(R"({"name": "GunHands", "children": [{"name": "Arms", "components": [{"type": "Animator"}],
                   "children": [{"name": "Barrel", "children": [{"name": "shellSpawnPoint"}]}]}]})",
                "GunHands.prefab");
}

struct WeaponWorld {
  WeaponWorld() {
    Settings tuning;
    tuning.delayThrow = 0.1f;
    tuning.BoosterOnlyHeadshotsFire =
        Parsed(R"({"name": "Fire", "components": [{"type": "ParticleSystem"}]})", "Fire.prefab");
    world.emplace(std::move(tuning));
    world->Load(StageNode({WaypointNode("A", 0, 60), WaypointNode("B", 0, 62), WaypointNode("End", 0, 64, "Finish")}));
    world->game.world.Frame();
  }
  Fighter& fighter() { return *world->game.user().fighter; }
  Booster MakeBooster(Mode mode) {
    Booster b;
    b.name = "Test";
    b.weaponMode = mode;
    b.animationAttackSpeed = 1.7f;
    b.animationRunSpeed = 0.6f;
    b.weaponPosition = {0.1f, -1.5f, 0.4f};
    b.weaponEuler = {0.0f, 90.0f, 0.0f};
    b.weaponPrefab = mode == Mode::hands_shot ? GunWithHands() : HeldGun();
    b.shellPrefab = fighter().shellPrefab;  // any projectile will do
    return b;
  }
  std::optional<StageWorld> world;
};

bool Shown(const Ref<Transform>& t) { return t && t->sceneObject().activeInHierarchy(); }

TEST(WeaponMode, EachModeArmsTheHandsAsItsBoosterSays) {
  struct Case {
    Mode mode;
    bool knifeShown;       ///< the skin's knife stays in the hand
    bool weaponHeld;       ///< a weapon model is held
    bool projectileHeld;   ///< a booster projectile waits in the hand
    bool ownHands;         ///< the weapon's hands replace the default ones
    float attackSpeed;     ///< "Attack speed" of the hands in use
    bool magicFire;        ///< the knife burns
  };
  const Case cases[] = {
      {Mode::weapon_shot, false, true, false, false, 1.7f, false},
      {Mode::weapon_throw, false, false, true, false, 1.7f, false},
      {Mode::calculated_throw, true, false, false, false, 2.5f, true},
      {Mode::hands_shot, false, true, false, true, 1.7f, false},
      {Mode::default_throw, true, false, false, false, 1.7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KnifelineEnumNames(static_cast<const Mode*>(nullptr)).entries[static_cast<int>(c.mode)].name));
    WeaponWorld w;
    Fighter& f = w.fighter();
    const Booster booster = w.MakeBooster(c.mode);
    f.ChangeWeaponMode(booster, true);
    w.world->game.world.Frame();

    EXPECT_EQ(f.currentWeaponMode, c.mode);
    EXPECT_EQ(Shown(f.shellHolder), c.knifeShown);
    EXPECT_EQ(static_cast<bool>(f.currentWeapon), c.weaponHeld);
    EXPECT_EQ(static_cast<bool>(f.currentShellBooster), c.projectileHeld);
    ASSERT_TRUE(f.handAnim);
    EXPECT_EQ(f.handAnim.Get() != f.defaultHands.Get(), c.ownHands);
    EXPECT_EQ(f.defaultHands->sceneObject().activeSelf(), !c.ownHands);
    EXPECT_FLOAT_EQ(f.handAnim->GetFloat("Attack speed"), c.attackSpeed);
    EXPECT_FLOAT_EQ(f.handAnim->GetFloat("Run speed"), c.mode == Mode::calculated_throw ? 1.0f : 0.6f);
    Shell* knife = f.currentShell ? f.currentShell->GetComponent<Shell>() : nullptr;
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->magicFire && knife->magicFire->isEmitting(), c.magicFire);
    // The shooting modes know their muzzle; the held gun's hands sit where the booster puts them.
    if (c.mode == Mode::weapon_shot || c.mode == Mode::hands_shot) {
      ASSERT_TRUE(f.weaponBulletStart);
      EXPECT_TRUE(f.weaponBulletStart->IsChildOf(f.currentWeapon->transform()));
      EXPECT_TRUE(f.currentBoosterShell);
    }
    // The gun with its own hands is shown in front of the camera, the held gun in the hand.
    if (c.mode == Mode::hands_shot) {
      ASSERT_NE(Camera::main(), nullptr);
      EXPECT_EQ(f.currentWeapon->transform().parent(), &Camera::main()->transform());
    }
    if (c.mode == Mode::weapon_shot) EXPECT_EQ(f.currentWeapon->transform().parent(), f.weaponsHolder.Get());
    if (c.mode == Mode::weapon_shot) EXPECT_NEAR(f.handAnim->transform().localPosition().y, -1.5f, 1e-5f);
    else EXPECT_NEAR(f.handAnim->transform().localPosition().y, Fighter::kHandsPosition.y, 1e-5f);

    // Back to the knife: everything the booster brought goes, the default hands come back.
    Ref<SceneObject> weapon = f.currentWeapon;
    f.SetDefaultWeapon(true, true);
    w.world->game.world.Frame();
    EXPECT_EQ(f.currentWeaponMode, Mode::default_throw);
    EXPECT_TRUE(Shown(f.shellHolder));
    EXPECT_FALSE(weapon);
    EXPECT_FALSE(f.currentShellBooster);
    EXPECT_EQ(f.handAnim.Get(), f.defaultHands.Get());
    EXPECT_TRUE(f.defaultHands->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(f.handAnim->GetFloat("Attack speed"), 2.5f);
    EXPECT_FLOAT_EQ(f.handAnim->GetFloat("Run speed"), 1.0f);
    EXPECT_FALSE(knife->magicFire && knife->magicFire->isEmitting());
    EXPECT_EQ(f.WeaponModeName(), "default_throw");
  }
}

TEST(WeaponMode, ABoosterReplacesAnotherWithoutLeavingItsWeaponBehind) {
  WeaponWorld w;
  Fighter& f = w.fighter();
  f.ChangeWeaponMode(w.MakeBooster(Mode::hands_shot), false);
  Ref<SceneObject> gun = f.currentWeapon;
  Ref<Animator> gunHands = f.handAnim;
  f.ChangeWeaponMode(w.MakeBooster(Mode::weapon_throw), false);
  w.world->game.world.Frame();
  EXPECT_FALSE(gun);
  EXPECT_FALSE(gunHands);
  EXPECT_EQ(f.handAnim.Get(), f.defaultHands.Get());
  EXPECT_TRUE(f.currentShellBooster);
  EXPECT_EQ(f.WeaponModeName(), "weapon_throw");
}

TEST(WeaponMode, AWeaponChangeDuringABoosterThrowLaunchesNothingStale) {
  WeaponWorld w;
  Fighter& f = w.fighter();
  f.ChangeWeaponMode(w.MakeBooster(Mode::weapon_throw), false);
  ASSERT_TRUE(f.currentShellBooster);
  const int before = Shell::InFlightCount();
  f.Throw({0, 1, 10}, false, nullptr);
  // The booster ends during the wind-up: its projectile is gone, and the
  // throw neither launches it nor puts a new one in the default hands.
  f.SetDefaultWeapon(false, true);
  w.world->game.world.Simulate(0.5f);
  EXPECT_EQ(Shell::InFlightCount(), before);
  EXPECT_FALSE(f.currentShellBooster);
  EXPECT_TRUE(f.canThrow);
}

}  // namespace
