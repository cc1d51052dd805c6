/*
 * Builds a small island scene in one call. BuildRenderDemo() first writes the global render
 * settings, then adds the camera, the light and the props, mostly through Place(), which makes an
 * object and gives it a mesh and a material. Repeated props share one mesh and one material, so
 * changing a shared material changes all of them. After building, DemoOrbit moves the orb every
 * frame, and the trail on the same object follows it.
 */
#include "platform/render/demo_scene.h"

#include <cmath>

#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Moves its object round a circle (radius metres, speed degrees per second).
class DemoOrbit final : public Component {
 public:
  Vec3 centre{0.0f};
  float radius = 2.0f;
  float speed = 150.0f;
  float bob = 0.4f;

 protected:
  void OnUpdate() override {
    // Scaling by frame time keeps the speed independent of the frame rate: 150 degrees per second
    // make a full turn in 2.4 seconds.
    angle_ += speed * Time::deltaTime();
    const float a = angle_ * kDeg2Rad;
    // The doubled angle makes the height rise and fall twice per turn: +0.4 at 45 degrees, -0.4 at
    // 135. The position is overwritten each frame, so moving the object by hand has no lasting
    // effect; change centre instead.
    transform().SetPosition(centre + Vec3(std::sin(a) * radius, std::sin(a * 2.0f) * bob, std::cos(a) * radius));
  }

 private:
  float angle_ = 0.0f;
};

// Runs a material float back and forth between 0 and `peak` over `period` s.
class DemoPulse final : public Component {
 public:
  const char* property = "_Amount";
  float peak = 2.0f;
  float period = 3.0f;
  float phase = 0.0f;

 protected:
  void OnUpdate() override {
    auto* r = GetComponent<MeshRenderer>();
    if (!r) return;
    const float t = static_cast<float>(Time::time()) / period + phase;
    r->material().SetFloat(property, PingPong(t * 2.0f, 1.0f) * peak);
  }
};

// Each call makes a new material. Keep the returned pointer and pass it on to let several objects
// share it.
std::shared_ptr<Material> Lit(const Color& c, float gloss = 0.25f) {
  auto m = std::make_shared<Material>("Standard");
  m->SetColor("_Color", c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// Position, rotation and scale are relative to the parent, or to the world when there is none. The
// renderer is returned so that the caller can adjust it or reach its object to add components.
MeshRenderer& Place(Scene& scene, const char* name, std::shared_ptr<const Mesh> mesh,
                    std::shared_ptr<const Material> material, const Vec3& position,
                    const Vec3& euler = Vec3(0.0f), const Vec3& scale = Vec3(1.0f), Transform* parent = nullptr) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalRotation(QuatFromEuler(euler));
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<MeshRenderer>();
  // Moves only this function's own copy of the pointer; a caller that passed a named mesh still
  // holds it for the next call.
  r.SetMesh(std::move(mesh));
  r.SetSharedMaterial(std::move(material));
  return r;
}

// A simple figure: capsule body and a sphere head, one material.
void Figure(Scene& scene, const char* name, const Vec3& at, std::shared_ptr<const Material> material, float yaw) {
  // Made on the first call and shared by every figure after that; the static pointers keep both
  // meshes alive until the program ends.
  static const auto body = Primitives::Capsule(0.32f, 1.3f, 16, 6);
  static const auto head = Primitives::Sphere(0.26f, 16, 10);
  SceneObject& root = scene.CreateObject(name);
  root.transform().SetPosition(at);
  root.transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
  // The body's centre is half its 1.3 height above the root. The head reaches down to 1.55 - 0.26
  // = 1.29, so it meets the body. Both hang from the root, which carries the place and yaw.
  Place(scene, "Body", body, material, Vec3(0.0f, 0.65f, 0.0f), Vec3(0.0f), Vec3(1.0f), &root.transform());
  Place(scene, "Head", head, material, Vec3(0.0f, 1.55f, 0.0f), Vec3(0.0f), Vec3(1.0f), &root.transform());
}

}  // namespace

void BuildRenderDemo(Scene& scene) {
  // These settings are static, not part of the scene, so they stay in force after it is gone.
  RenderSettings::fog = true;
  // Same colour as the sky's horizon below, so that distant water fades into the sky without a
  // visible edge. Change the two together.
  RenderSettings::fogColor = Color(0.80f, 0.87f, 0.93f, 1.0f);
  RenderSettings::fogDensity = 0.012f;
  auto sky = std::make_shared<Material>("Sky");
  sky->SetColor("_TopColor", Color(0.26f, 0.50f, 0.88f, 1.0f));
  sky->SetColor("_HorizonColor", Color(0.80f, 0.87f, 0.93f, 1.0f));
  RenderSettings::skybox = sky;

  // Camera: portrait, looking down onto the island.
  SceneObject& cam = scene.CreateObject("Main Camera");
  // Camera::main() looks for this tag.
  cam.SetTag("MainCamera");
  const Vec3 eye(0.0f, 4.6f, -9.5f);
  cam.transform().SetPosition(eye);
  // The direction is (0, -3.2, 14.5), a downward tilt of about 12 degrees.
  cam.transform().SetRotation(LookRotation(Vec3(0.0f, 1.4f, 5.0f) - eye));
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 58.0f;
  camera.farClipPlane = 400.0f;

  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(48.0f, -35.0f, 0.0f));
  auto& light = sun.AddComponent<Light>();
  light.color = Color(1.0f, 0.95f, 0.86f, 1.0f);
  light.intensity = 0.95f;
  light.shadowStrength = 0.7f;
  light.shadowDistance = 40.0f;

  // Ground: a rounded slab of grass on a sandy base, in water to the horizon.
  Place(scene, "Island", Primitives::RoundedBox(Vec3(12.0f, 1.0f, 16.0f), 0.45f, 3), Lit(Color(0.45f, 0.68f, 0.34f, 1.0f), 0.05f),
        Vec3(0.0f, -0.5f, 3.0f));
  // The island's top is at -0.5 + 0.5 = 0, the ground height for all props. The shore's top is at
  // -0.78 + 0.4 = -0.38, above the water at -0.55, and it sticks out 0.6 metres on each side,
  // which leaves a strip of sand.
  Place(scene, "Shore", Primitives::RoundedBox(Vec3(13.2f, 0.8f, 17.2f), 0.5f, 3), Lit(Color(0.93f, 0.84f, 0.62f, 1.0f), 0.05f),
        Vec3(0.0f, -0.78f, 3.0f));
  auto water = std::make_shared<Material>("Water");
  Place(scene, "Water", Primitives::Plane(Vec2(600.0f), 1), water, Vec3(0.0f, -0.55f, 0.0f));
  Place(scene, "Seabed", Primitives::Plane(Vec2(600.0f), 1), Lit(Color(0.20f, 0.42f, 0.50f, 1.0f), 0.0f),
        Vec3(0.0f, -2.5f, 0.0f));

  // Props: crates, barrels, trees, rocks and a ring.
  auto crate = Primitives::RoundedBox(Vec3(1.0f), 0.08f, 2);
  auto crateMat = Lit(Color(0.86f, 0.58f, 0.32f, 1.0f), 0.15f);
  Place(scene, "Crate", crate, crateMat, Vec3(-3.6f, 0.5f, 1.0f), Vec3(0, 15, 0));
  Place(scene, "Crate", crate, crateMat, Vec3(-2.5f, 0.5f, 1.3f), Vec3(0, -8, 0));
  // Stacked on the other two: x and z are the midpoints of theirs, and the centre at 1.5 puts its
  // base on their tops at 1.0.
  Place(scene, "Crate", crate, crateMat, Vec3(-3.05f, 1.5f, 1.15f), Vec3(0, 40, 0));
  auto barrel = Primitives::Cylinder(0.42f, 1.1f, 14);
  auto barrelMat = Lit(Color(0.86f, 0.25f, 0.22f, 1.0f), 0.45f);
  // Half the 1.1 height, so the barrel stands on the ground.
  Place(scene, "Barrel", barrel, barrelMat, Vec3(3.4f, 0.55f, 0.6f));
  Place(scene, "Barrel", barrel, barrelMat, Vec3(4.1f, 0.55f, 1.6f));
  auto trunk = Primitives::Cylinder(0.14f, 0.9f, 8);
  auto crown = Primitives::FlatShaded(*Primitives::Cone(0.9f, 2.0f, 9));
  auto trunkMat = Lit(Color(0.50f, 0.34f, 0.22f, 1.0f), 0.05f);
  auto crownMat = Lit(Color(0.20f, 0.55f, 0.33f, 1.0f), 0.05f);
  const Vec3 trees[] = {{-4.5f, 0, 6.5f}, {-3.2f, 0, 9.0f}, {4.4f, 0, 7.5f}, {3.0f, 0, 10.0f}, {-1.0f, 0, 10.5f}, {4.8f, 0, 4.2f}};
  for (const Vec3& t : trees) {
    // The listed points are at ground level; the offset lifts the 0.9 high trunk by half its
    // height.
    Place(scene, "Trunk", trunk, trunkMat, t + Vec3(0, 0.45f, 0));
    // The yaw comes from the tree's own x, which varies the crowns without random numbers: x =
    // -4.5 gives -90 degrees, x = 3 gives 60.
    Place(scene, "Crown", crown, crownMat, t + Vec3(0, 1.8f, 0), Vec3(0, t.x * 20.0f, 0));
  }
  auto rock = Primitives::FlatShaded(*Primitives::Sphere(0.5f, 7, 5));
  auto rockMat = Lit(Color(0.62f, 0.63f, 0.66f, 1.0f), 0.1f);
  // Scaled to a half height of 0.35 around y = 0.15, so the rock's lower part is sunk in the
  // ground. The uneven scales let one mesh pass for different rocks.
  Place(scene, "Rock", rock, rockMat, Vec3(1.8f, 0.15f, -1.6f), Vec3(10, 30, 0), Vec3(1.2f, 0.7f, 1.0f));
  Place(scene, "Rock", rock, rockMat, Vec3(-1.6f, 0.1f, -2.2f), Vec3(0, 75, 5), Vec3(0.8f, 0.5f, 0.9f));
  Place(scene, "Ring", Primitives::Torus(0.7f, 0.16f, 28, 12), Lit(Color(0.98f, 0.78f, 0.22f, 1.0f), 0.8f),
        Vec3(0.0f, 1.6f, 8.0f), Vec3(90.0f, 0.0f, 0.0f));
  Place(scene, "Post", Primitives::Cylinder(0.1f, 0.9f, 8), trunkMat, Vec3(0.0f, 0.45f, 8.0f));

  // Figures in the special looks.
  auto figure = Lit(Color(0.30f, 0.52f, 0.86f, 1.0f), 0.3f);
  Figure(scene, "Figure", Vec3(-1.3f, 0.0f, 3.2f), figure, 20.0f);
  auto dead = Lit(Color(0.88f, 0.36f, 0.30f, 1.0f), 0.3f);
  dead->SetFloat("_Grayscale", 3.0f);
  Figure(scene, "Grey Figure", Vec3(1.3f, 0.0f, 3.6f), dead, -15.0f);
  auto frozen = std::make_shared<Material>("Frozen");
  frozen->SetColor("_Color", Color(0.86f, 0.36f, 0.30f, 1.0f));
  frozen->SetFloat("_DissolveAmount", 1.2f);
  Figure(scene, "Frozen Figure", Vec3(-2.4f, 0.0f, 5.6f), frozen, 0.0f);
  auto shocked = std::make_shared<Material>("Shocked");
  Figure(scene, "Shocked Figure", Vec3(0.0f, 0.0f, 5.8f), shocked, 0.0f);
  auto dust = std::make_shared<Material>("Dust");
  dust->SetColor("_Color", Color(0.30f, 0.52f, 0.86f, 1.0f));
  dust->SetFloat("_Amount", 0.8f);
  Figure(scene, "Dust Figure", Vec3(2.4f, 0.0f, 5.6f), dust, 0.0f);

  // Sparks from a small fountain.
  Place(scene, "Fountain", Primitives::Cylinder(0.5f, 0.3f, 16), rockMat, Vec3(0.0f, 0.15f, 0.6f));
  SceneObject& sparks = scene.CreateObject("Sparks");
  // Just above the fountain, whose top is at 0.15 + 0.15 = 0.30.
  sparks.transform().SetPosition(Vec3(0.0f, 0.35f, 0.6f));
  // Turns the object's forward axis from +Z to straight up, so the cone sprays upwards.
  sparks.transform().SetEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));
  auto& ps = sparks.AddComponent<ParticleSystem>();
  // With the automatic seed off, the fixed seed below makes the spray repeatable from run to run.
  ps.useAutoRandomSeed = false;
  ps.randomSeed = 7;
  ps.main.startLifetime = FloatRange(0.9f, 1.4f);
  ps.main.startSpeed = FloatRange(3.0f, 4.5f);
  ps.main.startSize = FloatRange(0.12f, 0.24f);
  ps.main.startColor = Color(1.0f, 0.85f, 0.35f, 1.0f);
  ps.main.startColor2 = Color(1.0f, 0.45f, 0.15f, 1.0f);
  ps.main.gravityModifier = 0.6f;
  // At 90 per second and a mean lifetime of 1.15 seconds, about 104 sparks from the steady stream
  // are alive at once. Raising either value raises the load in proportion.
  ps.emission.rateOverTime = 90.0f;
  ps.emission.bursts = {{0.0f, 30, 1, 0.01f}};
  ps.shape.shapeType = ParticleSystem::ShapeType::Cone;
  ps.shape.angle = 18.0f;
  ps.shape.radius = 0.15f;
  ps.colorOverLifetime.enabled = true;
  // Ends at alpha 0, so sparks fade out instead of vanishing at the end of their life.
  ps.colorOverLifetime.color = Gradient::Between(Color(1.0f), Color(1.0f, 0.4f, 0.2f, 0.0f));
  ps.sizeOverLifetime.enabled = true;
  // Shrinks each spark to 0.3 of its starting size: 0.24 ends at 0.072.
  ps.sizeOverLifetime.size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
  auto additive = std::make_shared<Material>("Particles/Additive");
  additive->SetTexture("_MainTex", Texture::SoftSpot());
  ps.SetSharedMaterial(additive);

  // A glowing orb circling the fountain, with a trail.
  auto glow = std::make_shared<Material>("Unlit");
  glow->SetColor("_Color", Color(0.55f, 0.95f, 1.0f, 1.0f));
  auto& orb = Place(scene, "Orb", Primitives::Sphere(0.18f, 12, 8), glow, Vec3(0.0f, 1.5f, 0.6f));
  // Keeps the orb out of the shadow pass; a glowing object with a shadow would look wrong.
  orb.castShadows = false;
  auto& orbit = orb.sceneObject().AddComponent<DemoOrbit>();
  // Repeats the position given to Place(): DemoOrbit's default centre is the origin, and its first
  // update would otherwise pull the orb there.
  orbit.centre = Vec3(0.0f, 1.5f, 0.6f);
  auto& trail = orb.sceneObject().AddComponent<TrailRenderer>();
  // At the orbit's default speed, 0.6 seconds cover 90 degrees, so the trail is a quarter circle
  // about 3.1 metres long. It shortens or lengthens with the orbit's speed and radius.
  trail.time = 0.6f;
  trail.startWidth = 0.3f;
  trail.endWidth = 0.0f;
  trail.minVertexDistance = 0.05f;
  trail.colorGradient = Gradient::Between(Color(0.6f, 1.0f, 1.0f, 0.9f), Color(0.2f, 0.5f, 1.0f, 0.0f));
  // Separate from the sparks' material although the shader is the same, because the texture
  // differs and setting it on a shared one would change the sparks.
  auto trailMat = std::make_shared<Material>("Particles/Additive");
  trailMat->SetTexture("_MainTex", Texture::White());
  trail.SetSharedMaterial(trailMat);
}

}  // namespace platform
