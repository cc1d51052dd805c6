/*
 * Builds two full-screen widget trees, one for the end of a stage and one for the revive offer.
 * Each builder adds the screen's component first, then fills that component's fields as the
 * widgets are made, so the component can later drive widgets it did not create. Siblings made
 * later lie over earlier ones, which is why backdrops come first and the flying coins last. Each
 * tree is switched off before it is stored in the manager, and the click handlers added here call
 * straight into the screen components.
 */
#include "ui/end_screens.h"

#include <string>

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "ui/ui_builder.h"
#include "ui/ui_finish.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"
#include "ui/ui_revive.h"

using namespace platform;

namespace {

constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kGold = 0xFFC93C;
constexpr std::uint32_t kGreen = 0x22C55E;
constexpr std::uint32_t kOrange = 0xF97316;
// Confetti and flying coins are made once with the screen and start inactive, so these two counts
// fix how many pieces exist.
constexpr int kConfettiPieces = 48;
constexpr int kFlyingCoins = 10;

// A big rounded button whose whole body (lip, face and label) scales and
// fades as one: the holder carries the button and a canvas group.
struct BigButton {
  // These refer to widgets that live in the scene, so the struct can be returned by value. Callers
  // hang extra decoration on the face, which then moves with the button.
  Button& button;
  Image& face;
  Text& label;
};

// Every inner measure follows from the height. A 680 by 200 button gets a corner radius of 72, a
// gloss band 652 by 84 whose centre sits 50 below the top edge, and a label of size 100. The lip
// is the same size as the face but 14 lower, so only its bottom edge shows.
BigButton MakeBigButton(UiBuilder& ui, Component& parent, const std::string& name, const std::string& text,
                        Vec2 size, Vec2 anchor, Vec2 offset, std::uint32_t colour) {
  RectTransform& holder = ui.Element(parent, name, size, anchor, offset);
  holder.sceneObject().AddComponent<CanvasGroup>();
  // The lip and the text outline are darker multiples of this colour. For kGreen (34, 197, 94) the
  // factor 0.66 gives a lip of about (22, 130, 62); the fourth factor is 1, so alpha is kept.
  const Color face = UiBuilder::Hex(colour);
  ui.Panel(holder, "Lip", size.y * 0.36f, size, {0.5f, 0.5f}, {0, -14}, face * Color(0.66f, 0.66f, 0.66f, 1));
  Image& top = ui.Panel(holder, "Face", size.y * 0.36f, size, {0.5f, 0.5f}, {0, 0}, face);
  // The holder has no image of its own, so the face has to catch the press for the Button on its
  // parent.
  top.SetRaycastTarget(true);
  // A lighter band over the upper half gives the face a glossy top.
  ui.Panel(top, "Gloss", size.y * 0.3f, {size.x - 28, size.y * 0.42f}, {0.5f, 1}, {0, -size.y * 0.25f},
           UiBuilder::Hex(0xFFFFFF, 0.16f));
  Text& label = ui.Label(top, "Label", text, size.y * 0.5f, size, {0.5f, 0.5f}, {0, 4}, UiBuilder::Hex(0xFFFFFF),
                         Text::Effect::Outline);
  label.SetEffectColor(face * Color(0.45f, 0.45f, 0.45f, 1));
  // The button sits on the holder, not on the face, so the scale transition moves lip, face and
  // label together.
  auto& button = holder.sceneObject().AddComponent<Button>();
  button.SetTransition(Selectable::Transition::Scale);
  return {button, top, label};
}

// With 48 pieces, the 16 whose index divides by 3 are 30 by 30 squares and the other 32 are 22 by
// 44 strips. They all start gold, in the centre and inactive.
void BuildConfetti(UiBuilder& ui, RectTransform& parent, UIFinish& finish) {
  RectTransform& holder = ui.Element(parent, "Confetti", {0, 0}, {0.5f, 0.5f}, {0, 0});
  for (int i = 0; i < kConfettiPieces; ++i) {
    const Vec2 size = i % 3 == 0 ? Vec2(30, 30) : Vec2(22, 44);
    Image& piece = ui.Panel(holder, "Piece", 6, size, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGold));
    piece.sceneObject().SetActive(false);
  }
  // Only the holder is stored, so the pieces are reached as its children; anything else parented
  // here would be mixed in with them.
  finish.confetti = holder;
}

void BuildFinish(UiBuilder& ui, RectTransform& root, UIManager& manager) {
  RectTransform& screen = ui.Stretch(root, "Finish");
  auto& finish = screen.sceneObject().AddComponent<UIFinish>();
  finish.canvas = screen.sceneObject().AddComponent<CanvasGroup>();

  // The zero size and anchors do not matter, because SetStretch on the next line makes the panel
  // fill the screen.
  Image& dim = ui.Panel(screen, "Backdrop", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x0B1020, 0.62f));
  dim.rectTransform().SetStretch();
  dim.SetRaycastTarget(true);  // the stage behind takes no taps

  // The title hangs on the screen itself, outside both panels, so switching between win and fail
  // does not hide it.
  finish.levelComplete = ui.Label(screen, "LevelComplete", "LEVEL 1 COMPLETED", 84, {1060, 130}, {0.5f, 1},
                                  {0, -300}, UiBuilder::Hex(kGold), Text::Effect::Outline);

  // --- win panel -------------------------------------------------------------
  RectTransform& win = ui.Stretch(screen, "WinPanel");
  // The confetti is built first in the win panel, so it lies behind the glow, the trophy and the
  // card.
  BuildConfetti(ui, win, finish);
  ui.Picture(win, "Glow", UiSprites::Circle(), {500, 500}, {0.5f, 0.5f}, {0, 330}, UiBuilder::Hex(kGold, 0.22f));
  ui.Picture(win, "GlowCore", UiSprites::Circle(), {340, 340}, {0.5f, 0.5f}, {0, 330}, UiBuilder::Hex(kGold, 0.3f));
  ui.Icon(win, UiIcon::Trophy, {280, 280}, {0.5f, 0.5f}, {0, 340});
  ui.Icon(win, UiIcon::Star, {110, 110}, {0.5f, 0.5f}, {-220, 260});
  ui.Icon(win, UiIcon::Star, {130, 130}, {0.5f, 0.5f}, {225, 400});

  ui.Panel(win, "Card", 60, {880, 380}, {0.5f, 0.5f}, {0, -20}, UiBuilder::Hex(kInk, 0.78f));
  RectTransform& kills = ui.Element(win, "Kills", {400, 320}, {0.5f, 0.5f}, {-210, -20});
  ui.Label(kills, "Caption", "ENEMIES", 48, {400, 70}, {0.5f, 1}, {0, -40}, UiBuilder::Hex(0xE2E8F0),
           Text::Effect::None);
  finish.killsText = ui.Label(kills, "Value", "x0", 120, {400, 160}, {0.5f, 0.5f}, {0, -20},
                              UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  finish.killsGroup = kills;
  ui.Panel(win, "Divider", 4, {6, 240}, {0.5f, 0.5f}, {0, -20}, UiBuilder::Hex(0xFFFFFF, 0.18f));
  RectTransform& coins = ui.Element(win, "Coins", {400, 320}, {0.5f, 0.5f}, {210, -20});
  ui.Label(coins, "Caption", "REWARD", 48, {400, 70}, {0.5f, 1}, {0, -40}, UiBuilder::Hex(0xE2E8F0),
           Text::Effect::None);
  ui.Icon(coins, UiIcon::Coin, {110, 110}, {0.5f, 0.5f}, {-110, -20});
  Text& amount = ui.Label(coins, "Value", "+0", 110, {250, 160}, {0.5f, 0.5f}, {85, -20}, UiBuilder::Hex(kGold),
                          Text::Effect::Outline);
  // Left alignment keeps the number beside the coin whatever its length: the icon ends at x -55
  // and the text box starts at -40, both from the centre of the group.
  amount.SetAlignment(TextAnchor::MiddleLeft);
  finish.moneysText = amount;
  finish.moneysGroup = coins;

  // The bar towards the next level-locked skin; hidden unless one is pending.
  RectTransform& skin = ui.Element(win, "SkinProgress", {800, 90}, {0.5f, 0.5f}, {0, -300});
  ui.Panel(skin, "Track", 30, {800, 60}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kInk, 0.7f));
  finish.skinProgress = skin;

  BigButton next = MakeBigButton(ui, win, "ContinueButton", "CONTINUE", {680, 200}, {0.5f, 0}, {0, 360}, kGreen);
  // CONTINUE is handed over with no click handler attached here, unlike RETRY below, which is
  // wired to FailNext at once.
  finish.winButton = next.button;
  finish.winScreen = win;

  // --- fail panel ------------------------------------------------------------
  RectTransform& fail = ui.Stretch(screen, "FailPanel");
  ui.Picture(fail, "Glow", UiSprites::Circle(), {520, 520}, {0.5f, 0.5f}, {0, 340}, UiBuilder::Hex(0xEF4444, 0.2f));
  Image& badge = ui.Picture(fail, "Badge", UiSprites::Circle(), {320, 320}, {0.5f, 0.5f}, {0, 340},
                            UiBuilder::Hex(0xEF4444));
  ui.Icon(badge, UiIcon::Close, {190, 190}, {0.5f, 0.5f}, {0, 0});
  ui.Label(fail, "Encourage", "So close! Try again", 60, {1000, 100}, {0.5f, 0.5f}, {0, 60},
           UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  BigButton retry = MakeBigButton(ui, fail, "RetryButton", "RETRY", {680, 200}, {0.5f, 0}, {0, 360}, kOrange);
  // The lambda captures the component itself by reference, not a local copy, so it stays valid
  // after this function returns for as long as the component lives. The first argument ties the
  // handler to that component.
  retry.button.onClick.Add(finish, [&finish] { finish.FailNext(); });
  finish.loseButton = retry.button;
  finish.failScreen = fail;

  // Coins that fly from the reward into the balance, over everything else.
  RectTransform& flying = ui.Stretch(win, "FlyingCoins");
  for (int i = 0; i < kFlyingCoins; ++i)
    ui.Icon(flying, UiIcon::Coin, {84, 84}, {0.5f, 0.5f}, {0, 0}).sceneObject().SetActive(false);
  // The coin layer is a child of the win panel, so it disappears with it, and being the last child
  // it covers the card and the button.
  finish.flyingCoins = flying;

  // Screen and panels are switched off separately. To show a result, both the screen and one of
  // its panels have to be made active.
  win.sceneObject().SetActive(false);
  fail.sceneObject().SetActive(false);
  screen.sceneObject().SetActive(false);
  manager.finishModule = finish;
}

void BuildRevive(UiBuilder& ui, RectTransform& root, UIManager& manager) {
  RectTransform& screen = ui.Stretch(root, "Revive");
  auto& revive = screen.sceneObject().AddComponent<UIReviveScreen>();
  revive.group = screen.sceneObject().AddComponent<CanvasGroup>();

  Image& blackout = ui.Panel(screen, "Blackout", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x0B1020, 0.72f));
  blackout.rectTransform().SetStretch();
  blackout.SetRaycastTarget(true);
  revive.blackout = blackout;

  revive.header = ui.Label(screen, "Header", "LEVEL 1 FAILED", 84, {1040, 120}, {0.5f, 1}, {0, -330},
                           UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  ui.Label(screen, "Question", "CONTINUE?", 132, {1040, 170}, {0.5f, 1}, {0, -480}, UiBuilder::Hex(kGold),
           Text::Effect::Outline);

  // The countdown ring: a filled disc drained clockwise, a dark core over it.
  ui.Picture(screen, "RingTrack", UiSprites::Circle(), {460, 460}, {0.5f, 0.5f}, {0, 200},
             UiBuilder::Hex(0xFFFFFF, 0.14f));
  // The core and the play icon are children of the ring and lie over it. A core of 370 on a disc
  // of 460 leaves a visible band 45 wide.
  Image& ring = ui.Picture(screen, "Ring", UiSprites::Circle(), {460, 460}, {0.5f, 0.5f}, {0, 200},
                           UiBuilder::Hex(kGold));
  ring.SetType(Image::Type::Filled);
  ring.SetFillMethod(Image::FillMethod::Radial360);
  ring.SetFillOrigin(2);
  ring.SetFillClockwise(true);
  ui.Picture(ring, "Core", UiSprites::Circle(), {370, 370}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kInk, 0.95f));
  ui.Icon(ring, UiIcon::Play, {190, 190}, {0.5f, 0.5f}, {14, 0});
  revive.counterProgressCenter = ring;

  // The countdown bar under the ring.
  ui.Panel(screen, "LineTrack", 22, {720, 44}, {0.5f, 0.5f}, {0, -110}, UiBuilder::Hex(kInk, 0.8f));
  Image& line = ui.Picture(screen, "Line", UiSprites::RoundedRect(18), {700, 28}, {0.5f, 0.5f}, {0, -110},
                           UiBuilder::Hex(kGold));
  // With the aspect preserved, the sprite's own proportions would shape the bar instead of the 700
  // by 28 box, and the horizontal fill would not run the full length of the track.
  line.SetPreserveAspect(false);
  line.SetType(Image::Type::Filled);
  line.SetFillMethod(Image::FillMethod::Horizontal);
  revive.counterProgressLine = line;

  // The revive button: a video icon and the word, with a shine and a flash.
  BigButton watch = MakeBigButton(ui, screen, "ReviveButton", "REVIVE", {700, 210}, {0.5f, 0}, {0, 520}, kGreen);
  watch.button.SetTransition(Selectable::Transition::None);  // its pulse owns the scale
  // The word moves 60 to the right to make room for the video badge, which covers x 45 to 175 from
  // the left edge of the face.
  watch.label.rectTransform().SetAnchoredPosition({60, 4});
  Image& videoBadge = ui.Panel(watch.face, "VideoBadge", 26, {130, 96}, {0, 0.5f}, {110, 2}, UiBuilder::Hex(0xFFFFFF));
  ui.Icon(videoBadge, UiIcon::Play, {64, 64}, {0.5f, 0.5f}, {4, 0}, UiBuilder::Hex(kGreen));
  // The mask cuts the face's children to its rectangle. The flare needs this: it is 320 tall on a
  // button of 210 and its centre starts 50 outside the left edge. The lip is a sibling of the
  // face, so it is not cut.
  watch.face.sceneObject().AddComponent<RectMask>();
  Image& flash = ui.Panel(watch.face, "Flash", 70, {700, 210}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xFFFFFF, 0.0f));
  Image& flare = ui.Panel(watch.face, "Flare", 10, {70, 320}, {0, 0.5f}, {-50, 0}, UiBuilder::Hex(0xFFFFFF, 0.45f));
  flare.transform().SetLocalEulerAngles({0, 0, -22});
  // This goes on the holder next to the Button, so an animation of its object carries the whole
  // button. The revive screen stores this component, not the Button, as its reviveButton.
  auto& perfect = watch.button.sceneObject().AddComponent<UIPerfectButton>();
  perfect.button = watch.button;
  perfect.flash = flash;
  perfect.flare = flare;
  perfect.playOnAwake = false;  // the offer starts it once the button has popped in
  watch.button.onClick.Add(revive, [&revive] { revive.Revive_Watch(); });
  revive.reviveButton = perfect;

  Text& decline = ui.Label(screen, "ReviveDeclineButton", "No thanks", 56, {520, 110}, {0.5f, 0}, {0, 300},
                           UiBuilder::Hex(0xFFFFFF, 0.0f), Text::Effect::None);
  // The text has no panel behind it, so the label itself must catch the tap. It starts with alpha
  // 0, and the Button is added to the same object.
  decline.SetRaycastTarget(true);
  auto& declineButton = decline.sceneObject().AddComponent<Button>();
  declineButton.onClick.Add(revive, [&revive] { revive.CloseReviveScreen(true); });
  revive.noThanks = decline;

  screen.sceneObject().SetActive(false);
  manager.reviveScreen = revive;
}

}  // namespace

// The revive screen is made second, so it lies over the finish screen if both are active.
void BuildEndScreens(UiBuilder& ui, RectTransform& root, UIManager& manager) {
  BuildFinish(ui, root, manager);
  BuildRevive(ui, root, manager);
}
