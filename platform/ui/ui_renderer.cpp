#include "platform/ui/ui_renderer.h"

#include "platform/scene/scene_object.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {
struct State {
  bool installed = false;
  std::shared_ptr<UiPainter> painter;
  UiDrawList list;
  std::vector<Graphic*> graphics;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void UiRenderer::SetPainter(std::shared_ptr<UiPainter> painter) { S().painter = std::move(painter); }
const std::shared_ptr<UiPainter>& UiRenderer::painter() { return S().painter; }

void UiRenderer::UpdateCanvases() {
  for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
    Ref<Canvas> alive(canvas);
    canvas->Refresh();
    // The lists stay put while they are walked (only the next call refills
    // them); the handles guard against elements a handler destroys.
    for (const Ref<LayoutGroup>& ref : canvas->LayoutGroups())
      if (LayoutGroup* group = ref.Get(); group && group->isActiveAndEnabled()) group->SetLayout();
    if (!alive) continue;
    for (const Ref<Selectable>& ref : canvas->Selectables()) {
      Selectable* s = ref.Get();
      if (!s || !s->enabled()) continue;
      s->UpdateVisuals();
      if (auto* field = dynamic_cast<InputField*>(s)) field->UpdateLabel();
    }
  }
}

void UiRenderer::BuildDrawList(const Canvas& canvas, UiDrawList& out) {
  State& s = S();
  out.Clear();
  const UiCamera* camera = canvas.eventCamera();
  s.graphics.clear();
  canvas.CollectGraphics(s.graphics);
  for (const Graphic* g : s.graphics) {
    if (g->DrawColor().a <= 0.0f) continue;
    const UiMesh& mesh = g->CachedMesh();
    if (mesh.indices.empty()) continue;
    UiDrawBatch batch;
    batch.texture = g->mainTexture();
    batch.clipped = g->ClipRect(camera, batch.clip);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const Mat4& world = g->transform().localToWorldMatrix();
    for (const UiVertex& v : mesh.vertices) {
      const Vec3 p = Vec3(world * Vec4(v.position, 0.0f, 1.0f));
      out.vertices.push_back({RectTransformUtility::WorldToScreenPoint(camera, p), v.uv, v.color});
    }
    batch.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    for (std::uint32_t i : mesh.indices) out.indices.push_back(base + i);
    batch.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
    // Consecutive elements with the same texture and clip share a batch.
    if (!out.batches.empty()) {
      UiDrawBatch& last = out.batches.back();
      if (last.texture == batch.texture && last.clipped == batch.clipped &&
          (!batch.clipped || last.clip == batch.clip)) {
        last.indexCount += batch.indexCount;
        continue;
      }
    }
    out.batches.push_back(std::move(batch));
  }
}

void UiRenderer::Render(UiPainter& painter) {
  UpdateCanvases();
  if (!painter.WantsFrame()) return;
  painter.BeginFrame(Canvas::ScreenSize());
  State& s = S();
  for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
    BuildDrawList(*canvas, s.list);
    if (!s.list.batches.empty()) painter.Draw(s.list);
  }
  painter.EndFrame();
}

void UiRenderer::EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  EventSystem::EnsureInstalled();
  // Before the renderer's own hook (order 0): it draws the interface
  // triangles handed to it over every camera's picture, after the 3D scene.
  FrameLoop::AddHook(FramePhase::Render, [] {
    if (const auto painter = S().painter) Render(*painter);
    else UpdateCanvases();
  }, -100);
  FrameLoop::AddResetHook([] { S().painter.reset(); });
}

}  // namespace platform
