// Canvas scaling, anchoring, layout groups and immediate rebuilds.
#include <gtest/gtest.h>

#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

void ExpectCorners(const RectTransform& rt, Vec2 bottomLeft, Vec2 topRight) {
  const auto c = rt.GetWorldCorners();
  EXPECT_NEAR(c[0].x, bottomLeft.x, 1e-3f);
  EXPECT_NEAR(c[0].y, bottomLeft.y, 1e-3f);
  EXPECT_NEAR(c[2].x, topRight.x, 1e-3f);
  EXPECT_NEAR(c[2].y, topRight.y, 1e-3f);
}

struct ScreenCase {
  IVec2 screen;
  float scale;            // match width
  Vec2 corner[2];         // top-right badge: bottom-left, top-right corners
  Vec2 stretched[2];      // lower-half panel with offsets
};

class CanvasScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScreens, AnchorsFollowTheWindow) {
  const ScreenCase& k = GetParam();
  UiWorld ui(k.screen);
  Canvas& canvas = ui.MakeCanvas();
  EXPECT_NEAR(canvas.scaleFactor(), k.scale, 1e-5f);
  const auto& root = *canvas.GetComponent<RectTransform>();
  EXPECT_NEAR(root.rect().width, k.screen.x / k.scale, 1e-3f);
  EXPECT_NEAR(root.rect().height, k.screen.y / k.scale, 1e-3f);

  // A badge in the top-right corner, 20 across and 30 down from it.
  RectTransform& badge = ui.Element(canvas, "Badge", {200, 100}, {-20, -30});
  badge.SetAnchors({1, 1}, {1, 1});
  badge.SetPivot({1, 1});
  ExpectCorners(badge, k.corner[0], k.corner[1]);

  // The lower half of the window, inset 10 at the sides and 20 top and bottom.
  RectTransform& half = ui.Element(canvas, "Half", {0, 0});
  half.SetAnchors({0, 0}, {1, 0.5f});
  half.SetOffsetMin({10, 20});
  half.SetOffsetMax({-10, -20});
  ExpectCorners(half, k.stretched[0], k.stretched[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScreens,
    ::testing::Values(
        ScreenCase{{540, 960}, 0.5f, {{430, 895}, {530, 945}}, {{5, 10}, {535, 470}}},
        ScreenCase{{1080, 2340}, 1.0f, {{860, 2210}, {1060, 2310}}, {{10, 20}, {1070, 1150}}}));

TEST(Canvas, MatchBlendsWidthAndHeightInLogSpace) {
  UiWorld ui({1080, 2340});
  Canvas& canvas = ui.MakeCanvas();
  canvas.SetMatchWidthOrHeight(1.0f);
  EXPECT_NEAR(canvas.scaleFactor(), 2340.0f / 1920.0f, 1e-5f);
  canvas.SetMatchWidthOrHeight(0.5f);
  EXPECT_NEAR(canvas.scaleFactor(), std::sqrt(2340.0f / 1920.0f), 1e-5f);
  ui.SetScreen({540, 960});  // same shape as the reference: every blend agrees
  EXPECT_NEAR(canvas.scaleFactor(), 0.5f, 1e-5f);
}

TEST(RectTransform, ResizingTheWindowMovesDescendants) {
  UiWorld ui({540, 960});
  Canvas& canvas = ui.MakeCanvas();
  RectTransform& bar = ui.Element(canvas, "Bar", {0, 120});
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  RectTransform& icon = ui.Element(bar, "Icon", {80, 80}, {50, 0});
  icon.SetAnchors({0, 0.5f}, {0, 0.5f});
  EXPECT_NEAR(ScreenCentre(icon).x, 25.0f, 1e-3f);
  EXPECT_NEAR(ScreenCentre(icon).y, 960.0f - 30.0f, 1e-3f);
  ui.SetScreen({1080, 2340});
  ui.world.Frame();
  EXPECT_NEAR(ScreenCentre(icon).x, 50.0f, 1e-3f);
  EXPECT_NEAR(ScreenCentre(icon).y, 2340.0f - 60.0f, 1e-3f);
}

TEST(RectTransform, ScaleAndRotationTurnAboutThePivot) {
  UiWorld ui({1080, 1920});
  Canvas& canvas = ui.MakeCanvas();
  RectTransform& r = ui.Element(canvas, "R", {200, 100}, {0, 0});
  r.SetPivot({0, 0});  // pivot at the screen centre (540, 960)
  r.SetRotation(90.0f);
  r.SetScale(2.0f);
  const auto c = r.GetWorldCorners();
  // (200, 0) and (0, 100) in the rect turn to (0, 400) and (-200, 0) around the pivot.
  EXPECT_NEAR(c[3].x, 540.0f, 1e-3f);
  EXPECT_NEAR(c[3].y, 960.0f + 400.0f, 1e-3f);
  EXPECT_NEAR(c[1].x, 540.0f - 200.0f, 1e-3f);
  EXPECT_NEAR(c[1].y, 960.0f, 1e-3f);
}

// Local centre of a child, relative to the group's pivot.
Vec2 LocalCentre(const RectTransform& child) {
  const Vec3 p = child.transform().localPosition();
  return Vec2(p) + child.rect().center();
}

// A group of type G on a rect of `size` at the centre of a reference-sized window.
template <typename G>
G& MakeGroup(UiWorld& ui, Vec2 size) {
  ui.SetScreen({1080, 1920});
  return ui.Element(ui.MakeCanvas(), "Group", size).sceneObject().AddComponent<G>();
}

TEST(LayoutGroups, RowCentresItsChildrenInsideThePadding) {
  UiWorld ui;
  auto& group = MakeGroup<HorizontalLayoutGroup>(ui, {1000, 200});
  RectTransform& row = *group.GetComponent<RectTransform>();
  group.padding = {20, 20, 10, 10};
  group.spacing = 30;
  group.childAlignment = TextAnchor::MiddleCenter;
  RectTransform* items[3];
  for (int i = 0; i < 3; ++i) items[i] = &ui.Element(row, "Item", {100, 50});
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // Block 3·100 + 2·30 = 360 wide, starting at 20 + (960 − 360) / 2 = 320.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(LocalCentre(*items[i]).x, -130.0f + 130.0f * i, 1e-3f) << i;
    EXPECT_NEAR(LocalCentre(*items[i]).y, 0.0f, 1e-3f) << i;
  }
}

TEST(LayoutGroups, ColumnControlsAndExpandsHeights) {
  UiWorld ui;
  auto& group = MakeGroup<VerticalLayoutGroup>(ui, {400, 500});
  RectTransform& column = *group.GetComponent<RectTransform>();
  group.padding = {0, 0, 20, 20};
  group.spacing = 10;
  group.childControlWidth = group.childControlHeight = true;
  group.childForceExpandWidth = group.childForceExpandHeight = true;
  RectTransform& a = ui.Element(column, "A", {50, 100});
  RectTransform& b = ui.Element(column, "B", {50, 200});
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  // 460 inside, 10 spacing, 150 spare split evenly: heights 175 and 275.
  EXPECT_NEAR(a.rect().height, 175.0f, 1e-3f);
  EXPECT_NEAR(b.rect().height, 275.0f, 1e-3f);
  EXPECT_NEAR(a.rect().width, 400.0f, 1e-3f);
  EXPECT_NEAR(LocalCentre(a).y, 250.0f - 20.0f - 87.5f, 1e-3f);
  EXPECT_NEAR(LocalCentre(b).y, 250.0f - 20.0f - 175.0f - 10.0f - 137.5f, 1e-3f);
}

TEST(LayoutGroups, GridFillsRowsAndRebuildPicksUpNewChildren) {
  UiWorld ui;
  auto& grid = MakeGroup<GridLayoutGroup>(ui, {400, 300});
  RectTransform& holder = *grid.GetComponent<RectTransform>();
  grid.cellSize = {100, 100};
  grid.spacing = {10, 10};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  for (int i = 0; i < 4; ++i) ui.Element(holder, "Cell", {10, 10});
  ui.world.Frame();  // the frame's interface pass lays the four out
  RectTransform& late = ui.Element(holder, "Late", {10, 10}, {999, 999});
  EXPECT_NE(LocalCentre(late), Vec2(-40, -10));  // not placed until a rebuild
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder);
  // Fifth cell: row 1, column 1, its top-left corner 110 across and down.
  EXPECT_NEAR(LocalCentre(late).x, -200.0f + 160.0f, 1e-3f);
  EXPECT_NEAR(LocalCentre(late).y, 150.0f - 160.0f, 1e-3f);
  EXPECT_NEAR(late.rect().width, 100.0f, 1e-3f);
  EXPECT_EQ(grid.preferredSize(), Vec2(320, 210));
}

}  // namespace
}  // namespace platform::testing
