/*
 * Fits a canvas to the window and lists the elements below it. Enabling, creation and the setters
 * in this file lead to Refresh, which works on root canvases: it places and scales the root, gives
 * its rect the window's size in reference pixels, and lays the tree out when that size or the
 * subtree version has changed. The registry of enabled canvases feeds ActiveRootCanvases, and
 * through it RefreshAll. The lists of graphics, selectables and layout groups are gathered by one
 * depth-first walk and kept in tree caches.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/math/functions.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_renderer.h"

namespace platform {

void Canvas::Reflect(FieldVisitor& v) {
  Field(v, "renderMode", renderMode_);
  Field(v, "sortingOrder", sortingOrder_);
  Field(v, "planeDistance", planeDistance_);
  Field(v, "referenceResolution", referenceResolution_);
  Field(v, "matchWidthOrHeight", match_);
}

// The registry holds plain pointers, so a canvas has to leave it before its memory goes.
Canvas::~Canvas() { RegistryOf<Canvas>().Leave(*this); }

// RefreshAll reaches canvases through the registry, so a disabled one misses window changes; the
// Refresh here catches up.
void Canvas::OnEnable() {
  RegistryOf<Canvas>().Join(*this);
  Refresh();
}

void Canvas::OnDisable() { RegistryOf<Canvas>().Leave(*this); }

void Canvas::OnCreate() {
  UiRenderer::EnsureInstalled();
  // Refresh returns early for a nested canvas, before its own EnsureRectTransform, so this call is
  // what gives such a canvas its rect.
  EnsureRectTransform(sceneObject());
  Refresh();
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  Refresh();
}
void Canvas::SetWorldCamera(Ref<UiCamera> camera) {
  worldCamera_ = camera;
  Refresh();
}
void Canvas::SetPlaneDistance(float distance) {
  planeDistance_ = distance;
  Refresh();
}
void Canvas::SetReferenceResolution(const Vec2& size) {
  // At least 1 on each axis, because scaleFactor divides by both and takes the logarithm.
  referenceResolution_ = glm::max(size, Vec2(1.0f));
  Refresh();
}
void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
  Refresh();
}

IVec2 Canvas::ScreenSize() { return Input::screenSize(); }

// Blends the two ratios as powers of two. With reference 1080 x 1920, window 540 x 1920 and match
// 0.5, the logs are -1 and 0, the blend is -0.5 and the factor about 0.71. The floor of 1 pixel
// keeps log2 finite for a window of size zero.
float Canvas::scaleFactor() const {
  const IVec2 screen = ScreenSize();
  const float logW = std::log2(std::max(1, screen.x) / referenceResolution_.x);
  const float logH = std::log2(std::max(1, screen.y) / referenceResolution_.y);
  return std::exp2(LerpUnclamped(logW, logH, match_));
}

// Also null for a ScreenSpaceCamera canvas whose camera is unset, in which case Refresh places it
// like an overlay.
UiCamera* Canvas::eventCamera() const {
  return renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
}

// The walk goes up to the scene root and does not look at whether a canvas found there is enabled.
bool Canvas::isRootCanvas() const {
  return isRoot_.Get(sceneObject(), [&](bool& root) {
    root = true;
    for (const SceneObject* o = sceneObject().parentObject(); o; o = o->parentObject())
      if (o->GetComponent<Canvas>()) root = false;
  });
}

void Canvas::Refresh() {
  if (!isRootCanvas()) return;
  RectTransform& rt = EnsureRectTransform(sceneObject());
  const IVec2 screen = ScreenSize();
  const float factor = scaleFactor();
  const Vec2 screenSize(static_cast<float>(screen.x), static_cast<float>(screen.y));
  Transform& t = transform();
  // Written only when they change, so an unchanged window leaves every
  // world matrix below as it is.
  auto place = [&](const Vec3& position, bool world) {
    if (world ? t.position() != position : t.localPosition() != position)
      world ? t.SetPosition(position) : t.SetLocalPosition(position);
  };
  auto turn = [&](const Quat& rotation, bool world) {
    if (world ? t.rotation() != rotation : t.localRotation() != rotation)
      world ? t.SetRotation(rotation) : t.SetLocalRotation(rotation);
  };
  auto scale = [&](const Vec3& s) {
    if (t.localScale() != s) t.SetLocalScale(s);
  };
  if (UiCamera* camera = eventCamera()) {
    // Span the camera's view at planeDistance: centre, and the world length
    // of one screen pixel along each axis.
    const Vec3 centre = camera->ScreenToWorldPoint({screenSize * 0.5f, planeDistance_});
    // These points are the middles of the right and top edges, so each axis below spans half the
    // window.
    const Vec3 right = camera->ScreenToWorldPoint({screenSize.x, screenSize.y * 0.5f, planeDistance_});
    const Vec3 up = camera->ScreenToWorldPoint({screenSize.x * 0.5f, screenSize.y, planeDistance_});
    const Vec3 xAxis = right - centre;
    const Vec3 yAxis = up - centre;
    // World units per screen pixel: if half of a 1000 pixel wide window spans 5 units, this is 5 /
    // 500 = 0.01, and a factor of 2 makes a reference pixel 0.02 units.
    const float pixel = glm::length(xAxis) / (screenSize.x * 0.5f);
    place(centre, true);
    // The cross product is perpendicular to the view plane, which keeps the canvas parallel to it.
    // Swapping the operands would turn it to face the other way.
    turn(LookRotation(glm::cross(xAxis, yAxis), yAxis), true);
    scale(Vec3(factor * pixel));
  } else {
    place({screenSize * 0.5f, 0.0f}, false);
    turn(QuatIdentity(), false);
    scale(Vec3(factor, factor, 1.0f));
  }
  // The root's rect is the window in reference pixels, centred on the pivot.
  if (rt.anchorMin() != Vec2(0.0f) || rt.anchorMax() != Vec2(0.0f) || rt.pivot() != Vec2(0.5f))
    rt.SetAnchors(Vec2(0.0f), Vec2(0.0f)), rt.SetPivot(Vec2(0.5f));
  // A new size places the whole tree; so does a changed tree below the
  // canvas (elements added or moved through their Transform since the last
  // pass). Changes elsewhere in the scene place nothing.
  const Vec2 size = screenSize / factor;
  if (rt.sizeDelta() != size) {
    rt.SetSizeDelta(size);
    ++placements_;
  } else if (sceneObject().subtreeVersion() != placedVersion_) {
    rt.Apply();
    ++placements_;
  }
  // Read after the pass, so a version change made by the pass itself is already counted and does
  // not cause another placement next time.
  placedVersion_ = sceneObject().subtreeVersion();
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  // A copy, so filtering and sorting leave the registry's own order alone.
  std::vector<Canvas*> all = RegistryOf<Canvas>().items();
  std::erase_if(all, [](Canvas* c) { return !c->isRootCanvas(); });
  std::stable_sort(all.begin(), all.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return all;
}

namespace {
// An inactive object ends the walk for its whole branch. Parents are added before their children,
// which gives drawing order.
template <typename T>
void CollectFrom(const SceneObject& object, std::vector<Ref<T>>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsBeingDestroyed()) out.emplace_back(t);
  for (const auto& child : object.children()) CollectFrom(*child, out);
}
}  // namespace

// Appends without clearing out. The cached list includes disabled graphics and enabled() is tested
// on each call, so switching a graphic on or off needs no new walk.
void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  const auto& graphics = graphics_.Get(sceneObject(), [&](auto& list) { CollectFrom(sceneObject(), list); });
  for (const Ref<Graphic>& ref : graphics)
    if (Graphic* g = ref.Get(); g && g->enabled()) out.push_back(g);
}

// The reference leads into the cache, whose list can be rebuilt by a later call once the tree has
// changed.
const std::vector<Ref<Selectable>>& Canvas::Selectables() const {
  return selectables_.Get(sceneObject(), [&](auto& list) { CollectFrom(sceneObject(), list); });
}

const std::vector<Ref<LayoutGroup>>& Canvas::LayoutGroups() const {
  return layoutGroups_.Get(sceneObject(), [&](auto& list) { CollectFrom(sceneObject(), list); });
}

void Canvas::RefreshAll() {
  for (Canvas* c : ActiveRootCanvases()) c->Refresh();
}

}  // namespace platform
