// The chest room's screen, built in code: the prize card at the top, the
// 3 × 3 grid of chests, the three keys, the prompt, the key video button,
// the decline link and the pop-up that celebrates the prize.
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "progression/ui_chest.h"
#include "progression/ui_chest_room.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

namespace {

constexpr std::uint32_t kGold = 0xFFC93C;
constexpr std::uint32_t kWood = 0xA0522D;
constexpr std::uint32_t kWoodDark = 0x7C3A12;
// Distance between the centres of neighbouring chests, with cards 20 smaller: 260 wide cards in
// steps of 280 leave a gap of 20.
constexpr float kCell = 280.0f;

// Light rays around a centre: thin bars turned about it.
RectTransform& Rays(UiBuilder& ui, Component& parent, const std::string& name, float length, int count, Color colour) {
  RectTransform& rays = ui.Element(parent, name, {length, length}, {0.5f, 0.5f}, {0, 0});
  for (int i = 0; i < count; ++i) {
    Image& ray = ui.Panel(rays, "Ray", 12, {28, length}, {0.5f, 0.5f}, {0, 0}, colour);
    ray.transform().SetLocalEulerAngles({0, 0, 180.0f * static_cast<float>(i) / static_cast<float>(count)});
  }
  return rays;
}

// Builds one closed chest in the grid cell given by index, filled row by row from the top left,
// with positions measured from the grid's centre. Index 0 lands at (-280, 280), index 4 at (0, 0)
// and index 5 at (280, 0). An index of 9 or more would fall below the 3 × 3 grid.
UIChest* MakeChest(UiBuilder& ui, UIChestRoom& room, RectTransform& grid, int index) {
  const float x = (static_cast<float>(index % 3) - 1.0f) * kCell;
  const float y = (1.0f - static_cast<float>(index / 3)) * kCell;
  Image& cell = ui.Panel(grid, "Chest" + std::to_string(index), 40, {kCell - 20, kCell - 20}, {0.5f, 0.5f}, {x, y},
                         UiBuilder::Hex(0xFFFFFF, 0.06f));
  // The card takes the taps for the whole cell, so a tap beside the drawn chest counts too.
  cell.SetRaycastTarget(true);
  auto& chest = cell.sceneObject().AddComponent<UIChest>();

  Image& glow = ui.Picture(cell, "Highlight", UiSprites::Circle(), {230, 230}, {0.5f, 0.5f}, {0, 0},
                           UiBuilder::Hex(kGold, 0.18f));
  chest.hightlight = glow;
  // The burst has its own group so that it can fade as one piece, and it stays inactive until an
  // opening needs it.
  RectTransform& burst = Rays(ui, cell, "Burst", 300, 8, UiBuilder::Hex(0xFFF3B0, 0.8f));
  burst.sceneObject().AddComponent<CanvasGroup>();
  burst.sceneObject().SetActive(false);
  chest.openEffect = burst;

  // The chest: a wooden body with gold bands, a lid hinged at its back
  // left corner and a gold lock over the seam.
  RectTransform& model = ui.Element(cell, "Model", {210, 180}, {0.5f, 0.5f}, {0, -10});
  // Parts made later are drawn over earlier ones, so the order from here on matters: shadow, body,
  // inside, lid, lock.
  ui.Panel(model, "Shadow", 30, {220, 40}, {0.5f, 0}, {0, -8}, UiBuilder::Hex(0x000000, 0.3f));
  Image& body = ui.Panel(model, "Body", 22, {210, 120}, {0.5f, 0}, {0, 60}, UiBuilder::Hex(kWood));
  ui.Panel(body, "BandLeft", 6, {26, 120}, {0, 0.5f}, {40, 0}, UiBuilder::Hex(kGold));
  ui.Panel(body, "BandRight", 6, {26, 120}, {1, 0.5f}, {-40, 0}, UiBuilder::Hex(kGold));
  ui.Panel(body, "Rim", 6, {210, 14}, {0.5f, 1}, {0, -7}, UiBuilder::Hex(kWoodDark));
  // What shows once the lid swings up: the dark inside and the glint of coins.
  Image& inside = ui.Panel(model, "Inside", 20, {196, 50}, {0.5f, 0}, {0, 146}, UiBuilder::Hex(0x3B1F0E));
  ui.Panel(inside, "Glint", 14, {150, 18}, {0.5f, 0}, {0, 12}, UiBuilder::Hex(kGold, 0.85f));
  // An empty pivot at the model's left edge. The lid hangs from it with an offset of 107, half its
  // width of 214, so turning the hinge swings the lid about its left end instead of its middle.
  RectTransform& hinge = ui.Element(model, "Hinge", {0, 0}, {0, 0}, {0, 118});
  Image& lid = ui.Panel(hinge, "Lid", 30, {214, 74}, {0, 0}, {107, 34}, UiBuilder::Hex(0xB8642F));
  ui.Panel(lid, "LidBandLeft", 6, {26, 74}, {0, 0.5f}, {42, 0}, UiBuilder::Hex(kGold));
  ui.Panel(lid, "LidBandRight", 6, {26, 74}, {1, 0.5f}, {-42, 0}, UiBuilder::Hex(kGold));
  ui.Panel(lid, "Shine", 20, {170, 14}, {0.5f, 1}, {0, -14}, UiBuilder::Hex(0xFFFFFF, 0.22f));
  // A child of the model and not of the hinge, so it does not swing with the lid and can be moved
  // on its own. Being made last, it covers the seam between body and lid.
  Image& lock = ui.Panel(model, "Lock", 10, {48, 58}, {0.5f, 0}, {0, 116}, UiBuilder::Hex(kGold));
  ui.Picture(lock, "Keyhole", UiSprites::Circle(), {16, 16}, {0.5f, 0.5f}, {0, 6}, UiBuilder::Hex(0x3B2410));
  ui.Panel(lock, "Slot", 3, {7, 16}, {0.5f, 0.5f}, {0, -6}, UiBuilder::Hex(0x3B2410));
  chest.chest = model.transform();
  chest.chestLid = hinge.transform();
  chest.chestLock = lock.transform();

  // The reward lies over the chest and has the size of the whole card. Its group must let taps
  // through, or it would cover the card that is meant to receive them.
  RectTransform& item = ui.Element(cell, "Item", {kCell - 20, kCell - 20}, {0.5f, 0.5f}, {0, 0});
  chest.itemUI = item.sceneObject().AddComponent<CanvasGroup>();
  chest.itemUI->SetBlocksRaycasts(false);
  chest.goldIcon = ui.Icon(item, UiIcon::Ruby, {110, 110}, {0.5f, 0.5f}, {0, 20});
  chest.goldText = ui.Label(item, "Count", "0", 64, {220, 80}, {0.5f, 0.5f}, {0, -70}, UiBuilder::Hex(0xFFFFFF),
                            Text::Effect::Outline);
  // Stays last, when the chest's references set in this function are all in place.
  chest.ResetChest();
  (void)room;
  return &chest;
}

}  // namespace

// Builds the parts from back to front and hands the ones that change later to the room's fields.
// Those fields, the chest maker and the list of treasures must be filled before
// InitializeChestRoom is called near the end.
UIChestRoom& BuildChestRoomScreen(UiBuilder& ui, RectTransform& root, UIManager& manager) {
  RectTransform& screen = ui.Stretch(root, "ChestRoom");
  // The room is built inactive so that its first opening is its first enable.
  screen.sceneObject().SetActive(false);
  auto& room = screen.sceneObject().AddComponent<UIChestRoom>();
  room.chestRoomGroup = screen.sceneObject().AddComponent<CanvasGroup>();
  // Both fields refer to one and the same group, so a fade through either changes the whole room.
  room.canvas = room.chestRoomGroup;
  // The zero size is replaced by the stretch over the full screen. As a raycast target the
  // backdrop keeps taps from reaching whatever lies behind the room.
  Image& back = ui.Panel(screen, "Backdrop", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x1E1B4B, 0.99f));
  back.rectTransform().SetStretch();
  back.SetRaycastTarget(true);
  ui.Picture(screen, "Glow", UiSprites::Circle(), {1400, 1400}, {0.5f, 0.5f}, {0, -40}, UiBuilder::Hex(0x7C3AED, 0.25f));

  ui.Label(screen, "Title", "CHEST ROOM", 110, {1000, 150}, {0.5f, 1}, {0, -150}, UiBuilder::Hex(kGold),
           Text::Effect::Outline);
  // The prize card: the best treasure, or a heap of rubies when none is left.
  Image& prize = ui.Panel(screen, "Prize", 50, {520, 280}, {0.5f, 1}, {0, -380}, UiBuilder::Hex(0x312E81));
  // Same size as the card, but with a hollow sprite in place of the filled panel, so the card's
  // own colour stays visible inside the border.
  ui.Panel(prize, "Frame", 50, {520, 280}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGold))
      .SetSprite(UiSprites::RoundedFrame(50, 10));
  ui.Label(prize, "Caption", "BEST PRIZE", 48, {500, 70}, {0.5f, 1}, {0, -44}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Shadow);
  // Rays places its bars round the card's centre; the shift of -30 brings them behind the two
  // pictures below, which sit at the same height.
  Rays(ui, prize, "PrizeRays", 260, 6, UiBuilder::Hex(kGold, 0.18f)).SetAnchoredPosition({0, -30});
  // Has no sprite at build time, since the prize is picked later. It shares its spot with the ruby
  // icon, so one of the two has to be hidden.
  room.bestTreasureIcon = ui.Picture(prize, "BestTreasure", nullptr, {200, 200}, {0.5f, 0.5f}, {0, -30});
  room.bestRubies = ui.Icon(prize, UiIcon::Ruby, {180, 180}, {0.5f, 0.5f}, {0, -30});

  RectTransform& grid = ui.Element(screen, "Chests", {kCell * 3, kCell * 3}, {0.5f, 0.5f}, {0, -10});
  room.chestsGrid = grid;
  // The function outlives this call, so it keeps its own copy of the builder and a Ref to the
  // grid, and returns null once the grid is gone. The cell index is the number of chests already
  // in the room's list: the caller must append each chest before asking for the next, or two would
  // land in the same cell.
  room.chestPrefab = [builder = ui, grid = Ref<RectTransform>(grid)](UIChestRoom& r) mutable -> UIChest* {
    return grid ? MakeChest(builder, r, *grid, static_cast<int>(r.chests.size())) : nullptr;
  };

  RectTransform& keys = ui.Element(screen, "Keys", {600, 130}, {0.5f, 0}, {0, 445});
  // The slots stand at -170, 0 and 170, centred under the grid.
  for (int i = 0; i < 3; ++i) {
    Image& slot = ui.Picture(keys, "KeySlot" + std::to_string(i), UiSprites::Circle(), {120, 120}, {0.5f, 0.5f},
                             {-170.0f + 170.0f * static_cast<float>(i), 0}, UiBuilder::Hex(0x000000, 0.35f));
    // The key must remain the slot's first child, because that is how the room finds it. Add
    // further decoration after this line.
    ui.Icon(slot, UiIcon::Key, {96, 96}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGold));
    room.keysIcons.emplace_back(slot.rectTransform());
  }

  RectTransform& prompt = ui.Element(screen, "Prompt", {900, 100}, {0.5f, 0}, {0, 320});
  room.choseChestGroup = prompt.sceneObject().AddComponent<CanvasGroup>();
  // The prompt lies at the same place as the video button, so it must not catch taps.
  room.choseChestGroup->SetBlocksRaycasts(false);
  ui.Label(prompt, "Text", "PICK A CHEST!", 64, {900, 100}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);

  UIPerfectButton& video = ui.PulseButton(screen, "GetKeysButton", {560, 140}, {0, 0}, 0x22C55E);
  // The anchors are set before the position, which is measured from them: 320 above the middle of
  // the bottom edge, the prompt's spot.
  video.GetComponent<RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
  video.GetComponent<RectTransform>()->SetAnchoredPosition({0, 320});
  // Without a Face child the button still works but carries no icons or words.
  if (Transform* face = video.transform().Find("Face")) {
    Component& f = *face->sceneObject().GetComponent<RectTransform>();
    ui.Icon(f, UiIcon::Play, {70, 70}, {0, 0.5f}, {70, 4});
    ui.Label(f, "Label", "+3", 66, {120, 100}, {0, 0.5f}, {175, 4}, UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
    ui.Icon(f, UiIcon::Key, {90, 90}, {0, 0.5f}, {275, 4});
    ui.Label(f, "Keys", "KEYS", 56, {160, 100}, {0, 0.5f}, {400, 4}, UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  }
  video.playOnAwake = false;
  // The room is both the listener's owner and captured by reference. It sits on the screen that
  // holds this button.
  video.button->onClick.Add(room, [&room] { room.AddKeys_Watch(); });
  room.GetKeyAD = video;

  // The link's tap area is a clear panel round its words, so a thumb that
  // lands between the letters still counts.
  Image& declineArea = ui.Panel(screen, "NoThanks", 20, {500, 90}, {0.5f, 0}, {0, 205}, UiBuilder::Hex(0xFFFFFF, 0.0f));
  declineArea.SetRaycastTarget(true);
  // The words start fully clear, so they stay unseen until their alpha is raised.
  Text& noThanks = ui.Label(declineArea, "Text", "No, thanks", 52, {500, 90}, {0.5f, 0.5f}, {0, 0},
                            UiBuilder::Hex(0xFFFFFF, 0.0f), Text::Effect::None);
  auto& decline = declineArea.sceneObject().AddComponent<Button>();
  decline.SetTransition(Selectable::Transition::None);
  decline.onClick.Add(room, [&room] { room.CloseChestRoom(); });
  room.noThanksText = noThanks;
  room.noThanksButton = decline;

  // The prize pop-up, over everything in the room.
  RectTransform& popupRoot = ui.Stretch(screen, "TreasurePopup");
  room.treasurePopupGroup = popupRoot.sceneObject().AddComponent<CanvasGroup>();
  Image& shade = ui.Panel(popupRoot, "Shade", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x000000, 0.7f));
  shade.rectTransform().SetStretch();
  shade.SetRaycastTarget(true);
  RectTransform& popup = ui.Element(popupRoot, "Popup", {600, 600}, {0.5f, 0.5f}, {0, 60});
  room.treasurePopup = popup;
  room.popupRays = Rays(ui, popup, "PopupRays", 900, 10, UiBuilder::Hex(kGold, 0.35f));
  ui.Picture(popup, "Halo", UiSprites::Circle(), {420, 420}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xFFF3B0, 0.5f));
  room.treasurePopupIcon = ui.Picture(popup, "PopupIcon", nullptr, {340, 340}, {0.5f, 0.5f}, {0, 0});
  ui.Label(popup, "Caption", "NEW KNIFE!", 80, {700, 120}, {0.5f, 0}, {0, -120}, UiBuilder::Hex(kGold),
           Text::Effect::Outline);
  popupRoot.sceneObject().SetActive(false);

  const auto ruby = UiSprites::Icon(UiIcon::Ruby);
  // These are the ruby prizes only; the knife skin is kept apart in bestTreasure. All five amounts
  // share one icon.
  for (int count : {5, 10, 15, 20, 30}) room.chestTreasures.push_back({"Rubies", ruby, count});

  room.InitializeChestRoom();
  manager.chestRoom = room;
  return room;
}
