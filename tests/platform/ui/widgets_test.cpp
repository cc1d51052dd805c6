// Fill geometry, slider values, text editing and screen-to-rect conversion.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_sprites.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

// One row of the fill table. Positions are local to a rect centred on its pivot, so a 200 x 100
// rect runs from (-100, -50) to (100, 50).
struct FillCase {
  const char* what;
  Image::FillMethod method;
  // The meaning depends on the method: 0 is left and 1 right for horizontal, 0 bottom and 1 top
  // for vertical, and 0 bottom, 1 right and 2 top for radial.
  int origin;
  bool clockwise;
  float amount;
  Vec2 size;
  float area;
  std::vector<Vec2> outline;  // vertices expected in the mesh (empty: not checked)
};

class FillGeometry : public ::testing::TestWithParam<FillCase> {};

// Builds the mesh directly, without a frame or a painter, and checks it in three ways: the area
// shows how much is covered, the listed vertices show which part, and the texture coordinates show
// that the picture is cut off, not squeezed.
TEST_P(FillGeometry, CoversTheFilledPart) {
  const FillCase& k = GetParam();
  UiWorld ui;
  Image& image = ui.ImageElement(ui.MakeCanvas(), "Fill", k.size);
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(k.method);
  image.SetFillOrigin(k.origin);
  image.SetFillClockwise(k.clockwise);
  image.SetFillAmount(k.amount);
  UiMesh mesh;
  image.BuildMesh(mesh);
  EXPECT_NEAR(mesh.Area(), k.area, 0.05f);
  std::vector<Vec2> positions;
  for (const UiVertex& v : mesh.vertices) positions.push_back(v.position);
  // The outline is a subset: the mesh may hold further vertices, for example where triangles meet,
  // and their order does not matter.
  for (const Vec2& p : k.outline) {
    const bool found = std::any_of(positions.begin(), positions.end(),
                                   [&](const Vec2& q) { return glm::length(p - q) < 1e-3f; });
    EXPECT_TRUE(found) << "missing vertex " << p.x << "," << p.y;
  }
  // Texture coordinates follow positions across the rect (no sprite: 0..1).
  for (const UiVertex& v : mesh.vertices) {
    // Adding half the size moves the origin to the lower left corner. In a rect 200 wide, x = -50
    // becomes (-50 + 100) / 200 = 0.25.
    const Vec2 expected = (v.position + k.size * 0.5f) / k.size;
    EXPECT_NEAR(v.uv.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.uv.y, expected.y, 1e-4f);
  }
}

using M = Image::FillMethod;
// Straight fills take their share of the area: 0.25 of 200 x 100 is 5000. Radial fills take their
// share of the angle, so the area only matches at some amounts. An eighth is a 45 degree triangle
// of 1250, but 0.6 gives two quadrants of 2500 and a triangle of 908, about 5908 instead of 6000.
// The function at the end turns `what` into the test's name, so each must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillGeometry,
    ::testing::Values(
        FillCase{"horizontal_left_quarter", M::Horizontal, 0, true, 0.25f, {200, 100}, 5000, {{-100, -50}, {-50, 50}}},
        FillCase{"horizontal_right_quarter", M::Horizontal, 1, true, 0.25f, {200, 100}, 5000, {{50, -50}, {100, 50}}},
        FillCase{"vertical_bottom_half", M::Vertical, 0, true, 0.5f, {200, 100}, 10000, {{-100, -50}, {100, 0}}},
        FillCase{"vertical_top_30", M::Vertical, 1, true, 0.3f, {200, 100}, 6000, {{-100, 20}, {100, 50}}},
        FillCase{"radial_top_quarter_clockwise", M::Radial360, 2, true, 0.25f, {100, 100}, 2500,
                 {{0, 0}, {0, 50}, {50, 50}, {50, 0}}},
        FillCase{"radial_bottom_eighth_counter", M::Radial360, 0, false, 0.125f, {100, 100}, 1250,
                 {{0, 0}, {0, -50}, {50, -50}}},
        // From the right edge clockwise through 216°: two full quadrants, then
        // 36° past the left edge, ending at (−50, 50·tan 36°).
        FillCase{"radial_right_60_clockwise", M::Radial360, 1, true, 0.6f, {100, 100}, 5000 + 25 * 50 * std::tan(0.2f * 3.14159265f),
                 {{50, 0}, {50, -50}, {-50, -50}, {-50, 50 * std::tan(0.2f * 3.14159265f)}}},
        FillCase{"radial_full", M::Radial360, 0, true, 1.0f, {100, 60}, 6000, {}},
        FillCase{"radial_empty", M::Radial360, 0, true, 0.0f, {100, 60}, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Image, FillAmountIsClamped) {
  UiWorld ui;
  Image& image = ui.ImageElement(ui.MakeCanvas(), "Fill", {10, 10});
  // Amounts outside 0 to 1 are pulled to the nearer end when set, so the getter already returns
  // the clamped value.
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  image.SetFillAmount(-0.2f);
  EXPECT_EQ(image.fillAmount(), 0.0f);
}

struct SliderCase {
  float min, max;
  bool whole;
  float set;
  float expected;
  // The place of `expected` within the range, not of `set`: 14.6 in 10 to 20 rounds to 15, which
  // is (15 - 10) / (20 - 10) = 0.5.
  float normalized;
};

class SliderValues : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValues, ClampsRoundsAndMovesTheFill) {
  const SliderCase& k = GetParam();
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  Slider& slider = ui.Element(canvas, "Slider", {600, 40}).sceneObject().AddComponent<Slider>();
  // Zero size, so the width checked below comes from the anchors the slider sets and from nothing
  // else.
  RectTransform& fill = ui.Element(slider, "Fill", {0, 0});
  slider.SetFillRect(&fill);
  slider.SetRange(k.min, k.max);
  slider.SetWholeNumbers(k.whole);
  // The listener is added after the range and rounding are set up, so it hears only what SetValue
  // causes.
  std::vector<float> heard;
  slider.onValueChanged.Add([&](float v) { heard.push_back(v); });
  slider.SetValue(k.set);
  EXPECT_FLOAT_EQ(slider.value(), k.expected);
  EXPECT_NEAR(slider.normalizedValue(), k.normalized, 1e-5f);
  // The fill takes its share of the slider's 600: a normalized 0.25 gives 150.
  EXPECT_NEAR(fill.rect().width, 600.0f * k.normalized, 1e-3f);
  slider.SetValue(k.set);  // unchanged: nobody is told again
  // A result equal to the minimum is where the slider already stood, so nothing is announced: 3 in
  // 10 to 20 clamps to 10. Any other result is announced once, although SetValue ran twice.
  EXPECT_EQ(heard.size(), k.expected == k.min ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SliderValues,
                         ::testing::Values(SliderCase{0, 1, false, 1.5f, 1.0f, 1.0f},
                                           SliderCase{0, 1, false, -0.2f, 0.0f, 0.0f},
                                           SliderCase{0, 1, false, 0.25f, 0.25f, 0.25f},
                                           SliderCase{10, 20, true, 14.6f, 15.0f, 0.5f},
                                           SliderCase{10, 20, false, 3.0f, 10.0f, 0.0f}));

TEST(Slider, PressSetsTheValueUnderThePointer) {
  UiWorld ui;
  Canvas& canvas = ui.MakeCanvas();
  Image& back = ui.ImageElement(canvas, "Slider", {800, 60});
  Slider& slider = back.sceneObject().AddComponent<Slider>();
  Input::InjectPress(270 + 100, 480);  // 200 reference px right of centre: 3/4
  ui.world.Frame();
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
  // The left edge is 540 reference pixels from the centre and the slider ends at 400, so the
  // pointer is off the element. The drag still belongs to the slider, and the value clamps to 0.
  Input::InjectMove(0, 480);  // dragged past the left end
  ui.world.Frame();
  EXPECT_NEAR(slider.value(), 0.0f, 1e-4f);
  // Input is reached through static calls and not through this world, so the press is ended here
  // instead of being left for the next test.
  Input::InjectRelease();
  ui.world.Frame();
}

// An input field with its label, recording each change and each end of editing in order. The
// callbacks capture `this`, so the object must not be copied or moved while they can still fire.
struct Field {
  explicit Field(UiWorld& ui) {
    Canvas& canvas = ui.MakeCanvas();
    Image& box = ui.ImageElement(canvas, "Name", {600, 120});
    field = &box.sceneObject().AddComponent<InputField>();
    label = &ui.Element(box, "Label", {560, 100}).sceneObject().AddComponent<Text>();
    field->SetTextComponent(label);
    field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
  }
  InputField* field;
  Text* label;
  std::vector<std::string> changes, ends;
};

TEST(InputField, EditsAtTheCaretWithinTheLimit) {
  UiWorld ui;
  Field f(ui);
  f.field->SetCharacterLimit(4);
  f.field->InsertText("ignored");  // not focused yet
  EXPECT_EQ(f.field->text(), "");
  ui.Tap({270, 480});  // pressing the field selects it
  ASSERT_TRUE(f.field->isFocused());

  f.field->InsertText("Ab");
  // Moves the caret from after "b" to between "A" and "b", so the next insert lands in the middle.
  f.field->MoveCaret(-1);
  f.field->InsertText("\xC3\x87");  // Ç, one character of two bytes
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  EXPECT_EQ(f.field->text(), "A\xC3\x87" "b");
  // Caret positions count characters; in bytes it would be 3.
  EXPECT_EQ(f.field->caretPosition(), 2);
  // Both bytes of the character go at once, or broken UTF-8 would be left behind.
  f.field->Backspace();
  EXPECT_EQ(f.field->text(), "Ab");
  // Two of the four allowed characters are taken, so "xy" goes in at the caret and the rest is
  // dropped. The caret ends after the inserted part, at 1 + 2 = 3.
  f.field->InsertText("xyz12");  // only two more fit
  EXPECT_EQ(f.field->text(), "Axyb");
  EXPECT_EQ(f.field->caretPosition(), 3);
  f.field->SetCaretPosition(0);
  f.field->Backspace();  // nothing before the caret
  f.field->DeleteForward();
  EXPECT_EQ(f.field->text(), "xyb");
  EXPECT_EQ(f.label->text(), "xyb");
  // Five edits, five reports. The insert without focus, the caret moves and the backspace at the
  // start changed nothing and are not reported.
  EXPECT_EQ(f.changes, (std::vector<std::string>{"Ab", "A\xC3\x87" "b", "Ab", "Axyb", "xyb"}));
  EXPECT_TRUE(f.ends.empty());

  f.field->Submit();
  EXPECT_FALSE(f.field->isFocused());
  EXPECT_EQ(f.ends, (std::vector<std::string>{"xyb"}));
}

TEST(InputField, WindowEventsReachTheFocusedFieldAndPressingElsewhereEndsTheEdit) {
  UiWorld ui;
  Field f(ui);
  ui.Tap({270, 480});
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // The event's text is a small fixed array, so a longer sample has to fit with its terminating
  // zero.
  std::strcpy(typed.text.text, "Kai");
  EventSystem::HandleEvent(typed);
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.sym = SDLK_BACKSPACE;
  EventSystem::HandleEvent(back);
  EXPECT_EQ(f.field->text(), "Ka");
  // The box covers 300 x 60 screen pixels around (270, 480), so this point is well outside it.
  // Ending the edit this way keeps the text and reports it once.
  ui.Tap({10, 10});  // empty screen
  EXPECT_FALSE(f.field->isFocused());
  EXPECT_EQ(f.ends, (std::vector<std::string>{"Ka"}));
  EventSystem::HandleEvent(typed);  // no field focused: dropped
  EXPECT_EQ(f.field->text(), "Ka");
}

// An orthographic camera at z = −10 looking along +Z, 10 world units high
// across the 960-pixel window.
class OrthoCamera final : public Component, public UiCamera {
 public:
  static constexpr float kPerPixel = 10.0f / 960.0f;
  // All rays share one direction and only their starting points differ, as an orthographic view
  // requires. Pixel (270, 480) starts at the world's x = 0, y = 0.
  UiRay ScreenPointToRay(const Vec2& s) const override {
    return {Vec3((s.x - 270) * kPerPixel, (s.y - 480) * kPerPixel, -10.0f), Vec3(0, 0, 1)};
  }
  // The inverse of ScreenToWorldPoint. The returned z is the distance in front of the camera:
  // world z = -5 gives 5.
  Vec3 WorldToScreenPoint(const Vec3& w) const override {
    return {w.x / kPerPixel + 270, w.y / kPerPixel + 480, w.z + 10.0f};
  }
  Vec3 ScreenToWorldPoint(const Vec3& s) const override {
    return {(s.x - 270) * kPerPixel, (s.y - 480) * kPerPixel, s.z - 10.0f};
  }
};

TEST(RectTransformUtility, ScreenPointToLocalPointOnOverlayCanvas) {
  UiWorld ui;  // 540 x 960: half a screen pixel per reference pixel
  Canvas& canvas = ui.MakeCanvas();
  RectTransform& rect = ui.Element(canvas, "Rect", {400, 200}, {100, 50});
  rect.SetPivot({0, 0});  // pivot at (270 + 50, 480 + 25) = (320, 505)
  OrthoCamera& ignored = ui.world.Create("Camera").AddComponent<OrthoCamera>();
  (void)ignored;
  Vec2 local;
  // The point is (10, 10) screen pixels from the pivot, which is (20, 20) at half a pixel per
  // reference pixel.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {330, 515}, nullptr, local));
  EXPECT_NEAR(local.x, 20.0f, 1e-3f);
  EXPECT_NEAR(local.y, 20.0f, 1e-3f);
  // Overlay canvases ask for no camera: their event camera is none.
  EXPECT_EQ(canvas.eventCamera(), nullptr);
  // Turning the rect by 90 degrees turns the same offset the other way in local space: (20, 20)
  // becomes (20, -20).
  rect.SetRotation(90.0f);  // local x now runs up the screen
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {330, 515}, nullptr, local));
  EXPECT_NEAR(local.x, 20.0f, 1e-3f);
  EXPECT_NEAR(local.y, -20.0f, 1e-3f);
  // With the pivot in the corner the rect spans 0 to 400 by 0 to 200, so a local y of -20 is
  // outside. Pixel (310, 515) below maps to (20, 20), which is inside.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {330, 515}, nullptr));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {310, 515}, nullptr));
}

TEST(RectTransformUtility, ScreenPointToLocalPointThroughACamera) {
  UiWorld ui;
  OrthoCamera& camera = ui.world.Create("Camera").AddComponent<OrthoCamera>();
  Canvas& canvas = ui.MakeCanvas();
  canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas.SetPlaneDistance(5.0f);
  canvas.SetWorldCamera(Ref<UiCamera>(&camera));
  // The camera stands at z = -10 and looks along +Z, so a plane distance of 5 puts the canvas at
  // -5.
  EXPECT_NEAR(canvas.transform().position().z, -5.0f, 1e-4f);
  RectTransform& rect = ui.Element(canvas, "Rect", {200, 200}, {100, 0});
  // The rect's centre is 100 reference = 50 screen pixels right of the middle.
  Vec2 local;
  // The rect's centre is at pixel (320, 480). The point is (10, -20) from it, or (20, -40) in
  // reference pixels.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {270 + 60, 480 - 20},
                                                                       canvas.eventCamera(), local));
  EXPECT_NEAR(local.x, 20.0f, 1e-3f);
  EXPECT_NEAR(local.y, -40.0f, 1e-3f);
  const Vec3 centre = rect.transform().position();
  // The way back: the centre's world x is 50 * 10 / 960 = 0.52, which must project to 270 + 50 =
  // 320 again.
  const Vec2 onScreen = RectTransformUtility::WorldToScreenPoint(&camera, centre);
  EXPECT_NEAR(onScreen.x, 320.0f, 1e-2f);
  EXPECT_NEAR(onScreen.y, 480.0f, 1e-2f);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

TEST(Text, WrapsAlignsAndFitsInsideItsRect) {
  UiWorld ui({1080, 1920});
  Text& label = ui.Element(ui.MakeCanvas(), "Label", {400, 300}).sceneObject().AddComponent<Text>();
  ASSERT_TRUE(label.font());
  label.SetText("GET READY FOR THE NEXT STAGE");
  label.SetFontSize(60);
  label.SetAlignment(TextAnchor::UpperRight);
  const TextLayout wrapped = label.Layout();
  // At size 60 the text needs more than one line in 400; the checks on the fitted size below rely
  // on this.
  ASSERT_GE(wrapped.lines.size(), 2u);
  for (const auto& line : wrapped.lines) {
    EXPECT_LE(line.width, 400.0f + 0.01f);
    // Right-aligned: each line ends at the rect's right edge (x = 200).
    EXPECT_NEAR(wrapped.CaretPosition(line.first + line.count).x, 200.0f, 1e-3f);
  }
  // Upper: the first baseline sits one ascent below the top edge (y = 150).
  EXPECT_NEAR(wrapped.lines[0].baseline, 150.0f - wrapped.ascent, 1e-3f);

  label.SetWrap(false);
  label.SetBestFit(true, 10, 200);
  const TextLayout fitted = label.Layout();
  ASSERT_EQ(fitted.lines.size(), 1u);
  EXPECT_LE(fitted.lines[0].width, 400.0f + 0.01f);
  // One line at 60 was too wide for the rect, so without wrapping a size that fits must be
  // smaller. The lower bound is the minimum given to SetBestFit.
  EXPECT_LT(fitted.size, 60.0f);
  EXPECT_GE(fitted.size, 10.0f);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// Every icon has a name it is found by, and draws something in its square.
TEST(UiSprites, EveryIconIsFoundByNameAndDrawsSomething) {
  // Count closes the enumeration, so a new icon placed before it is tested without a change here.
  for (int i = 0; i < static_cast<int>(UiIcon::Count); ++i) {
    const auto icon = static_cast<UiIcon>(i);
    const std::string name(UiSprites::IconName(icon));
    SCOPED_TRACE(name);
    const auto sprite = UiSprites::Find("icon/" + name);
    ASSERT_TRUE(sprite);
    // Compares pointers: looking up by name must return the shared sprite itself, not an equal
    // copy.
    EXPECT_EQ(sprite, UiSprites::Icon(icon));
    const auto& pixels = sprite->texture->pixels();
    int opaque = 0;
    // Starts at byte 3 and steps by 4 to read only the alpha of each RGBA pixel.
    for (std::size_t p = 3; p < pixels.size(); p += 4) opaque += pixels[p] > 128;
    EXPECT_GT(opaque, static_cast<int>(pixels.size() / 4 / 20));  // at least 5 % of the square
  }
}

}  // namespace
}  // namespace platform::testing
