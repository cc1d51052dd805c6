#include "app/preview.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <functional>
#include <memory>
#include <optional>

#include "characters/enemy.h"
#include "characters/procedural_ragdoll.h"
#include "characters/ragdoll_movement.h"
#include "core/game_components.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/shell_contracts.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace knifeline {
namespace {

using namespace platform;

constexpr IVec2 kScreen{540, 960};
constexpr float kFieldOfView = 60.0f;  // the game camera's, roughly
constexpr float kPitch = 18.0f;        // degrees the camera looks down
// The player's view: the Fighter's eye height and camera pitch, and where
// the hands sit under the camera.
constexpr float kEyeHeight = 1.6f;
constexpr float kFirstPersonPitch = 10.0f;
constexpr Vec3 kHandsPlace{0.0f, -2.04f, 0.7f};

struct PreviewOptions {
  std::string templatePath;
  std::string screenshot;
  float yaw = 0.0f;
  float at = 0.5f;
  bool walk = false;
  float knock = -1.0f;  ///< seconds; < 0: never
  bool firstPerson = false;
  std::string play;  ///< animator state to play from the start
  std::string hold;  ///< template to put in the "ShellHolder"
  std::string strike;  ///< booster projectile template that strikes the subject's enemy
  float strikeAt = 0.3f;
  /// Animator parameters to set before the first frame: a name and a value,
  /// or a name alone (a trigger).
  std::vector<std::pair<std::string, std::string>> set;
};

bool ReadFloat(const std::string& text, float lo, float hi, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= lo && out <= hi;
}

bool Parse(const std::vector<std::string>& args, PreviewOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--walk") {
      o.walk = true;
    } else if (a == "--first-person") {
      o.firstPerson = true;
    } else if (a == "--screenshot" || a == "--yaw" || a == "--at" || a == "--knock" || a == "--play" || a == "--hold" ||
               a == "--set" || a == "--strike" || a == "--strike-at") {
      if (!hasValue) {
        error = a + " needs a value";
        return false;
      }
      const std::string& v = args[++i];
      if (a == "--screenshot") {
        o.screenshot = v;
      } else if (a == "--play") {
        o.play = v;
      } else if (a == "--hold") {
        o.hold = v;
      } else if (a == "--strike") {
        o.strike = v;
      } else if (a == "--strike-at" && !ReadFloat(v, 0.0f, 60.0f, o.strikeAt)) {
        error = "--strike-at takes seconds from 0 to 60, not \"" + v + "\"";
        return false;
      } else if (a == "--set") {
        const auto eq = v.find('=');
        o.set.emplace_back(v.substr(0, eq), eq == std::string::npos ? std::string() : v.substr(eq + 1));
      } else if (a == "--yaw" && !ReadFloat(v, -360.0f, 360.0f, o.yaw)) {
        error = "--yaw takes degrees from -360 to 360, not \"" + v + "\"";
        return false;
      } else if (a == "--at" && !ReadFloat(v, 0.0f, 60.0f, o.at)) {
        error = "--at takes seconds from 0 to 60, not \"" + v + "\"";
        return false;
      } else if (a == "--knock" && !ReadFloat(v, 0.0f, 60.0f, o.knock)) {
        error = "--knock takes seconds from 0 to 60, not \"" + v + "\"";
        return false;
      }
    } else if (!a.empty() && a[0] != '-' && o.templatePath.empty()) {
      o.templatePath = a;
    } else {
      error = "unknown preview argument \"" + a + "\"";
      return false;
    }
  }
  if (o.templatePath.empty()) error = "preview needs a template path (for example Transport/Helicopter)";
  else if (o.screenshot.empty()) error = "preview needs --screenshot FILE";
  return error.empty();
}

// The first transform named `name` under `root`, depth first.
Transform* FindDescendant(Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& child = root.GetChild(i);
    if (child.sceneObject().name() == name) return &child;
    if (Transform* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

// The box round everything the template draws with a mesh.
Bounds MeshBounds(SceneObject& root) {
  Bounds box;
  bool any = false;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->mesh()) continue;
    if (any) box.Encapsulate(r->worldBounds());
    else box = r->worldBounds();
    any = true;
  }
  if (!any) box = Bounds{root.transform().position(), Vec3(1.0f)};
  return box;
}

// Puts the camera in front of the box (looking along +Z, down by kPitch),
// just far enough back for every corner to be in view, with a margin.
void Frame(Transform& camera, const Bounds& box) {
  const Quat rotation = QuatFromEuler(Vec3(kPitch, 0.0f, 0.0f));
  const Vec3 forward = rotation * kVec3Forward, right = rotation * kVec3Right, up = rotation * kVec3Up;
  const float tanV = std::tan(kFieldOfView * 0.5f * kDeg2Rad);
  const float tanH = tanV * static_cast<float>(kScreen.x) / static_cast<float>(kScreen.y);
  float distance = 1.0f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = box.center + box.extents * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    const Vec3 d = corner - box.center;
    const float depth = glm::dot(d, forward);
    distance = std::max({distance, std::abs(glm::dot(d, right)) / tanH - depth, std::abs(glm::dot(d, up)) / tanV - depth});
  }
  camera.SetPositionAndRotation(box.center - forward * (distance * 1.06f), rotation);
}

// The template to picture, the game's components registered first; empty,
// with "cannot DOING ..." on the error stream, when it does not load.
std::optional<AssetRef<Template>> LoadSubject(const std::string& path, const char* doing) {
  RegisterGameComponents();
  auto loaded = Resources::TryLoad<Template>(path);
  if (!loaded) {
    std::fprintf(stderr, "knifeline: cannot %s \"%s\": %s\n", doing, path.c_str(), loaded.error().Message().c_str());
    return std::nullopt;
  }
  return *loaded;
}

// The set-up every picture shares: a manual clock, off-screen GL of `size`
// pixels, the game scene's sun and a camera (the game's field of view, the
// default sky). Empty, with the reason logged, when GL cannot draw here.
struct Studio {
  std::shared_ptr<ManualClock> clock;
  Camera* camera = nullptr;
};

std::optional<Studio> OpenStudio(IVec2 size) {
  Studio studio;
  studio.clock = std::make_shared<ManualClock>();
  Time::SetClock(studio.clock);
  std::string error;
  if (!Renderer::UseOffscreenGL(size, &error)) {
    log::Error("Cannot draw off-screen: {}", error);
    return std::nullopt;
  }
  Scene& scene = SceneManager::ActiveScene();
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({48.0f, -35.0f, 0.0f});
  sun.AddComponent<Light>();
  SceneObject& cameraObject = scene.CreateObject("PreviewCamera");
  cameraObject.SetTag("MainCamera");
  studio.camera = &cameraObject.AddComponent<Camera>();
  studio.camera->fieldOfView = kFieldOfView;
  studio.camera->farClipPlane = 600.0f;
  return studio;
}

// Frames at 60 a second up to `at` seconds (at least one), `beforeFrame`
// running before each.
void RunFramesUntil(ManualClock& clock, float at, const std::function<void()>& beforeFrame) {
  const float dt = 1.0f / 60.0f;
  do {
    if (beforeFrame) beforeFrame();
    clock.Advance(dt);
    FrameLoop::RunFrame(dt);
  } while (Time::unscaledTime() < at - 1e-6);
}

bool WritePicture(const ImageData& image, const std::string& file) {
  if (!WritePng(image, file)) {
    log::Error("Cannot write the screenshot \"{}\"", file);
    return false;
  }
  log::Info("Screenshot written to \"{}\"", file);
  return true;
}

// A stage that runs, so that what moves only during a run moves: a game
// controller over the in-memory store. Destroy it before the process ends,
// so it saves nothing.
SceneObject& RunStage(Scene& scene) {
  SceneObject& controller = scene.CreateObject("User");
  User& user = controller.AddComponent<User>();
  user.gameIsRunning = true;
  // The game's tuning: what the booster effects read (their templates, forces).
  if (auto loaded = Resources::Load<HyperCasual::Core::Settings>("Settings/GameSettings")) user.settings = *loaded;
  return controller;
}

// Every ragdoll of the subject loses its lift, its rotation locks and its
// walk, and its upper body is pushed back: a knock-down, as a hit gives it.
void KnockDown(SceneObject& subject) {
  for (ProceduralRagdoll* balance : subject.GetComponentsInChildren<ProceduralRagdoll>()) {
    balance->balance = false;
    for (Rigidbody* part : balance->GetComponentsInChildren<Rigidbody>()) {
      part->SetConstraints(kConstraintsNone);
      part->SetDrag(0.2f);
    }
    if (balance->partsForBalance.size() > 1)
      if (Rigidbody* chest = balance->partsForBalance[1].rg.Get())
        chest->AddForce(-subject.transform().forward() * 3.0f, ForceMode::VelocityChange);
  }
  for (RagdollMovement* move : subject.GetComponentsInChildren<RagdollMovement>()) move->SetMovementState(false);
}

// A booster projectile strikes the enemy's chest from in front of it, as a
// shot from the Fighter would.
void Strike(SceneObject& subject, const AssetRef<Template>& projectile) {
  Enemy* enemy = subject.GetComponentInChildren<Enemy>();
  if (!enemy) return;
  Rigidbody* chest = enemy->rgSegments.size() > 1 ? enemy->rgSegments[1].Get() : enemy->pelvis.Get();
  if (!chest) return;
  const Vec3 at = chest->position() + enemy->transform().forward() * 0.4f;
  if (SceneObject* shot = Instantiate(projectile, at, QuatIdentity()))
    if (IShell* shell = shot->GetComponent<IShell>()) shell->Hit(chest->sceneObject());
}

}  // namespace

int RunPreview(const std::vector<std::string>& args) {
  PreviewOptions options;
  std::string error;
  if (!Parse(args, options, error)) {
    std::fprintf(stderr, "knifeline: %s (see --help)\n", error.c_str());
    return 2;
  }
  auto loaded = LoadSubject(options.templatePath, "preview");
  if (!loaded) return 2;

  auto studio = OpenStudio(kScreen);
  if (!studio) return 1;
  Scene& scene = SceneManager::ActiveScene();

  // A plain warm ground under the default sky.
  SceneObject& ground = scene.CreateObject("Ground");
  auto& groundRenderer = ground.AddComponent<MeshRenderer>();
  groundRenderer.SetMesh(Primitives::Plane(Vec2(400.0f), 1));
  auto groundMaterial = std::make_shared<Material>("Standard");
  groundMaterial->SetColor(Color(0.83f, 0.76f, 0.62f, 1.0f));
  groundMaterial->SetFloat("_Glossiness", 0.05f);
  groundRenderer.SetSharedMaterial(groundMaterial);
  // Solid under the plane, on the floor layer: bodies stand on it.
  ground.SetLayer(layers::kFloor);
  auto& groundCollider = ground.AddComponent<BoxCollider>();
  groundCollider.SetSize({400.0f, 1.0f, 400.0f});
  groundCollider.SetCenter({0.0f, -0.5f, 0.0f});
  SceneObject* stage = options.walk || !options.strike.empty() ? &RunStage(scene) : nullptr;

  SceneObject& cameraObject = studio->camera->sceneObject();
  SceneObject* subject = nullptr;
  if (options.firstPerson) {
    // As the player sees the hands: under the camera, at their place.
    cameraObject.transform().SetPositionAndRotation({0.0f, kEyeHeight, 0.0f},
                                                    QuatFromEuler(Vec3(kFirstPersonPitch, options.yaw, 0.0f)));
    subject = Instantiate(*loaded, &cameraObject.transform());
    if (subject) subject->transform().SetLocalPosition(kHandsPlace);
  } else {
    subject = Instantiate(*loaded, kVec3Zero, QuatFromEuler(Vec3(0.0f, options.yaw, 0.0f)));
  }
  if (!subject) {
    std::fprintf(stderr, "knifeline: cannot preview \"%s\": it does not clone\n", options.templatePath.c_str());
    return 2;
  }
  if (!options.firstPerson) {
    Bounds framed = MeshBounds(*subject);
    // Room for a body that falls over, whichever way.
    if (options.knock >= 0.0f) framed.extents += Vec3(framed.extents.y, 0.0f, framed.extents.y);
    Frame(cameraObject.transform(), framed);
  }
  if (options.walk)
    for (RagdollMovement* move : subject->GetComponentsInChildren<RagdollMovement>()) move->SetMovementState(true);
  if (!options.hold.empty()) {
    Transform* holder = FindDescendant(subject->transform(), "ShellHolder");
    auto held = Resources::TryLoad<Template>(options.hold);
    if (!holder || !held) {
      std::fprintf(stderr, "knifeline: cannot preview \"%s\" holding \"%s\": %s\n", options.templatePath.c_str(),
                   options.hold.c_str(), held ? "it has no \"ShellHolder\"" : held.error().Message().c_str());
      return 2;
    }
    if (SceneObject* h = Instantiate(*held, holder)) {
      h->transform().SetLocalPosition(kVec3Zero);
      h->transform().SetLocalRotation(QuatIdentity());
    }
  }
  if (!options.play.empty()) {
    Animator* animator = subject->GetComponentInChildren<Animator>();
    if (!animator || !animator->runtimeAnimatorController ||
        animator->runtimeAnimatorController->FindState(options.play) < 0) {
      std::fprintf(stderr, "knifeline: cannot preview \"%s\": %s \"%s\"\n", options.templatePath.c_str(),
                   animator && animator->runtimeAnimatorController ? "its animator has no state" : "it has no animator to play",
                   options.play.c_str());
      return 2;
    }
    animator->Play(options.play);
  }
  if (!options.set.empty()) {
    Animator* animator = subject->GetComponentInChildren<Animator>();
    const AnimatorController* controller = animator ? animator->runtimeAnimatorController.get() : nullptr;
    for (const auto& [name, value] : options.set) {
      const AnimatorController::Parameter* p = nullptr;
      if (controller)
        for (const auto& q : controller->parameters)
          if (q.name == name) p = &q;
      float number = 0.0f;
      const bool trigger = p && p->type == AnimatorController::ParameterType::Trigger;
      if (!p || trigger != value.empty() || (!trigger && !ReadFloat(value, -1e6f, 1e6f, number))) {
        std::fprintf(stderr, "knifeline: cannot preview \"%s\": --set \"%s\" names no %s\n", options.templatePath.c_str(),
                     name.c_str(), p ? (trigger ? "value for a trigger (give the name alone)" : "number (NAME=VALUE)")
                       : "parameter of its animator");
        return 2;
      }
      if (trigger) animator->SetTrigger(name);
      else animator->SetFloat(name, number);
    }
  }

  AssetRef<Template> projectile;
  if (!options.strike.empty()) {
    auto made = Resources::TryLoad<Template>(options.strike);
    if (!made || !subject->GetComponentInChildren<Enemy>()) {
      std::fprintf(stderr, "knifeline: cannot preview \"%s\" struck by \"%s\": %s\n", options.templatePath.c_str(),
                   options.strike.c_str(), made ? "it has no enemy" : made.error().Message().c_str());
      return 2;
    }
    projectile = *made;
  }
  bool knocked = false;
  bool struck = false;
  RunFramesUntil(*studio->clock, options.at, [&] {
    if (!knocked && options.knock >= 0.0f && Time::unscaledTime() >= options.knock - 1e-6) {
      KnockDown(*subject);
      knocked = true;
    }
    if (!struck && projectile && Time::unscaledTime() >= options.strikeAt - 1e-6) {
      Strike(*subject, projectile);
      struck = true;
    }
  });
  if (stage) DestroyNow(stage);
  return WritePicture(Renderer::CaptureFrame(), options.screenshot) ? 0 : 1;
}

namespace {

// The icon's pose: the tip towards the upper right, the flat of the blade
// turned to the viewer and rolled a little so its thickness shows (a 3/4
// look), the tip leaning slightly away.
const Vec3 kIconTip = glm::normalize(Vec3(0.74f, 0.62f, 0.26f));
const Vec3 kIconFlat = glm::normalize(Vec3(-0.30f, 0.34f, -1.0f));
constexpr float kIconMargin = 0.07f;  ///< of the picture, on each side
constexpr int kIconSupersample = 4;   ///< drawn this many times larger, then averaged down: smooth edges
// The locked look: the same shape in a dark slate, a little see-through.
constexpr std::array<std::uint8_t, 3> kSilhouetteColour{38, 44, 58};
constexpr float kSilhouetteAlpha = 0.85f;

struct IconOptions {
  std::string templatePath;
  std::string out;
  int size = 256;
  bool silhouette = false;
};

bool ParseIcon(const std::vector<std::string>& args, IconOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--silhouette") {
      o.silhouette = true;
    } else if (a == "--out" || a == "--size") {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      const std::string& v = args[++i];
      float size = 0.0f;
      if (a == "--out") {
        o.out = v;
      } else if (!ReadFloat(v, 16.0f, 1024.0f, size) || size != std::floor(size)) {
        error = "--size takes whole pixels from 16 to 1024, not \"" + v + "\"";
        return false;
      } else {
        o.size = static_cast<int>(size);
      }
    } else if (!a.empty() && a[0] != '-' && o.templatePath.empty()) {
      o.templatePath = a;
    } else {
      error = "unknown icon argument \"" + a + "\"";
      return false;
    }
  }
  if (o.templatePath.empty()) error = "icon needs a template path (for example Knives/Skins/axe)";
  else if (o.out.empty()) error = "icon needs --out FILE";
  return error.empty();
}

// Points the orthographic camera along +Z at everything the subject draws,
// the picture's height and width fitted to the drawn vertices with a margin.
void FrameTightly(Camera& camera, SceneObject& subject) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (MeshRenderer* r : subject.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->mesh()) continue;
    for (const Vec3& v : r->mesh()->vertices) {
      const Vec3 w = r->transform().TransformPoint(v);
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  if (lo.x > hi.x) lo = hi = subject.transform().position();
  const Vec3 centre = (lo + hi) * 0.5f;
  const float halfHeight = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f;  // a square picture
  camera.orthographic = true;
  camera.orthographicSize = std::max(halfHeight, 0.01f) / (1.0f - 2.0f * kIconMargin);
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = (hi.z - lo.z) + 4.0f;
  camera.transform().SetPositionAndRotation({centre.x, centre.y, lo.z - 2.0f}, QuatIdentity());
}

}  // namespace

int RunIcon(const std::vector<std::string>& args) {
  IconOptions options;
  std::string error;
  if (!ParseIcon(args, options, error)) {
    std::fprintf(stderr, "knifeline: %s (see --help)\n", error.c_str());
    return 2;
  }
  auto loaded = LoadSubject(options.templatePath, "draw an icon of");
  if (!loaded) return 2;
  auto studio = OpenStudio(IVec2(options.size * kIconSupersample));
  if (!studio) return 1;
  // On nothing: a transparent clear, no sky and no fog to tint the edges.
  studio->camera->clearFlags = Camera::ClearFlags::SolidColor;
  studio->camera->backgroundColor = Color(0.0f);
  RenderSettings::fog = false;
  SceneObject* subject = Instantiate(*loaded, kVec3Zero, LookRotation(kIconTip, kIconFlat));
  if (!subject) {
    std::fprintf(stderr, "knifeline: cannot draw an icon of \"%s\": it does not clone\n", options.templatePath.c_str());
    return 2;
  }
  FrameTightly(*studio->camera, *subject);
  RunFramesUntil(*studio->clock, 0.0f, nullptr);
  ImageData picture = Downsample(Renderer::CaptureFrame(CaptureAlpha::Straight), kIconSupersample);
  if (options.silhouette) picture = Silhouette(picture, kSilhouetteColour, kSilhouetteAlpha);
  return WritePicture(picture, options.out) ? 0 : 1;
}

}  // namespace knifeline
