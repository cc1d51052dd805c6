#include "core/game_scene.h"

#include "core/audio_handler.h"
#include "core/user.h"
#include "core/user_input.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/scene/scene.h"
#include "stages/stage_manager.h"
#include "stages/waypoints_manager.h"
#include "ui/game_interface.h"
#include "ui/ui_manager.h"

using namespace platform;
using HyperCasual::Core::Settings;

void BuildGameScene(Scene& scene) {
  // The sound player outlives the last scene; the first copy made here stays.
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->ResetPlayback();
  if (auto sound = Resources::Load<Template>("Game/AudioHandler")) Instantiate(*sound);

  // The gameplay camera rig: a holder the camera code moves, the camera in it.
  SceneObject& rig = scene.CreateObject("UserCamera");
  rig.transform().SetPosition({0.0f, 5.5f, -8.5f});
  rig.transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
  SceneObject& cameraObject = scene.CreateObject("MainCamera", &rig.transform());
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 55.0f;
  camera.farClipPlane = 400.0f;
  cameraObject.SetTag("MainCamera");

  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({48.0f, -35.0f, 0.0f});
  sun.AddComponent<Light>();

  // Where the Fighter stands at the start of the route.
  scene.CreateObject("Fighter");
  scene.CreateObject("WaypointsManager").AddComponent<WaypointsManager>();

  Ref<StageManager> stageManager;
  if (auto catalogue = Resources::Load<Template>("Game/StageCatalogue")) {
    if (SceneObject* object = Instantiate(*catalogue)) stageManager = object->GetComponent<StageManager>();
  }
  if (!stageManager) log::Error("The game scene has no stage catalogue (Game/StageCatalogue)");

  Ref<UIManager> manager = BuildGameInterface(scene, [] {
    if (User::instance) User::instance->RunGame();
  });

  if (manager) manager->mainCamera = camera;
  SceneObject& input = scene.CreateObject("UserInput");
  auto& userInput = input.AddComponent<UserInput>();

  SceneObject& userObject = scene.CreateObject("User");
  auto& user = userObject.AddComponent<User>();
  if (auto settings = Resources::Load<Settings>("Settings/GameSettings")) user.settings = *settings;
  user.UIManager = manager;
  user.stageManager = stageManager;
  user.userInput = userInput;
}
