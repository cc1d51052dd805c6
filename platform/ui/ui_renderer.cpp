#include "platform/ui/ui_renderer.h"

#include <unordered_map>
#include <utility>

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

namespace {

// One element as drawn this frame, and what its part of the list is made of.
struct Piece {
  const Graphic* graphic;
  const UiMesh* mesh;
  UiDrawBatch batch;  // texture and clip
};

// What a kept list was made from: equal keys give an equal list.
struct PieceKey {
  ObjectId graphic;
  int meshBuilds;
  std::uint64_t placement;  // the transform's ChangeStamp
  const UiTexture* texture;
  bool clipped;
  UiRect clip;
  friend bool operator==(const PieceKey&, const PieceKey&) = default;
};

// A canvas's list from an earlier frame, reused while nothing in it changed.
struct KeptList {
  UiDrawList list;
  std::vector<PieceKey> keys;
  std::vector<std::uint32_t> firsts;  // each piece's first vertex in `list`
  bool made = false;
  bool seen = false;
};

// The elements of `canvas` that draw something, in drawing order.
void Gather(const Canvas& canvas, std::vector<Graphic*>& graphics, std::vector<Piece>& out) {
  out.clear();
  graphics.clear();
  canvas.CollectGraphics(graphics);
  const UiCamera* camera = canvas.eventCamera();
  for (const Graphic* g : graphics) {
    if (g->DrawColor().a <= 0.0f) continue;
    const UiMesh& mesh = g->CachedMesh();
    if (mesh.indices.empty()) continue;
    Piece piece{g, &mesh, {}};
    piece.batch.texture = g->mainTexture();
    piece.batch.clipped = g->ClipRect(camera, piece.batch.clip);
    out.push_back(std::move(piece));
  }
}

void KeysOf(const std::vector<Piece>& pieces, std::vector<PieceKey>& out) {
  out.clear();
  for (const Piece& p : pieces)
    out.push_back({p.graphic->Id(), p.graphic->meshBuildCount(), p.graphic->transform().ChangeStamp(),
                   p.batch.texture.get(), p.batch.clipped, p.batch.clipped ? p.batch.clip : UiRect{}});
}

// The pieces' triangles in screen pixels, batched by texture and clip, and
// where each piece's vertices start (`firsts`). With `previous` (the list
// last made for `previousKeys`, its pieces starting at `previousFirsts`), a
// piece whose key is unchanged at the same place copies its vertices from
// there, whatever changed before it.
struct Earlier {
  const UiDrawList* list;
  const std::vector<PieceKey>* keys;
  const std::vector<std::uint32_t>* firsts;
};

void Emit(const UiCamera* camera, const std::vector<Piece>& pieces, UiDrawList& out,
          std::vector<std::uint32_t>* firsts = nullptr, const std::vector<PieceKey>* keys = nullptr,
          const Earlier* previous = nullptr) {
  out.Clear();
  if (firsts) firsts->clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    const std::size_t count = piece.mesh->vertices.size();
    UiDrawBatch batch = piece.batch;
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    if (firsts) firsts->push_back(base);
    // An equal key means the same graphic and mesh build, so the same vertex count.
    const bool same = previous && i < previous->keys->size() && (*keys)[i] == (*previous->keys)[i] &&
                      (*previous->firsts)[i] + count <= previous->list->vertices.size();
    if (same) {
      const auto from = previous->list->vertices.begin() + (*previous->firsts)[i];
      out.vertices.insert(out.vertices.end(), from, from + static_cast<std::ptrdiff_t>(count));
    } else {
      const Mat4& world = piece.graphic->transform().localToWorldMatrix();
      for (const UiVertex& v : piece.mesh->vertices) {
        const Vec3 p = Vec3(world * Vec4(v.position, 0.0f, 1.0f));
        out.vertices.push_back({RectTransformUtility::WorldToScreenPoint(camera, p), v.uv, v.color});
      }
    }
    batch.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    batch.indexCount = static_cast<std::uint32_t>(piece.mesh->indices.size());
    out.indices.resize(out.indices.size() + batch.indexCount);
    std::uint32_t* index = out.indices.data() + batch.firstIndex;
    for (std::uint32_t k : piece.mesh->indices) *index++ = base + k;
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

struct DrawState {
  std::vector<Graphic*> graphics;
  std::vector<Piece> pieces;
  std::vector<PieceKey> keys;
  std::vector<std::uint32_t> firsts;
  UiDrawList list;
  std::unordered_map<ObjectId, KeptList> kept;  // by canvas
};
DrawState& D() {
  static DrawState d;
  return d;
}

}  // namespace

void UiRenderer::BuildDrawList(const Canvas& canvas, UiDrawList& out) {
  DrawState& d = D();
  Gather(canvas, d.graphics, d.pieces);
  Emit(canvas.eventCamera(), d.pieces, out);
  d.pieces.clear();
}

void UiRenderer::Render(UiPainter& painter) {
  UpdateCanvases();
  if (!painter.WantsFrame()) return;
  painter.BeginFrame(Canvas::ScreenSize());
  DrawState& d = D();
  for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
    KeptList& kept = d.kept[canvas->Id()];
    kept.seen = true;
    Gather(*canvas, d.graphics, d.pieces);
    KeysOf(d.pieces, d.keys);
    // Overlay lists are screen pixels of the elements' own placement, so
    // equal keys mean an equal list; a camera's view is read every frame.
    const UiCamera* camera = canvas->eventCamera();
    if (camera) {
      Emit(camera, d.pieces, kept.list);
      kept.made = false;  // not a list to take overlay vertices from
    } else if (d.keys != kept.keys || !kept.made) {
      const Earlier earlier{&kept.list, &kept.keys, &kept.firsts};
      Emit(nullptr, d.pieces, d.list, &d.firsts, &d.keys, kept.made ? &earlier : nullptr);
      kept.made = true;
      std::swap(kept.list, d.list);
      kept.keys.swap(d.keys);
      kept.firsts.swap(d.firsts);
      d.list.Clear();  // holds no texture past its frame
    }
    d.pieces.clear();
    if (!kept.list.batches.empty()) painter.Draw(kept.list);
  }
  for (auto it = d.kept.begin(); it != d.kept.end();) {
    if (!std::exchange(it->second.seen, false)) it = d.kept.erase(it);
    else ++it;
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
  FrameLoop::AddResetHook([] {
    S().painter.reset();
    D().kept.clear();
  });
}

}  // namespace platform
