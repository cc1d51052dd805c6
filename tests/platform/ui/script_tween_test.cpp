// The `click` script line and the interface tweens.
#include <gtest/gtest.h>

#include "platform/engine/script.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_script.h"
#include "platform/ui/ui_tweens.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

// Plays a script for at most 20 frames and returns how it ended; Running means it was not done by
// then. Each frame runs the world before the script, so input a command injects in Tick is read by
// the next Frame.
ScriptRunner::Outcome RunScript(UiWorld& ui, const std::string& text, std::string* failure = nullptr) {
  // Comes before LoadText so that `click` is known when the script is read. It runs again for
  // every script, so registering twice must do no harm.
  RegisterUiScriptCommands();
  ScriptRunner runner;
  EXPECT_FALSE(runner.LoadText(text, "test.txt").has_value());
  ScriptRunner::Outcome outcome = ScriptRunner::Outcome::Running;
  for (int frame = 0; frame < 20 && outcome == ScriptRunner::Outcome::Running; ++frame) {
    ui.world.Frame();
    outcome = runner.Tick(1.0f / 60.0f);
  }
  ui.world.Frame();  // the release is read in the next frame
  if (failure) *failure = runner.failure();
  return outcome;
}

TEST(ClickCommand, PressesTheNamedElementThroughTheEventSystem) {
  UiWorld ui({1080, 2340});
  Canvas& canvas = ui.MakeCanvas();
  RectTransform& corner = ui.Element(canvas, "PlayButton", {300, 200}, {-200, 300});
  corner.SetAnchors({1, 0}, {1, 0});
  // The image gives the pointer something to hit; the button alone draws nothing.
  corner.sceneObject().AddComponent<Image>();
  Button& play = corner.sceneObject().AddComponent<Button>();
  int plays = 0;
  play.onClick.Add([&] { ++plays; });
  EXPECT_EQ(RunScript(ui, "click PlayButton\n"), ScriptRunner::Outcome::Finished);
  EXPECT_EQ(plays, 1);

  // A blocking panel on top takes the press: the button is not clicked.
  Canvas& popup = ui.MakeCanvas("Popup", 10);
  // Far larger than the window and on a canvas with sorting order 10 against 0, so it covers the
  // button wherever the button lies.
  ui.ImageElement(popup, "Shade", {5000, 5000});
  // The command finishes even though the press was blocked, so only the count tells whether the
  // button was clicked.
  EXPECT_EQ(RunScript(ui, "click PlayButton\n"), ScriptRunner::Outcome::Finished);
  EXPECT_EQ(plays, 1);
  popup.sceneObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  EXPECT_EQ(RunScript(ui, "click PlayButton\n"), ScriptRunner::Outcome::Finished);
  EXPECT_EQ(plays, 2);

  std::string failure;
  // A name that matches no element fails the script, and the message has to contain that name.
  EXPECT_EQ(RunScript(ui, "click Nowhere\n", &failure), ScriptRunner::Outcome::Failed);
  EXPECT_NE(failure.find("Nowhere"), std::string::npos);
}

TEST(UiTweens, FadeFillAndMoveReachTheirEnds) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  auto& group = canvas.sceneObject().AddComponent<CanvasGroup>();
  Image& ring = ui.ImageElement(canvas, "Ring", {100, 100});
  ring.SetType(Image::Type::Filled);
  ring.SetFillAmount(0.0f);
  UiTweens::FadeTo(group, 0.0f, 0.3f);
  UiTweens::FillTo(ring, 1.0f, 0.5f).SetEase(Ease::Linear);
  UiTweens::AnchorPosTo(ring.rectTransform(), {40, -60}, 0.2f);
  ui.world.Simulate(0.25f);
  // A linear fill over 0.5 s is half done after 0.25 s. The tolerance of 0.04 leaves room for one
  // step of 1/60 s, which is 0.033 of the fill.
  EXPECT_NEAR(ring.fillAmount(), 0.5f, 0.04f);
  EXPECT_EQ(ring.rectTransform().anchoredPosition(), Vec2(40, -60));
  ui.world.Simulate(0.5f);
  EXPECT_EQ(group.alpha(), 0.0f);
  EXPECT_EQ(ring.fillAmount(), 1.0f);
  // The ring's own colour was never changed: the zero comes from the group's alpha.
  EXPECT_EQ(ring.DrawColor().a, 0.0f);
}

TEST(UiTweens, SpeedBasedSliderTakesTwoSecondsForAFullBar) {
  UiWorld ui;
  Slider& slider = ui.Element(ui.MakeCanvas(), "Progress", {600, 40}).sceneObject().AddComponent<Slider>();
  // Speed-based makes 0.5 a rate per second instead of a duration: 1.0 / 0.5 = 2 s for the bar, so
  // half of it after one second.
  UiTweens::ValueTo(slider, 1.0f, 0.5f).SetSpeedBased().SetEase(Ease::Linear).SetUpdate(true);
  ui.world.Simulate(1.0f);
  EXPECT_NEAR(slider.value(), 0.5f, 0.02f);
  // The tween stops quietly with its slider.
  EXPECT_EQ(Tweens::Kill(slider), 1);
  UiTweens::ValueTo(slider, 0.0f, 1.0f);
  // The tween started just above is still running here. The step that follows must not touch the
  // slider, and neither may the test, since the reference now dangles.
  DestroyNow(&slider.sceneObject());
  ui.world.Simulate(1.0f);
}

}  // namespace
}  // namespace platform::testing
