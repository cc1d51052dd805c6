// Canvas: the root of a tree of interface elements, scaled to the window.
//
// Models: a canvas designed against a reference resolution (1080 x 1920
// portrait by default) and scaled to the actual window. matchWidthOrHeight
// blends the two fits in log space: 0 keeps the reference width across the
// window (the height follows the window's shape), 1 keeps the reference
// height, 0.5 is between. The canvas's own RectTransform becomes the window
// in reference pixels, so anchors place children against the window's edges.
// Render modes:
//   ScreenSpaceOverlay  drawn over everything; world units are screen pixels
//                       (the canvas root sits at the window's centre, scaled
//                       by scaleFactor). Conversions ignore any camera.
//   ScreenSpaceCamera   placed `planeDistance` in front of `worldCamera`,
//                       filling its view; conversions go through the camera.
// sortingOrder orders canvases: higher is drawn later and receives the pointer
// first.
// Use: auto& o = world.Create("Menu"); auto& c = o.AddComponent<Canvas>();
//      c.SetReferenceResolution({1080, 1920}); c.SetMatchWidthOrHeight(0.5f);
// The window size comes from Input::screenSize() (the window keeps it in
// step); Canvas::RefreshAll() applies a new size at once, and the interface
// pass of every frame does it too.
// Enabled canvases are kept in a registry (joined on enable, left on
// disable); whether it is a root is kept until its tree changes, the graphics, selectables and layout groups below it until the tree below
// it changes (changes elsewhere in the scene leave them be).
// Does not: nest sorting (a canvas below another canvas is drawn as part of
// the root), or render in world space.
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"
#include "platform/scene/ref.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_camera.h"

namespace platform {

class RectTransform;
class Graphic;
class Selectable;
class LayoutGroup;

class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// The camera of ScreenSpaceCamera canvases (a component implementing UiCamera).
  UiCamera* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Ref<UiCamera> camera);
  /// World units in front of the camera (ScreenSpaceCamera).
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);

  /// Reference pixels the layout is designed in.
  const Vec2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vec2& size);
  /// 0: match width, 1: match height, in between: a blend.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  /// Screen pixels per reference pixel, for the current window.
  float scaleFactor() const;
  /// The camera conversions go through: nullptr for overlay canvases.
  UiCamera* eventCamera() const;
  /// A root canvas (not below another canvas).
  bool isRootCanvas() const;

  /// Applies the window size to this canvas and lays it out again.
  void Refresh();
  /// Refresh() on every active root canvas.
  static void RefreshAll();
  /// Active root canvases, lowest sortingOrder first; equal orders keep
  /// creation order.
  static std::vector<Canvas*> ActiveRootCanvases();
  /// The enabled graphics of active objects below this canvas, in drawing
  /// order (depth first, parents before children, siblings in order).
  void CollectGraphics(std::vector<Graphic*>& out) const;
  /// The selectables and the layout groups of active objects below this
  /// canvas, in tree order (disabled ones included).
  const std::vector<Ref<Selectable>>& Selectables() const;
  const std::vector<Ref<LayoutGroup>>& LayoutGroups() const;
  /// Window size in pixels (Input::screenSize()).
  static IVec2 ScreenSize();
  /// Passes that placed the whole tree so far (a new size, or a changed tree
  /// below the canvas): tests count them.
  int placementCount() const { return placements_; }

  /// Stored fields: "renderMode" ("ScreenSpaceOverlay", "ScreenSpaceCamera"),
  /// "sortingOrder", "planeDistance", "referenceResolution",
  /// "matchWidthOrHeight". The camera is set at run time (SetWorldCamera).
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 public:
  ~Canvas() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Ref<UiCamera> worldCamera_;
  float planeDistance_ = 100.0f;
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.0f;
  std::uint64_t placedVersion_ = 0;  // subtree version of the last placement pass
  int placements_ = 0;
  TreeCache<bool, TreeScope::Tree> isRoot_;
  TreeCache<std::vector<Ref<Graphic>>, TreeScope::Below> graphics_;
  TreeCache<std::vector<Ref<Selectable>>, TreeScope::Below> selectables_;
  TreeCache<std::vector<Ref<LayoutGroup>>, TreeScope::Below> layoutGroups_;
};

KNIFELINE_ENUM_NAMES(Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera")

}  // namespace platform
