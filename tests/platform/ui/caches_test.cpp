// The interface's kept lookups follow the tree: canvas groups, masks and the
// graphics of a canvas are found again after the hierarchy changes, and text
// is laid out again only when what it depends on changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/render_ui_painter.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

// The alpha of the first vertex of the canvas's draw list.
float DrawnAlpha(const Canvas& canvas) {
  UiDrawList list;
  UiRenderer::BuildDrawList(canvas, list);
  return list.vertices.empty() ? -1.0f : list.vertices.front().color.a;
}

TEST(UiCaches, CanvasGroupsFollowReparentingAndEnabling) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  RectTransform& faded = ui.Element(canvas, "Faded", {400, 400});
  RectTransform& plain = ui.Element(canvas, "Plain", {400, 400});
  auto& group = faded.sceneObject().AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  Image& image = ui.ImageElement(plain, "Image", {100, 100});
  ui.world.Frame();
  EXPECT_FLOAT_EQ(image.DrawColor().a, 1.0f);
  EXPECT_FLOAT_EQ(DrawnAlpha(canvas), 1.0f);

  image.rectTransform().SetParent(&faded);
  EXPECT_FLOAT_EQ(image.DrawColor().a, 0.5f) << "reparented under the group";
  EXPECT_FLOAT_EQ(DrawnAlpha(canvas), 0.5f);

  group.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(DrawnAlpha(canvas), 0.25f) << "the group's value is read each time";
  group.SetEnabled(false);
  EXPECT_FLOAT_EQ(image.DrawColor().a, 1.0f) << "a disabled group does not count";
  group.SetEnabled(true);
  auto& outer = plain.sceneObject().AddComponent<CanvasGroup>();
  outer.SetAlpha(0.5f);
  faded.SetParent(&plain);
  EXPECT_FLOAT_EQ(image.DrawColor().a, 0.125f) << "groups multiply down the new chain";
}

TEST(UiCaches, MasksAndCanvasContentsFollowTheTree) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  RectTransform& viewport = ui.Element(canvas, "Viewport", {200, 200});
  viewport.sceneObject().AddComponent<RectMask>();
  RectTransform& outside = ui.Element(canvas, "Outside", {200, 200});
  Image& image = ui.ImageElement(viewport, "Image", {50, 50});
  ui.world.Frame();
  UiRect clip;
  EXPECT_TRUE(image.ClipRect(nullptr, clip));
  image.rectTransform().SetParent(&outside);
  EXPECT_FALSE(image.ClipRect(nullptr, clip)) << "moved out from under the mask";

  auto graphics = [&] {
    std::vector<Graphic*> out;
    canvas.CollectGraphics(out);
    return out.size();
  };
  EXPECT_EQ(graphics(), 1u);
  Image& added = ui.ImageElement(outside, "Added", {10, 10});
  EXPECT_EQ(graphics(), 2u);
  added.SetEnabled(false);
  EXPECT_EQ(graphics(), 1u);
  outside.sceneObject().SetActive(false);
  EXPECT_EQ(graphics(), 0u);
}

TEST(UiCaches, OnlyEnabledRootCanvasesArePainted) {
  UiWorld ui;
  Canvas& back = ui.MakeCanvas("Back", 0);
  Canvas& front = ui.MakeCanvas("Front", 5);
  Canvas& nested = ui.world.Create("Nested", &front.transform()).AddComponent<Canvas>();
  EXPECT_EQ(Canvas::ActiveRootCanvases(), (std::vector<Canvas*>{&back, &front}));
  nested.transform().SetParent(nullptr);
  front.SetEnabled(false);
  EXPECT_EQ(Canvas::ActiveRootCanvases(), (std::vector<Canvas*>{&back, &nested}));
}

TEST(UiCaches, TextIsLaidOutOnlyWhenWhatItDependsOnChanges) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  auto& changing = ui.Element(canvas, "Coins", {300, 100}).sceneObject().AddComponent<Text>();
  auto& steady = ui.Element(canvas, "Title", {300, 100}).sceneObject().AddComponent<Text>();
  changing.SetText("0");
  steady.SetText("KNIFELINE");
  // A frame, then the canvas drawn as the painter would.
  auto paint = [&] {
    ui.world.Frame();
    DrawnAlpha(canvas);
  };
  paint();
  const int steadyAfterFirst = steady.layoutCount();
  int changingCount = changing.layoutCount();
  EXPECT_GE(steadyAfterFirst, 1);

  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"text", [&] { changing.SetText("1"); }},
      {"font size", [&] { changing.SetFontSize(60.0f); }},
      {"rect", [&] { changing.rectTransform().SetSizeDelta({320, 100}); }},
      {"font", [&] { changing.SetFont(Font::Load(Font::Default()->path())); }},
      {"alignment", [&] { changing.SetAlignment(TextAnchor::UpperLeft); }},
  };
  for (const auto& [name, change] : changes) {
    change();
    paint();
    paint();
    EXPECT_EQ(changing.layoutCount(), changingCount + 1) << name;
    changingCount = changing.layoutCount();
  }
  changing.SetText(changing.text());  // the same string again
  paint();
  EXPECT_EQ(changing.layoutCount(), changingCount);
  EXPECT_EQ(steady.layoutCount(), steadyAfterFirst) << "an unchanged label is laid out once";
}

// The canvas places its tree again after a change below it (an element
// moved there through its Transform lands where its rect says) and leaves it
// alone for changes elsewhere in the scene.
TEST(UiCaches, CanvasPlacesItsTreeOnlyAfterChangesBelowIt) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  RectTransform& left = ui.Element(canvas, "Left", {400, 400}, {-200, 0});
  RectTransform& right = ui.Element(canvas, "Right", {400, 400}, {200, 0});
  RectTransform& box = ui.Element(left, "Box", {100, 100}, {10, 20});
  box.SetAnchors({1, 1}, {1, 1});
  SceneObject& outside = ui.world.Create("Outside");
  SceneObject& far = ui.world.Create("Far");
  ui.world.Frame();

  const std::vector<std::pair<std::string, std::function<void()>>> elsewhere = {
      {"nothing", [] {}},
      {"create", [&] { ui.world.Create("Debris", &outside.transform()); }},
      {"reparent", [&] { far.transform().SetParent(&outside.transform()); }},
      {"deactivate", [&] { outside.SetActive(false); }},
      {"destroy", [&] { Destroy(&far); }},
      {"moved", [&] { outside.transform().SetPosition({5, 5, 5}); }},
  };
  for (const auto& [name, change] : elsewhere) {
    const int before = canvas.placementCount();
    change();
    ui.world.Frame();
    EXPECT_EQ(canvas.placementCount(), before) << name;
  }

  // Moved under `right` through its Transform: placed against the new
  // parent's top-right corner by the next frame.
  const std::vector<std::pair<std::string, std::function<void()>>> below = {
      {"reparent", [&] { box.transform().SetParent(&right.transform()); }},
      {"create", [&] { ui.Element(left, "Added", {10, 10}); }},
      {"deactivate", [&] { left.sceneObject().SetActive(false); }},
  };
  for (const auto& [name, change] : below) {
    const int before = canvas.placementCount();
    change();
    ui.world.Frame();
    EXPECT_EQ(canvas.placementCount(), before + 1) << name;
    ui.world.Frame();
    EXPECT_EQ(canvas.placementCount(), before + 1) << name << ": once";
  }
  EXPECT_EQ(box.transform().localPosition(), Vec3(210, 220, 0));
}

// Painted frames reuse what did not change and pick up what did: a moved
// element, a new colour, an element added in front.
TEST(UiCaches, PaintedFramesFollowEveryChange) {
  Renderer::UseNullBackend({540, 960});
  UiWorld ui;
  UseRenderUiPainter();
  Canvas& canvas = ui.MakeCanvas();
  Image& still = ui.ImageElement(canvas, "Still", {100, 100}, {-200, 0});
  Image& moving = ui.ImageElement(canvas, "Moving", {100, 100});
  auto vertices = [&] {
    ui.world.Frame();
    return Renderer::lastFrame().interfaceVertices;
  };
  const auto first = vertices();
  ASSERT_EQ(first.size(), 12u);
  auto again = vertices();
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].position, first[i].position);

  moving.rectTransform().SetAnchoredPosition({100, 0});
  again = vertices();
  EXPECT_EQ(again[0].position, first[0].position) << "the still one";
  EXPECT_FLOAT_EQ(again[6].position.x - first[6].position.x, 50.0f) << "100 reference pixels at half scale";
  still.SetColor(Color(1, 0, 0, 1));
  again = vertices();
  EXPECT_EQ(again[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(again[6].color, Color(1.0f));
  ui.ImageElement(canvas, "Front", {10, 10});
  EXPECT_EQ(vertices().size(), 18u);
  Renderer::UseNullBackend();
}

// A label in front that grows or shrinks shifts every later element's
// vertices; the kept ones must be taken from where they were, not counted on.
TEST(UiCaches, PaintedFramesAfterALabelThatChangedLength) {
  Renderer::UseNullBackend({540, 960});
  UiWorld ui;
  UseRenderUiPainter();
  Canvas& canvas = ui.MakeCanvas();
  auto& label = ui.Element(canvas, "Coins", {300, 100}, {0, 300}).sceneObject().AddComponent<Text>();
  label.SetText("1");
  ui.ImageElement(canvas, "Still", {100, 100}, {-200, 0});
  Image& moving = ui.ImageElement(canvas, "Moving", {100, 100});
  auto tail = [&] {  // the two images' vertices, after the label's
    ui.world.Frame();
    const auto& v = Renderer::lastFrame().interfaceVertices;
    return std::vector<InterfaceVertex>(v.end() - 12, v.end());
  };
  const auto first = tail();
  for (const char* text : {"1234", "12", "12"}) {
    label.SetText(text);
    moving.rectTransform().SetAnchoredPosition({moving.rectTransform().anchoredPosition().x + 100, 0});
    const float movedBy = moving.rectTransform().anchoredPosition().x * 0.5f;
    const auto now = tail();
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(now[i].position, first[i].position) << text;
      EXPECT_FLOAT_EQ(now[6 + i].position.x - first[6 + i].position.x, movedBy) << text;
    }
  }
  Renderer::UseNullBackend();
}

}  // namespace
}  // namespace platform::testing
