#include "core/game_scene.h"

#include "progression/upgrade.h"

#include "core/audio_handler.h"
#include "core/user.h"
#include "core/user_input.h"
#include "fighter/fighter.h"
#include "fighter/follow.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/scene/scene.h"
#include "progression/boosters_manager.h"
#include "stages/stage_manager.h"
#include "stages/waypoints_manager.h"
#include "ui/game_interface.h"
#include "ui/names.h"
#include "ui/ui_manager.h"

using namespace platform;
using HyperCasual::Core::Settings;

namespace {

/// The eye above the Fighter's feet when the tuning gives no camera preset.
constexpr Vec3 kEyeOffset{0.0f, 1.6f, 0.0f};

}  // namespace

void BuildGameScene(Scene& scene) {
  // An enemy's root collider is a trigger that only marks where the enemy
  // is (for hostages, waypoints and blasts); nothing hears it overlap the
  // enemies' own parts or one another, so those pairs are never looked at.
  for (int layer : {layers::kEnemyBody, layers::kEnemyHead, layers::kEnemyLimb, layers::kMainEnemy})
    Physics::IgnoreLayerCollision(layers::kMainEnemy, layer);

  // The sound player outlives the last scene; the first copy made here stays.
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->ResetPlayback();
  if (auto sound = Resources::Load<Template>("Game/AudioHandler")) Instantiate(*sound);

  AssetRef<Settings> settings;
  if (auto loaded = Resources::Load<Settings>("Settings/GameSettings")) settings = *loaded;

  // The gameplay camera rig: a first-person view that the Fighter steers
  // through the followed point and the rotation offset; the camera in it.
  SceneObject& rig = scene.CreateObject("UserCamera");
  auto& follow = rig.AddComponent<Follow>();
  follow.positionMode = Follow::PositionMode::manualMode;
  follow.rotationMode = Follow::RotationMode::manualMode;
  follow.positionOffset = kEyeOffset;
  follow.eulerOffset = {Fighter::kAimPitch, 0.0f, 0.0f};
  if (settings && !settings->presets.empty()) {
    follow.positionOffset = settings->presets.front().position;
    follow.eulerOffset = settings->presets.front().rotation;
  }
  follow.positionSmoothDamp = 0.05f;
  follow.rotationSmoothDampMaxSpeed = 720.0f;
  SceneObject& cameraObject = scene.CreateObject("MainCamera", &rig.transform());
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 400.0f;
  // The "UI" layer holds the shop stand's knife, which only the stand's camera draws.
  camera.cullingMask = ~LayerMask::Of(layers::kUI);
  cameraObject.SetTag("MainCamera");

  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({48.0f, -35.0f, 0.0f});
  sun.AddComponent<Light>();

  // The Fighter stands at the start of the route; its hands ride on the view.
  Ref<Fighter> fighter;
  if (auto made = Resources::Load<Template>("Fighter/Fighter")) {
    if (SceneObject* object = Instantiate(*made)) fighter = object->GetComponent<Fighter>();
  }
  if (fighter) {
    fighter->MountOnView(cameraObject.transform());
    follow.targetPosition = fighter->transform().position();
  } else {
    log::Error("The game scene has no Fighter (Fighter/Fighter)");
  }
  rig.transform().SetPosition(follow.targetPosition + follow.positionOffset);
  rig.transform().SetEulerAngles(follow.eulerOffset);
  scene.CreateObject("WaypointsManager").AddComponent<WaypointsManager>();

  Ref<StageManager> stageManager;
  if (auto catalogue = Resources::Load<Template>("Game/StageCatalogue")) {
    if (SceneObject* object = Instantiate(*catalogue)) stageManager = object->GetComponent<StageManager>();
  }
  if (!stageManager) log::Error("The game scene has no stage catalogue (Game/StageCatalogue)");

  Ref<BoostersManager> boosters;
  if (auto made = Resources::Load<Template>("Game/BoostersManager")) {
    if (SceneObject* object = Instantiate(*made)) boosters = object->GetComponent<BoostersManager>();
  }
  if (!boosters) log::Error("The game scene has no booster manager (Game/BoostersManager)");

  Ref<UIManager> manager = BuildGameInterface(scene, [] {
    if (User::instance) User::instance->RunGame();
  });

  if (manager) {
    manager->mainCamera = camera;
    manager->userCamera = follow;
  }
  SceneObject& input = scene.CreateObject("UserInput");
  auto& userInput = input.AddComponent<UserInput>();
  userInput.HideTutorialOnClick = true;
  // An enemy's root collider is invisible and stays behind when its ragdoll is
  // knocked away: a tap goes through it to what the player sees.
  userInput.inputLayerMask = ~LayerMask::Of(layers::kMainEnemy);

  SceneObject& userObject = scene.CreateObject("User");
  auto& user = userObject.AddComponent<User>();
  user.settings = settings;
  user.upgrades = UpgradeList::Get();
  user.UIManager = manager;
  user.stageManager = stageManager;
  user.boostersManager = boosters;
  if (boosters && manager) boosters->counters = manager->countersModule;
  user.userInput = userInput;
  user.fighter = fighter;
  user.player = fighter;
  auto& names = userObject.AddComponent<Names>();
  names.UseGameLists();
  user.namesDatabase = names;
}
