// Shared set-up for the interface tests: a headless world with a window of a
// given size and helpers to build elements in code.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/world.h"

namespace platform::testing {

class UiWorld {
 public:
  explicit UiWorld(IVec2 screen = {540, 960}) { SetScreen(screen); }

  void SetScreen(IVec2 screen) {
    Input::SetScreenSize(screen.x, screen.y);
    Canvas::RefreshAll();
  }

  Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    Canvas& c = world.Create(name).AddComponent<Canvas>();
    c.SetSortingOrder(sortingOrder);
    return c;
  }

  /// An element under `parent`: anchors at the parent's centre unless told.
  RectTransform& Element(Component& parent, const std::string& name, Vec2 size,
                         Vec2 position = Vec2(0.0f)) {
    SceneObject& o = world.Create(name, &parent.transform());
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  Image& ImageElement(Component& parent, const std::string& name, Vec2 size,
                      Vec2 position = Vec2(0.0f)) {
    return Element(parent, name, size, position).sceneObject().AddComponent<Image>();
  }

  /// A tap of the primary pointer at screen pixel `p`: press, then release.
  void Tap(Vec2 p) {
    Input::InjectPress(p.x, p.y);
    world.Frame();
    Input::InjectRelease();
    world.Frame();
  }

  World world;
};

/// Where a capture named `file` is written: KNIFELINE_UI_CAPTURE_DIR when
/// set, else the test temp folder.
inline std::string CapturePath(const std::string& file) {
  const char* dir = std::getenv("KNIFELINE_UI_CAPTURE_DIR");
  return (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
}

/// Screen centre of an element (overlay canvases).
inline Vec2 ScreenCentre(const RectTransform& rt) {
  const Vec3 c = rt.transform().TransformPoint(Vec3(rt.rect().center(), 0.0f));
  return {c.x, c.y};
}

}  // namespace platform::testing
