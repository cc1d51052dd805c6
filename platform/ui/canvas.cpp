#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/math/functions.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_renderer.h"

namespace platform {

void Canvas::Reflect(FieldVisitor& v) {
  Field(v, "renderMode", renderMode_);
  Field(v, "sortingOrder", sortingOrder_);
  Field(v, "planeDistance", planeDistance_);
  Field(v, "referenceResolution", referenceResolution_);
  Field(v, "matchWidthOrHeight", match_);
}

void Canvas::OnCreate() {
  UiRenderer::EnsureInstalled();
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
  referenceResolution_ = glm::max(size, Vec2(1.0f));
  Refresh();
}
void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
  Refresh();
}

IVec2 Canvas::ScreenSize() { return Input::screenSize(); }

float Canvas::scaleFactor() const {
  const IVec2 screen = ScreenSize();
  const float logW = std::log2(std::max(1, screen.x) / referenceResolution_.x);
  const float logH = std::log2(std::max(1, screen.y) / referenceResolution_.y);
  return std::exp2(LerpUnclamped(logW, logH, match_));
}

UiCamera* Canvas::eventCamera() const {
  return renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
}

bool Canvas::isRootCanvas() const {
  for (const SceneObject* o = sceneObject().parentObject(); o; o = o->parentObject())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Refresh() {
  if (!isRootCanvas()) return;
  RectTransform& rt = EnsureRectTransform(sceneObject());
  const IVec2 screen = ScreenSize();
  const float scale = scaleFactor();
  const Vec2 screenSize(static_cast<float>(screen.x), static_cast<float>(screen.y));
  Transform& t = transform();
  if (UiCamera* camera = eventCamera()) {
    // Span the camera's view at planeDistance: centre, and the world length
    // of one screen pixel along each axis.
    const Vec3 centre = camera->ScreenToWorldPoint({screenSize * 0.5f, planeDistance_});
    const Vec3 right = camera->ScreenToWorldPoint({screenSize.x, screenSize.y * 0.5f, planeDistance_});
    const Vec3 up = camera->ScreenToWorldPoint({screenSize.x * 0.5f, screenSize.y, planeDistance_});
    const Vec3 xAxis = right - centre;
    const Vec3 yAxis = up - centre;
    const float pixel = glm::length(xAxis) / (screenSize.x * 0.5f);
    t.SetPosition(centre);
    t.SetRotation(LookRotation(glm::cross(xAxis, yAxis), yAxis));
    t.SetLocalScale(Vec3(scale * pixel));
  } else {
    t.SetLocalPosition({screenSize * 0.5f, 0.0f});
    t.SetLocalRotation(QuatIdentity());
    t.SetLocalScale(Vec3(scale, scale, 1.0f));
  }
  // The root's rect is the window in reference pixels, centred on the pivot.
  if (rt.anchorMin() != Vec2(0.0f) || rt.anchorMax() != Vec2(0.0f) || rt.pivot() != Vec2(0.5f))
    rt.SetAnchors(Vec2(0.0f), Vec2(0.0f)), rt.SetPivot(Vec2(0.5f));
  rt.SetSizeDelta(screenSize / scale);  // also lays out the children
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  std::vector<Canvas*> all = SceneManager::FindAll<Canvas>();
  std::erase_if(all, [](Canvas* c) { return !c->enabled() || !c->isRootCanvas(); });
  std::stable_sort(all.begin(), all.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return all;
}

namespace {
void CollectFrom(const SceneObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->IsBeingDestroyed())
      out.push_back(g);
  for (const auto& child : object.children()) CollectFrom(*child, out);
}
}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { CollectFrom(sceneObject(), out); }

void Canvas::RefreshAll() {
  for (Canvas* c : ActiveRootCanvases()) c->Refresh();
}

}  // namespace platform
