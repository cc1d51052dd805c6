// Hit-testing order, canvas-group blocking, clicks, drags and the paged strip.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/rect_mask.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

// Keeps the order RaycastAll returns, topmost first, so a test can compare the whole stack under a
// screen point with a literal list. A point over nothing gives an empty list.
std::vector<std::string> NamesAt(Vec2 p) {
  std::vector<std::string> names;
  for (const RaycastResult& r : EventSystem::RaycastAll(p)) names.push_back(r.object->name());
  return names;
}

using Names = std::vector<std::string>;

TEST(EventSystem, RaycastListsTopmostFirst) {
  UiWorld ui;
  // The highest sorting order is created first, so creation order alone cannot produce the
  // expected list.
  Canvas& top = ui.MakeCanvas("Top", 5);
  Canvas& low = ui.MakeCanvas("Low", 0);
  Canvas& lowLater = ui.MakeCanvas("LowLater", 0);  // same order, made later: above Low
  ui.ImageElement(low, "Back", {2000, 3000});
  Image& front = ui.ImageElement(low, "Front", {400, 400});
  ui.ImageElement(front, "FrontChild", {100, 100});
  ui.ImageElement(lowLater, "Later", {400, 400});
  ui.ImageElement(top, "Overlay", {300, 300});
  // Decor is the later sibling of Overlay with the same size, so it would head the list at the
  // centre if it still took raycasts.
  ui.ImageElement(top, "Decor", {300, 300}).SetRaycastTarget(false);

  // Points are in screen pixels while sizes are in reference pixels, at half scale here. From the
  // centre, Front reaches 100 screen pixels to each side, Overlay 75 and FrontChild 25, so a probe
  // 90 to the right still hits Front but misses the other two.
  const Vec2 centre(270, 480);
  EXPECT_EQ(NamesAt(centre), (Names{"Overlay", "Later", "FrontChild", "Front", "Back"}));
  // 100 reference pixels right of centre: outside the child and the overlay.
  EXPECT_EQ(NamesAt(centre + Vec2(90, 0)), (Names{"Later", "Front", "Back"}));
  // Back is 1000 by 1500 screen pixels and covers the whole window; the other images stay near the
  // middle.
  EXPECT_EQ(NamesAt({5, 5}), (Names{"Back"}));
}

// The rows fill these fields by position, so a new field belongs at the end or every row must
// change. The click counts are what a single tap at the centre should give.
struct GroupCase {
  const char* what;
  float alpha;
  bool interactable;
  bool blocksRaycasts;
  const char* topmost;
  int overlayClicks;
  int underClicks;
};

class CanvasGroupBlocking : public ::testing::TestWithParam<GroupCase> {};

// Under comes before the panel, so the overlay button covers it at the centre. A group that blocks
// but is not interactable still swallows the tap: neither counter moves, and the tap does not fall
// through to Under.
TEST_P(CanvasGroupBlocking, DecidesWhoGetsThePointer) {
  const GroupCase& k = GetParam();
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  Button& under = ui.ImageElement(canvas, "Under", {200, 200}).sceneObject().AddComponent<Button>();
  RectTransform& panel = ui.Element(canvas, "Panel", {600, 600});
  auto& group = panel.sceneObject().AddComponent<CanvasGroup>();
  Button& overlay = ui.ImageElement(panel, "OverlayButton", {400, 400}).sceneObject().AddComponent<Button>();
  int overlayClicks = 0, underClicks = 0;
  overlay.onClick.Add([&] { ++overlayClicks; });
  under.onClick.Add([&] { ++underClicks; });
  group.SetAlpha(k.alpha);
  group.SetInteractable(k.interactable);
  group.SetBlocksRaycasts(k.blocksRaycasts);

  EXPECT_EQ(NamesAt({270, 480}).front(), k.topmost);
  ui.Tap({270, 480});
  EXPECT_EQ(overlayClicks, k.overlayClicks);
  EXPECT_EQ(underClicks, k.underClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CanvasGroupBlocking,
    ::testing::Values(
        GroupCase{"visible", 1.0f, true, true, "OverlayButton", 1, 0},
        // An invisible group still catches the pointer: hide with blocksRaycasts.
        GroupCase{"transparent", 0.0f, true, true, "OverlayButton", 1, 0},
        GroupCase{"not interactable", 1.0f, false, true, "OverlayButton", 0, 0},
        GroupCase{"not blocking", 1.0f, true, false, "Under", 0, 1},
        GroupCase{"hidden for good", 0.0f, false, false, "Under", 0, 1}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "not
      // interactable" becomes "not_interactable". The names must also stay unique within the
      // suite.
      std::string name = info.param.what;
      for (char& c : name) if (c == ' ') c = '_';
      return name;
    });

TEST(Button, ClickNeedsPressAndReleaseOverIt) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  Image& image = ui.ImageElement(canvas, "Button", {200, 200});
  Button& button = image.sceneObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });

  // Injected input is acted on during a frame, so each step needs its own Frame before its effect
  // is checked. The button covers screen x 220 to 320 and y 430 to 530.
  Input::InjectPress(270, 480);
  ui.world.Frame();
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(image.stateTint(), button.colors().pressed);
  Input::InjectMove(500, 900);  // off the button, no drag handler: release away
  ui.world.Frame();
  Input::InjectRelease();
  ui.world.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(image.stateTint(), button.colors().normal);

  // A full tap after the abandoned press counts exactly once, so the earlier press left nothing
  // behind.
  ui.Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(false);
  ui.Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.stateTint(), button.colors().disabled);
}

TEST(Button, ScaleFeedbackShrinksWhilePressedAndRestores) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  Button& button = ui.ImageElement(canvas, "Button", {200, 200}).sceneObject().AddComponent<Button>();
  button.SetTransition(Selectable::Transition::Scale);
  button.SetPressedScale(0.9f);
  Input::InjectPress(270, 480);
  ui.world.Frame();
  // Checked after a single frame, so the scale has to reach its target at once; easing it over
  // several frames would fail here.
  EXPECT_NEAR(button.transform().localScale().x, 0.9f, 1e-5f);
  Input::InjectRelease();
  ui.world.Frame();
  EXPECT_NEAR(button.transform().localScale().x, 1.0f, 1e-5f);
}

// A strip of three pages 800 wide in a masked viewport as wide as one page,
// a button on page 0.
struct Strip {
  explicit Strip(UiWorld& ui) {
    Canvas& canvas = ui.MakeCanvas();
    Image& viewportImage = ui.ImageElement(canvas, "Viewport", {800, 1000});
    viewportImage.sceneObject().AddComponent<RectMask>();
    view = &viewportImage.sceneObject().AddComponent<PagedScrollView>();
    content = &ui.Element(viewportImage, "Content", {2400, 1000});
    // Anchor and pivot both sit at the left middle, so the anchored x is 0 when page 0 shows and
    // falls by 800 for each page further on.
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->sceneObject().AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 3; ++i) ui.ImageElement(*content, "Page" + std::to_string(i), {800, 1000});
    Image& b = ui.ImageElement(content->sceneObject().children()[0]->transform(), "Buy", {300, 150});
    button = &b.sceneObject().AddComponent<Button>();
    // The handler captures this, so a Strip must not be copied or moved, and must outlive any tap
    // on the button.
    button->onClick.Add([this] { ++clicks; });
    view->SetContent(content);
    // The frame lets the layout group place the pages side by side before a test reads positions
    // or injects input.
    ui.world.Frame();
  }
  PagedScrollView* view;
  RectTransform* content;
  Button* button;
  int clicks = 0;
};

TEST(PagedScrollView, FlickMovesOnePageAndCancelsTheButton) {
  UiWorld ui;
  Strip s(ui);
  EXPECT_EQ(s.view->pageCount(), 3);
  EXPECT_NEAR(s.view->PagePosition(1), -800.0f, 1e-3f);
  // Page 1 lies right of the viewport (screen x 470..870), masked: the
  // pointer cannot reach it there.
  EXPECT_EQ(NamesAt({500, 480}), (Names{}));
  EXPECT_EQ(NamesAt({460, 480}), (Names{"Page0", "Viewport"}));

  // The pointer travels 90 screen pixels, 180 reference, well short of half a page, so it is the
  // speed that turns the page. The content follows the pointer and keeps the button under it, so
  // the click is dropped because of the drag, not because the release missed.
  Input::InjectPress(270, 480);  // on the buy button
  ui.world.Frame();
  for (float x : {250.0f, 220.0f, 180.0f}) {  // 20 px steps = 40 reference px
    Input::InjectMove(x, 480);
    ui.world.Frame();
  }
  Input::InjectRelease();
  ui.world.Frame();
  EXPECT_EQ(s.clicks, 0);
  EXPECT_FALSE(s.button->isPressed());
  // The current page changes on release, while the content still has to slide there; the simulated
  // time below lets it arrive.
  EXPECT_EQ(s.view->currentPage(), 1);
  ui.world.Simulate(0.3f);
  EXPECT_NEAR(s.content->anchoredPosition().x, -800.0f, 1e-3f);
  EXPECT_FALSE(s.view->isMoving());
}

TEST(PagedScrollView, SlowDragSnapsToTheNearestPage) {
  UiWorld ui;
  Strip s(ui);
  // With false the content jumps straight to -2 * 800 = -1600, with no frame needed in between.
  s.view->GoToPage(2, false);
  EXPECT_NEAR(s.content->anchoredPosition().x, -1600.0f, 1e-3f);
  Input::InjectPress(270, 480);
  ui.world.Frame();
  // Drag right by 150 screen px (300 reference) in 2 px steps: no flick.
  for (int i = 1; i <= 75; ++i) {
    Input::InjectMove(270.0f + 2.0f * i, 480);
    ui.world.Frame();
  }
  EXPECT_NEAR(s.content->anchoredPosition().x, -1600.0f + 300.0f, 1e-2f);
  Input::InjectRelease();
  ui.world.Simulate(0.3f);
  EXPECT_EQ(s.view->currentPage(), 2);  // -1300 is still nearer page 2
  EXPECT_NEAR(s.content->anchoredPosition().x, -1600.0f, 1e-3f);

  s.view->horizontal = false;  // the shop locks the strip while picking
  Input::InjectPress(270, 480);
  ui.world.Frame();
  Input::InjectMove(100, 480);
  ui.world.Frame();
  Input::InjectRelease();
  ui.world.Simulate(0.3f);
  EXPECT_NEAR(s.content->anchoredPosition().x, -1600.0f, 1e-3f);
}

}  // namespace
}  // namespace platform::testing
