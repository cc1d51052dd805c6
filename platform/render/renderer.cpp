/*
 * Turns the enabled renderers, the active light and the cameras into one FrameData and passes it
 * to the current backend. RenderFrame calls BuildFrame, which syncs the cull cache, builds the
 * shadow pass and then a view per camera, and takes over the interface triangles queued since the
 * last frame; the backend then draws the result. The state lives in one State object reached
 * through S(), whose vectors are reused between frames. Passes append to arrays shared by the
 * whole frame, and a DrawItem marks its own range there with first and count.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/render/culling.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_backend.h"
#include "platform/render/gl_context.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/window.h"
#ifdef KNIFELINE_RENDER_ASSETS
#include "platform/render/render_assets.h"
#endif
#include "platform/scene/scene_object.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace platform {

#ifdef KNIFELINE_RENDER_ASSETS
// Keeps the resource-store registrations linked into every program that renders.
namespace {
[[maybe_unused]] const bool kAssetsJoined = RegisterRenderComponents();
}  // namespace
#endif

namespace {

using SteadyClock = std::chrono::steady_clock;

// A particle system or trail seen by a camera: drawn one draw per material.
struct DynamicCandidate {
  std::uint64_t materialId;
  // Squared distance from the eye to the centre of the bounds, which sorts the same way as the
  // real distance.
  float distance;
  RenderComponent* renderer;
  const Material* material;
};

// The backend starts as Null, so frames can run before a Use call picks another. logical is the
// screen in window units while the backend reports drawable pixels; BuildView scales from one to
// the other.
struct State {
  std::unique_ptr<RenderBackend> backend = MakeNullBackend({540, 960});
  IVec2 logical{540, 960};
  FrameData frame;
  RenderStats stats;
  bool installed = false;
  bool enabled = true;
  // Interface triangles wait here from submission until BuildFrame swaps them into the frame.
  std::vector<InterfaceVertex> pendingVertices;
  std::vector<DrawItem> pendingItems;
  // Culling and draw order, kept between frames: view 0 is the shadow
  // pass, view i + 1 camera i in drawing order.
  CullCache culling;
  std::vector<DynamicCandidate> dynamics;
  std::vector<Mat4> skinScratch;
  std::vector<Camera*> cameras;
};

// Built on the first call, so it is ready even when another file's static initialisation reaches
// the renderer first.
State& S() {
  static State state;
  return state;
}

// Static, because the frame keeps a pointer to it after this call returns.
const Material& DefaultSky() {
  static const Material sky = [] {
    Material m("Sky");
    m.name = "Default-Sky";
    return m;
  }();
  return sky;
}


// Without a light the direction is just a valid unit vector: the light colour and the shadow
// strength are both zero then.
void FillLighting(FrameLighting& l, const Light* light) {
  l.lightDirection = light ? glm::normalize(light->transform().forward()) : glm::normalize(Vec3(0.3f, -1.0f, 0.4f));
  l.lightColor = light ? light->color * light->intensity : Color(0.0f);
  const float k = RenderSettings::ambientIntensity;
  l.ambientSky = RenderSettings::ambientSkyColor * k;
  l.ambientEquator = RenderSettings::ambientEquatorColor * k;
  l.ambientGround = RenderSettings::ambientGroundColor * k;
  l.fogColor = RenderSettings::fogColor;
  // Density 0 switches fog off without a separate flag: exp(-0·d) is 1, so a surface keeps all of
  // its own colour. Negative densities are raised to 0, as they would push that factor above 1.
  l.fogDensity = RenderSettings::fog ? std::max(0.0f, RenderSettings::fogDensity) : 0.0f;
  l.shadowStrength = light && light->shadows != Light::Shadows::None ? Clamp01(light->shadowStrength) : 0.0f;
  l.shadowBias = light ? light->shadowBias : 0.05f;
  l.shadowNormalBias = light ? light->shadowNormalBias : 0.4f;
  l.softShadows = !light || light->shadows == Light::Shadows::Soft;
  l.time = static_cast<float>(Time::time());
}

// Groups sorted draws with the same material, mesh and submesh into
// instanced items; skinned meshes draw one by one.
void EmitMeshItems(FrameData& f, std::vector<DrawItem>& out, const std::vector<MeshDraw>& list, bool merge) {
  auto& s = S();
  const std::size_t end = list.size();
  // Only neighbours are joined, so the grouping relies on the list's order: one mesh drawn with
  // materials A, A, B, A gives three items with counts 2, 1 and 1.
  for (std::size_t i = 0; i < end;) {
    const MeshDraw& c = list[i];
    RenderComponent* r = s.culling.record(c.slot).renderer;
    if (r->kind() == RenderComponent::Kind::SkinnedMesh) {
      auto* skinned = static_cast<SkinnedMeshRenderer*>(r);
      skinned->ComputeSkinMatrices(s.skinScratch);
      DrawItem item;
      item.source = DrawItem::Source::SkinnedMesh;
      item.mesh = skinned->sharedMesh();
      item.subMesh = c.subMesh;
      item.material = c.material;
      // For a skinned item first and count index skinMatrices, not instances. A rig with more than
      // kMaxBones matrices is cut to that many, and the insert below copies the same number so the
      // range stays exact.
      item.first = static_cast<std::uint32_t>(f.skinMatrices.size());
      item.count = static_cast<std::uint32_t>(std::min<std::size_t>(s.skinScratch.size(), SkinnedMeshRenderer::kMaxBones));
      item.receiveShadows = r->receiveShadows;
      f.skinMatrices.insert(f.skinMatrices.end(), s.skinScratch.begin(), s.skinScratch.begin() + item.count);
      out.push_back(item);
      ++i;
      continue;
    }
    DrawItem item;
    item.source = DrawItem::Source::Mesh;
    item.mesh = static_cast<MeshRenderer*>(r)->mesh();
    item.subMesh = c.subMesh;
    item.material = c.material;
    item.receiveShadows = r->receiveShadows;
    item.first = static_cast<std::uint32_t>(f.instances.size());
    std::size_t j = i;
    for (; j < end; ++j) {
      const MeshDraw& d = list[j];
      const CullRecord& rec = s.culling.record(d.slot);
      RenderComponent* rj = rec.renderer;
      // The j > i test lets the first draw in unchecked, so an item has at least one instance and
      // the outer loop moves on. With merge false the run ends right after it, which gives every
      // mesh an item of its own.
      if (j > i && (!merge || d.materialId != c.materialId || d.meshId != c.meshId || d.subMesh != c.subMesh ||
                    rj->kind() != RenderComponent::Kind::Mesh || rj->receiveShadows != r->receiveShadows))
        break;
      f.instances.push_back(rec.transform->localToWorldMatrix());
    }
    item.count = static_cast<std::uint32_t>(j - i);
    out.push_back(item);
    i = j;
  }
}

void BuildShadowPass(FrameData& f, const Light& light, const Camera& camera) {
  auto& s = S();
  const float distance = std::min(light.shadowDistance, camera.farClipPlane);
  // Shadows reach no further than the camera's far plane. If that range ends at or before the near
  // plane there is no volume to fit, and the shadow pass is not enabled.
  if (distance <= camera.nearClipPlane) return;
  // A sphere round the part of the view that gets shadows.
  Mat4 projection = glm::perspectiveLH_NO(glm::radians(Clamp(camera.fieldOfView, 1.0f, 179.0f)), camera.aspect(),
                                          camera.nearClipPlane, distance);
  if (camera.orthographic) {
    const float h = camera.orthographicSize, w = h * camera.aspect();
    projection = glm::orthoLH_NO(-w, w, -h, h, camera.nearClipPlane, distance);
  }
  const Mat4 inverse = glm::inverse(projection * camera.worldToCameraMatrix());
  Vec3 corners[8];
  Vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the signs of x, y and z: i = 5 gives (1, -1, 1). Depth runs
    // from -1 to 1 because both projections above are the NO variants. The division by w below
    // undoes the perspective.
    Vec4 p = inverse * Vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
    corners[i] = Vec3(p) / p.w;
    centre += corners[i] / 8.0f;
  }
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // Whole units keep the radius, and with it the texel size, steady against small rounding
  // differences in the corners: 41.2 and 41.3 both give 42.
  radius = std::ceil(radius);

  const Vec3 dir = f.lighting.lightDirection;
  // A light within about 8 degrees of vertical is nearly parallel to the up axis, which would
  // leave the sideways direction undefined, so the forward axis takes its place.
  const Mat4 lightRotation = glm::inverse(glm::mat4_cast(LookRotation(dir, std::abs(dir.y) > 0.99f ? kVec3Forward : kVec3Up)));
  // Snap the centre to whole texels so the shadows do not shimmer as the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(f.shadow.mapSize);
  Vec3 lc = Vec3(lightRotation * Vec4(centre, 1.0f));
  // With radius 50 and a map of 2000 texels a texel is 0.05 units, and a centre at x = 1.234 snaps
  // to 1.2.
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  constexpr float kBehind = 60.0f;  // casters this far towards the light still cast
  // Moves the centre to depth radius + kBehind. With radius 50 the centre lies at 110 and the
  // sphere spans 60 to 160, the end of the range; the first 60 units are left for casters between
  // the light and the sphere.
  const Mat4 view = glm::translate(Mat4(1.0f), Vec3(-lc.x, -lc.y, -(lc.z - radius - kBehind))) * lightRotation;
  const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kBehind);
  f.shadow.enabled = true;
  f.shadow.viewProjection = proj * view;
  f.shadow.texelWorldSize = texel;
  f.shadow.depthRange = 2.0f * radius + kBehind;

  // All layer bits are set, so the camera's culling mask does not decide what casts a shadow.
  s.culling.UpdateView(0, 0, CullCache::Pass::Shadow, f.shadow.viewProjection, Vec3(0.0f), ~0u);
  EmitMeshItems(f, f.shadow.casters, s.culling.opaque(0), true);
}

// Appends items in drawing order: opaque meshes, sky, blended meshes, then particles and trails.
// The cull cache must be synced and f.size set before this runs.
void BuildView(FrameData& f, Camera& camera, std::size_t index, RenderStats& stats) {
  auto& s = S();
  // The reference holds only until another view is added to f.views, so nothing in this function
  // may add one.
  ViewPass& view = f.views.emplace_back();
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.cameraPosition = camera.transform().position();
  // Logical rect to drawable pixels.
  const Vec4 r = camera.pixelRect();
  // A 540x960 screen on 1080x1920 pixels gives a scale of (2, 2), so a rect 540 units wide becomes
  // 1080 pixels. The lower limit of 1 avoids dividing by zero when the screen size is zero.
  const Vec2 scale = Vec2(f.size) / glm::max(Vec2(s.logical), Vec2(1.0f));
  view.viewportOrigin = IVec2(glm::round(Vec2(r.x, r.y) * scale));
  view.viewportSize = IVec2(glm::round(Vec2(r.z, r.w) * scale));
  view.clearColor = camera.clearFlags == Camera::ClearFlags::Skybox || camera.clearFlags == Camera::ClearFlags::SolidColor;
  view.clearDepth = camera.clearFlags != Camera::ClearFlags::Nothing;
  view.backgroundColor = camera.clearFlags == Camera::ClearFlags::Skybox ? RenderSettings::fogColor : camera.backgroundColor;

  const Mat4 viewProjection = view.projection * view.view;
  const Frustum frustum = Frustum::FromMatrix(viewProjection);
  const Vec3 eye = view.cameraPosition;
  CullCache& culling = s.culling;
  culling.UpdateView(index + 1, camera.Serial(), CullCache::Pass::Camera, viewProjection, eye, camera.cullingMask.value);
  stats.culledRenderers += culling.culledCount(index + 1);
  stats.visibleRenderers += culling.visibleCount(index + 1);

  // Particles and trails change every frame: culled afresh.
  s.dynamics.clear();
  for (std::uint32_t i : culling.dynamicSlots()) {
    const CullRecord& e = culling.record(i);
    if (!camera.cullingMask.Contains(e.layer)) continue;
    if (!frustum.Intersects(e.bounds)) {
      ++stats.culledRenderers;
      continue;
    }
    ++stats.visibleRenderers;
    // Set before the checks for empty systems, so a particle system in view without particles
    // still reads as visible but adds no draw. A trail with fewer than two positions is treated
    // the same way.
    e.renderer->SetVisible(true);
    if (e.kind == RenderComponent::Kind::Particles && static_cast<ParticleSystem*>(e.renderer)->particleCount() == 0) continue;
    if (e.kind == RenderComponent::Kind::Trail && static_cast<TrailRenderer*>(e.renderer)->positionCount() < 2) continue;
    const Material& m = e.renderer->DrawMaterial(0);
    const Vec3 d = e.bounds.center - eye;
    s.dynamics.push_back({m.id(), glm::dot(d, d), e.renderer, &m});
  }

  const std::vector<MeshDraw>& opaque = culling.opaque(index + 1);
  stats.instances += static_cast<int>(opaque.size());
  EmitMeshItems(f, view.items, opaque, true);

  if (camera.clearFlags == Camera::ClearFlags::Skybox) {
    DrawItem sky;
    sky.source = DrawItem::Source::Sky;
    sky.material = f.sky;
    view.items.push_back(sky);
  }

  const std::vector<MeshDraw>& blended = culling.blended(index + 1);
  // Comes after the opaque meshes and the sky, because blending needs the colours behind it to be
  // there already.
  EmitMeshItems(f, view.items, blended, false);
  stats.instances += static_cast<int>(blended.size());

  // Particles and trails: one draw per material, farthest systems first.
  std::vector<DynamicCandidate>& dynamics = s.dynamics;
  // Material is compared first so that equal ids end up side by side and the loop below can join
  // them. Far-to-near order therefore holds only within one material.
  std::sort(dynamics.begin(), dynamics.end(), [](const DynamicCandidate& a, const DynamicCandidate& b) {
    if (a.materialId != b.materialId) return a.materialId < b.materialId;
    return a.distance > b.distance;
  });
  const Mat4 cameraWorld = glm::inverse(view.view);
  // The first two columns of the camera's world matrix are its right and up axes in world space.
  const Vec3 right = glm::normalize(Vec3(cameraWorld[0])), up = glm::normalize(Vec3(cameraWorld[1]));
  for (std::size_t i = 0; i < dynamics.size();) {
    DrawItem item;
    item.source = DrawItem::Source::Dynamic;
    item.material = dynamics[i].material;
    // first is taken before the group appends its indices and count after it: if the array grows
    // from 300 to 420, the item gets first 300 and count 120. A group that appends nothing gets no
    // item.
    item.first = static_cast<std::uint32_t>(f.dynamicIndices.size());
    std::size_t j = i;
    for (; j < dynamics.size() && dynamics[j].materialId == dynamics[i].materialId; ++j) {
      RenderComponent* r = dynamics[j].renderer;
      if (r->kind() == RenderComponent::Kind::Particles) {
        auto* ps = static_cast<ParticleSystem*>(r);
        stats.particles += ps->particleCount();
        ps->BuildGeometry(right, up, f.dynamicVertices, f.dynamicIndices);
      } else {
        static_cast<TrailRenderer*>(r)->BuildGeometry(eye, f.dynamicVertices, f.dynamicIndices);
      }
    }
    item.count = static_cast<std::uint32_t>(f.dynamicIndices.size()) - item.first;
    if (item.count > 0) view.items.push_back(item);
    i = j;
  }
}

void BuildFrame() {
  auto& s = S();
  FrameData& f = s.frame;
  f.Clear();
  f.size = s.backend->drawableSize();
  RenderStats stats;

  Light* light = Light::Active();
  FillLighting(f.lighting, light);
  f.sky = RenderSettings::skybox ? RenderSettings::skybox.get() : &DefaultSky();

  s.culling.Sync();
  // Cleared once before the camera loop, since a view only sets the flag and a later camera must
  // not undo what an earlier one saw.
  for (std::uint32_t i : s.culling.dynamicSlots()) s.culling.record(i).renderer->SetVisible(false);

  std::vector<Camera*>& cameras = s.cameras;
  Camera::AllCameras(cameras);
  stats.cameras = static_cast<int>(cameras.size());
  Camera* mainCamera = Camera::main();
  // The frame has one shadow map, fitted to the main camera's view, so none is built without a
  // main camera.
  if (light && light->shadows != Light::Shadows::None && light->intensity > 0.0f && mainCamera)
    BuildShadowPass(f, *light, *mainCamera);
  for (std::size_t i = 0; i < cameras.size(); ++i) BuildView(f, *cameras[i], i, stats);
  // Counts the shadow view as well: two cameras need views 0 to 2.
  s.culling.KeepViews(cameras.size() + 1);

  // Swapping hands the triangles over without copying and takes the frame's old buffers back for
  // the next round; the clears then make sure those start empty.
  f.interfaceVertices.swap(s.pendingVertices);
  f.interfaceItems.swap(s.pendingItems);
  s.pendingVertices.clear();
  s.pendingItems.clear();

  stats.shadowDrawCalls = f.shadow.enabled ? static_cast<int>(f.shadow.casters.size()) : 0;
  stats.drawCalls = f.DrawCallCount();
  // Replaces the whole record, so RenderFrame can write its timings only after this function
  // returns.
  s.stats = stats;
}

void OnReset() {
  auto& s = S();
  s.pendingVertices.clear();
  s.pendingItems.clear();
  s.stats = {};
  // The last frame still points at materials of the scene being torn down.
  s.frame.Clear();
  // Kept culling refers to renderers of the scene just torn down.
  s.culling.Clear();
  RenderSettings::Reset();
}

}  // namespace

// The flag keeps later calls from adding the hooks again, which would draw every frame twice. The
// hooks look up S() when they run, so switching the backend does not require new ones.
void Renderer::EnsureInstalled() {
  auto& s = S();
  if (s.installed) return;
  s.installed = true;
  FrameLoop::AddHook(FramePhase::Render, [] {
    if (!S().enabled) {
      // Interface triangles are for one frame: a skipped frame drops them.
      S().pendingVertices.clear();
      S().pendingItems.clear();
      return;
    }
    RenderFrame();
    Present();
  });
  FrameLoop::AddResetHook(OnReset);
}

void Renderer::UseNullBackend(IVec2 size) {
  EnsureInstalled();
  S().backend = MakeNullBackend(size);
  // Window units and pixels are the same size here.
  S().logical = size;
}

bool Renderer::UseOffscreenGL(IVec2 size, std::string* error) {
  EnsureInstalled();
  // The old backend frees its GL objects in its own context first.
  S().backend = MakeNullBackend(S().logical);
  // Collected locally because error may be null.
  std::string why;
  auto context = CreateOffscreenContext(&why);
  if (!context) {
    if (error) *error = why;
    return false;
  }
  GLBackendSetup setup;
  setup.drawableSize = size;
  setup.context = std::move(context);
  auto backend = MakeGLBackend(std::move(setup), &why);
  if (!backend) {
    if (error) *error = why;
    return false;
  }
  S().backend = std::move(backend);
  S().logical = size;
  return true;
}

bool Renderer::UseWindowGL(Window& window, std::string* error) {
  EnsureInstalled();
  S().backend = MakeNullBackend(S().logical);
  std::string why;
  // The context has to be current before MakeGLBackend runs, as the setup below carries no context
  // of its own.
  if (!window.MakeCurrent(&why)) {
    if (error) *error = why;
    return false;
  }
  GLBackendSetup setup;
  setup.drawableSize = window.drawableSize();
  // Captures the window by reference, so the window must outlive this backend.
  setup.swapBuffers = [&window] { window.SwapBuffers(); };
  auto backend = MakeGLBackend(std::move(setup), &why);
  if (!backend) {
    if (error) *error = why;
    return false;
  }
  S().backend = std::move(backend);
  S().logical = window.size();
  window.onResize.push_back([](IVec2 logical, IVec2 drawable) { Renderer::Resize(logical, drawable); });
  return true;
}

const char* Renderer::backendName() { return S().backend->name(); }
RenderBackend& Renderer::backend() { return *S().backend; }
IVec2 Renderer::screenSize() { return S().logical; }

void Renderer::Resize(IVec2 logical, IVec2 drawable) {
  S().logical = logical;
  S().backend->Resize(logical, drawable);
}

void Renderer::RenderFrame() {
  auto& s = S();
  const auto t0 = SteadyClock::now();
  BuildFrame();
  const auto t1 = SteadyClock::now();
  s.backend->Render(s.frame);
  const auto t2 = SteadyClock::now();
  // Present runs after the last time stamp, so waiting for the display is not part of either
  // figure.
  s.stats.cullAndSubmitMilliseconds = std::chrono::duration<double, std::milli>(t1 - t0).count();
  s.stats.backendMilliseconds = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

void Renderer::Present() { S().backend->Present(); }
ImageData Renderer::CaptureFrame(CaptureAlpha alpha) { return S().backend->ReadPixels(alpha); }
void Renderer::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Renderer::enabled() { return S().enabled; }
const RenderStats& Renderer::stats() { return S().stats; }
const FrameData& Renderer::lastFrame() { return S().frame; }

void Renderer::SubmitInterface(const Texture* texture, std::span<const InterfaceVertex> triangles,
                               const Material* material, std::optional<Vec4> clip) {
  // This call may move the pending vertices, so triangles must not be a span that AppendInterface
  // returned.
  const std::span<InterfaceVertex> room = AppendInterface(texture, triangles.size(), material, clip);
  std::copy(triangles.begin(), triangles.end(), room.begin());
}

std::span<InterfaceVertex> Renderer::AppendInterface(const Texture* texture, std::size_t vertexCount,
                                                     const Material* material, std::optional<Vec4> clip) {
  auto& s = S();
  // Leaves before an item is made, so no empty draw enters the list.
  if (vertexCount == 0) return {};
  DrawItem item;
  item.source = DrawItem::Source::Interface;
  item.texture = texture;
  item.material = material;
  item.clipped = clip.has_value();
  // A missing clip is stored as zeros, so two unclipped runs compare equal below.
  item.clip = clip.value_or(Vec4(0.0f));
  item.first = static_cast<std::uint32_t>(s.pendingVertices.size());
  item.count = static_cast<std::uint32_t>(vertexCount);
  // May move the storage, which makes spans from earlier calls invalid.
  s.pendingVertices.resize(s.pendingVertices.size() + vertexCount);
  const std::span<InterfaceVertex> room(s.pendingVertices.data() + item.first, vertexCount);
  // Runs with the same image, material and clip join the previous draw.
  if (!s.pendingItems.empty()) {
    DrawItem& last = s.pendingItems.back();
    // Only the last item is tried, because joining an earlier one would change what is drawn on
    // top. Two quads of 6 vertices with the same settings become one item with first 0 and count
    // 12.
    if (last.texture == texture && last.material == material && last.clipped == item.clipped &&
        last.clip == item.clip && last.first + last.count == item.first) {
      last.count += item.count;
      return room;
    }
  }
  s.pendingItems.push_back(item);
  return room;
}

void Renderer::Shutdown() {
  S().frame.Clear();
  // Leaves a Null backend rather than none, because the frame hook stays installed and may still
  // run.
  S().backend = MakeNullBackend(S().logical);
}

}  // namespace platform
