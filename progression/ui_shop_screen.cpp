// UIShop: the screen's steps: tabs, pages and dots, the button row, buying
// with its highlight run, the free videos, the inspected video skins and the
// 3D stand.
#include <algorithm>

#include "core/audio_handler.h"
#include "core/user.h"
#include "core/utilities.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_page.h"
#include "progression/ui_shop_slot.h"
#include "progression/ui_shop_tab.h"
#include "services/ad_manager.h"
#include "ui/ui_effects.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

namespace {

// With pages 1000 wide, neighbouring pages sit 1050 apart, which is the step EnableCatergoryPages
// uses.
constexpr float kPageGap = 50.0f;  ///< reference pixels between two pages on the strip
// Face colours for a price the player can and cannot pay; SetButtonLook darkens the same colour
// for the lip.
const Color kBuyReady{0.13f, 0.77f, 0.37f, 1.0f};
const Color kBuyShort{0.55f, 0.58f, 0.63f, 1.0f};
const Color kPriceReady{1.0f, 1.0f, 1.0f, 1.0f};
const Color kPriceShort{1.0f, 0.3f, 0.3f, 1.0f};

// Walks the whole subtree, because a layer is set object by object and a child would otherwise
// keep its own.
void SetLayerRecursively(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (const auto& child : object.children()) SetLayerRecursively(*child, layer);
}

// Stops the tween already running under the group's id first, so that a fade in and a fade out
// never pull the same alpha in opposite directions.
void FadeGroup(CanvasGroup& group, float alpha, float seconds) {
  Tweens::Kill(group.Id());
  UiTweens::FadeTo(group, alpha, seconds);
}

void FadeText(Text& text, float alpha, float seconds) {
  Tweens::Kill(text.Id());
  UiTweens::FadeTo(text, alpha, seconds);
}

}  // namespace

// --- opening and closing --------------------------------------------------------

void UIShop::OnEnable() {
  Haptics::Medium();
  // The start menu steps aside: it would show through the stand's window.
  if (::UIManager* ui = manager(); ui && ui->startMenu && ui->startMenu->sceneObject().activeSelf()) {
    // Remembers that this screen hid the menu. OnDisable brings it back only then, so a menu that
    // was already closed stays closed.
    ui->startMenu->sceneObject().SetActive(false);
    startMenuHidden_ = true;
  }
  if (previewCamera) previewCamera->sceneObject().SetActive(true);
  // Opening always starts on the first page of the last used category, since ChangeCategory
  // rebuilds the strip. Until loading has finished there is nothing to show and this step is
  // skipped.
  if (shopFullyLoaded) ChangeCategory(currentCategory);
}

// Undoes what OnEnable set up and ends a video skin inspection, which also puts the previously
// shown knife back on the stand for the next opening.
void UIShop::OnDisable() {
  if (previewCamera) previewCamera->sceneObject().SetActive(false);
  if (::UIManager* ui = manager(); ui && ui->startMenu && startMenuHidden_) ui->startMenu->sceneObject().SetActive(true);
  startMenuHidden_ = false;
  UnselectCurrentVideoPreview();
}

// The knife on the stand is created by Previews and owned by the shop, so it is destroyed along
// with it.
void UIShop::OnDestroy() {
  if (activePreview) Destroy(activePreview.Get());
}

void UIShop::OnLateUpdate() {
  // The stand's camera draws into the stand's window of the screen.
  Camera* camera = previewCamera.Get();
  RectTransform* window = previewWindow.Get();
  const Vec2 screen = Vec2(Input::screenSize());
  if (!camera || !window || screen.x <= 0.0f || screen.y <= 0.0f) return;
  // Corners 0 and 2 are opposite ones, so together they give the window's origin and size.
  const auto corners = window->GetWorldCorners();
  const Vec2 low = RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
  const Vec2 high = RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
  // The camera takes its rectangle as fractions of the screen. On a 1000 x 2000 screen, a window
  // from (100, 800) to (900, 1600) becomes {0.1, 0.4, 0.8, 0.4}. It is worked out every frame, so
  // the view follows a window that moves or a screen that changes size.
  camera->rect = {low.x / screen.x, low.y / screen.y, (high.x - low.x) / screen.x, (high.y - low.y) / screen.y};
}

// Only deactivates the object; the clean-up happens in OnDisable, so closing the screen in another
// way has the same effect.
void UIShop::ExitShop() {
  Haptics::Light();
  sceneObject().SetActive(false);
}

// --- tabs, pages, dots --------------------------------------------------------------

void UIShop::CreateCategoryTabs() {
  // Existing tabs make this a no-op, so a repeated call does not add a second row.
  if (!tabs.empty() || !shopTabPrefab) return;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    UIShopTab* tab = shopTabPrefab(*this);
    if (!tab) continue;
    // Copied into the callback by value, because the loop counter is gone by the time the tab is
    // pressed.
    const int index = static_cast<int>(i);
    tab->sceneObject().SetName("Tab_" + categories[i].categoryName);
    tab->LoadTab(categories[i].categoryName, [self = Ref<UIShop>(this), index] {
      if (self) self->ChangeCategory(index);
    });
    tabs.emplace_back(tab);
  }
}

// Switches the whole screen to a category and is refused while a pick is running, as the run's
// tiles belong to the current page. The order matters: the pages are laid out and currentPage goes
// back to 0 before UpdateButtons reads the current page.
void UIShop::ChangeCategory(int index) {
  if (isRunning || index < 0 || index >= static_cast<int>(categories.size())) return;
  currentCategory = index;
  LoadToggles(index);
  ChangeTab(index);
  EnableCatergoryPages(index);
  UpdateButtons();
  if (shopButtonMarker && shopButtonMarker->sceneObject().activeSelf()) EnableShopButtonMarker(false);
}

// Expects a valid index, which ChangeCategory has checked. A single page shows no dots; with three
// pages and five dots, the first three show. Dot 0 is the bright one because a category opens on
// its first page.
void UIShop::LoadToggles(int index) {
  const int pages = static_cast<int>(categories[static_cast<std::size_t>(index)].pages.size());
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    Image* dot = toggles[i].Get();
    if (!dot) continue;
    dot->sceneObject().SetActive(pages > 1 && static_cast<int>(i) < pages);
    dot->SetColor({1.0f, 1.0f, 1.0f, i == 0 ? 1.0f : 0.35f});
  }
}

void UIShop::ChangeTab(int index) {
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->SetTab(static_cast<int>(i) == index);
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("UI_shop_category");
  Haptics::Light();
}

void UIShop::EnableCatergoryPages(int index) {
  RectTransform* strip = pagesRect.Get();
  if (!strip) return;
  // Everything is switched off first, including pages of the category being opened. Switching them
  // on again below then triggers UIShopPage::OnEnable, which pops the tiles in.
  for (const auto& child : strip->sceneObject().children()) child->SetActive(false);
  ShopCategory& category = categories[static_cast<std::size_t>(index)];
  for (std::size_t j = 0; j < category.pages.size(); ++j) {
    UIShopPage* page = category.pages[j].pageUI.Get();
    if (!page) continue;
    auto* rect = page->GetComponent<RectTransform>();
    const float width = rect ? rect->rect().width : 0.0f;
    // The strip moves opposite to the page it should show. With a width of 1000, page 2 is placed
    // at x = 2100 and pagePosition is -2100.
    page->pagePosition = -(width + kPageGap) * static_cast<float>(j);
    if (rect) rect->SetAnchoredPosition({(width + kPageGap) * static_cast<float>(j), rect->anchoredPosition().y});
    page->sceneObject().SetActive(true);
  }
  currentPage = 0;
  strip->SetAnchoredPosition({0.0f, strip->anchoredPosition().y});
  if (scroll) scroll->GoToPage(0, false);
}

// Makes `page` the current one: moves the bright dot, scrolls if needed and refreshes the button
// row, whose type and price belong to the page. A page outside the category is ignored.
void UIShop::SwipePage(int page) {
  ShopCategory* category = GetActualCategory();
  if (!category || page < 0 || page >= static_cast<int>(category->pages.size())) return;
  for (std::size_t i = 0; i < toggles.size(); ++i)
    if (toggles[i]) toggles[i]->SetColor({1.0f, 1.0f, 1.0f, static_cast<int>(i) == page ? 1.0f : 0.35f});
  // The scroll view is only told to move when it is on another page, so a call for the page it
  // already shows starts no new scroll.
  if (scroll && scroll->currentPage() != page) scroll->GoToPage(page, true);
  currentPage = page;
  UpdateButtons();
}

// --- the button row ---------------------------------------------------------------

void UIShop::SetButtonLook(UIPerfectButton* button, bool available) {
  // Colours the button's two parts by child name; a missing part is skipped. The price turns white
  // or red only for the buy button, as the other buttons carry no price.
  if (!button) return;
  const Color colour = available ? kBuyReady : kBuyShort;
  if (Transform* face = button->transform().Find("Face"))
    if (auto* image = face->GetComponent<Image>()) image->SetColor(colour);
  // The lip is the face colour at 66 percent, so the green component 0.77 becomes about 0.51;
  // alpha stays as it is.
  if (Transform* lip = button->transform().Find("Lip"))
    if (auto* image = lip->GetComponent<Image>()) image->SetColor(colour * Color(0.66f, 0.66f, 0.66f, 1.0f));
  if (priceText && button == buyButton.Get()) priceText->SetColor(available ? kPriceReady : kPriceShort);
}

// Recomputes the button row from the current page, its tiles and the coin balance. Call it after
// any of these changes. It also ends a running inspection, so the row never stays behind the
// one-off button of a skin on another page.
void UIShop::UpdateButtons() {
  ShopPage* page = GetActualPage();
  if (!page) return;
  HideCustomButton();
  UnselectCurrentVideoPreview();
  // A page without buying swaps the row for the locked text and needs no price, so it stops here.
  if (page->buttonsType == ButtonsType::Hidden) {
    if (buyButton) buyButton->StopAnimation(true);
    HideButtons(true);
    if (lockedText && lockedText->color().a < 1.0f) FadeText(*lockedText, 1.0f, 0.35f);
    return;
  }
  const bool coinsVideo = page->buttonsType == ButtonsType::FreeMoneysAD;
  if (watchADButton) watchADButton->sceneObject().SetActive(coinsVideo);
  if (videoSkinButton) videoSkinButton->sceneObject().SetActive(!coinsVideo);
  if (lockedText && lockedText->color().a > 0.0f) FadeText(*lockedText, 0.0f, 0.35f);

  // The row shows only while a purchase could pick something. Video and level skins do not count,
  // so a page holding just those, or only owned skins, hides it.
  const auto slots = GetPageSlots(currentCategory, currentPage);
  const bool buyable =
      std::any_of(slots.begin(), slots.end(), [](UIShopSlot* s) { return s->item.IsAvailableToBuy(); });
  const int price = page->GetActualPrice();
  if (buyable) {
    if (priceText) priceText->SetText(std::to_string(price));
    HideButtons(false);
  } else {
    HideButtons(true);
  }
  // Uses the same test as Buy: with a price of 500, 499 coins are short and 500 are enough. The
  // pulse goes to the button that helps, the videos when short and the buy button otherwise.
  if (Coins() < price) {
    if (buyButton) buyButton->StopAnimation(true);
    SetButtonLook(buyButton.Get(), false);
    for (UIPerfectButton* video : {watchADButton.Get(), videoSkinButton.Get()})
      if (video) video->PlayAnimation(true);
  } else {
    if (buyButton) buyButton->PlayAnimation(true);
    SetButtonLook(buyButton.Get(), true);
    for (UIPerfectButton* video : {watchADButton.Get(), videoSkinButton.Get()}) {
      if (!video) continue;
      video->StopAnimation(false);
      if (video->button) video->button->SetInteractable(true);
    }
  }
}

// Fades the row in or out. Presses are switched at once and not at the end of the fade, so a row
// that is fading out can no longer be hit.
void UIShop::HideButtons(bool hide) {
  CanvasGroup* group = buttonGroup.Get();
  if (!group) return;
  if (hide) {
    // Both conditions are needed: a row that has just begun to fade may still have its old alpha
    // but has already changed its interactable state, and must not be taken for settled.
    if (group->alpha() <= 0.0f && !group->interactable()) return;
    FadeGroup(*group, 0.0f, 0.3f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    return;
  }
  const ShopPage* page = GetActualPage();
  // A request to show is ignored on a page without buying, so callers need not check the page type
  // themselves.
  if (!page || page->buttonsType == ButtonsType::Hidden) return;
  if (group->alpha() >= 1.0f && group->interactable()) return;
  FadeGroup(*group, 1.0f, 0.35f);
  group->SetInteractable(true);
  group->SetBlocksRaycasts(true);
}

// Locks or frees the screen around a pick. Turning it on goes through UpdateButtons rather than
// simply enabling the buttons, because the pick may have taken coins, raised the price or used up
// the last skin.
void UIShop::SetInteractive(bool on) {
  if (on) {
    UpdateButtons();
  } else {
    for (UIPerfectButton* button : {buyButton.Get(), watchADButton.Get(), videoSkinButton.Get()})
      if (button) button->StopAnimation(true);
  }
  if (exitButton) exitButton->SetInteractable(on);
  if (scroll) scroll->horizontal = on;
}

// --- buying ---------------------------------------------------------------------

void UIShop::Buy(bool getMoneys) {
  // Picks a skin of the current page, for coins when `getMoneys` is set and otherwise as the
  // reward for a video. All checks come before the first change, so a refused call leaves coins,
  // price step and isRunning untouched.
  if (isRunning) return;
  ShopPage* page = GetActualPage();
  if (!page) return;
  std::vector<UIShopSlot*> candidates;
  for (UIShopSlot* slot : GetPageSlots(currentCategory, currentPage))
    if (slot->item.IsAvailableToBuy()) candidates.push_back(slot);
  if (candidates.empty()) return;
  const int price = page->GetActualPrice();
  // Short of coins: refused before anything is taken (the button is greyed
  // then, but a press may come before the look has caught up).
  if (getMoneys && Coins() < price) return;

  // Gives the highlight run a different order of tiles each time.
  Utilities::Shuffle(candidates);
  // Set before anything else changes, because this flag keeps a second purchase, a category change
  // and tile presses out until the run has ended.
  isRunning = true;
  if (getMoneys) {
    if (ICurrency* c = currency()) c->RemoveMoneys(price, MoneyType::MainCurrency, 1.0f);
    // Only paid picks move the page to its next price step; a skin won by video leaves the price
    // alone.
    ++page->currentPriceID;
  }
  SetInteractive(false);
  // The run ends on the last tile: the winner goes last.
  UIShopSlot* winner = GetSlotByWeightPriority(candidates);
  // Moves the winner to the end and keeps the order of the rest: A, W, B becomes A, B, W.
  std::stable_partition(candidates.begin(), candidates.end(), [winner](UIShopSlot* s) { return s != winner; });
  std::vector<Ref<UISelectableItem>> tiles;
  for (UIShopSlot* slot : candidates) tiles.emplace_back(slot);
  // The skin is granted when the run ends, not when the coins are taken. The callback holds Refs
  // and tests them, since the shop or the tile may be gone by then.
  UIEffects::PlayRandomItemsPickAnimation(
      *this, std::move(tiles),
      [self = Ref<UIShop>(this), chosen = Ref<UIShopSlot>(winner), getMoneys] {
        if (!self) return;
        Haptics::Medium();
        if (UIShopSlot* slot = chosen.Get()) {
          self->BuyInstant(*slot, true, getMoneys ? "random_currency" : "random_ads");
          self->PlayBuyEffect(*slot);
        }
        // Cleared on this path even when the winning tile no longer exists, as the shop would
        // otherwise stay locked.
        self->isRunning = false;
        self->SetInteractive(true);
      },
      0.5f, 0.5f, 2.0f, Ease::InSine);
}

// Plays a rewarded video and then runs the same pick as a purchase, without the payment. Buy
// checks isRunning and the candidates again, because the state may have changed during the video.
void UIShop::GetSkinForADVideo() {
  if (isRunning) return;
  ADManager::ShowRewardedAd(
      [self = Ref<UIShop>(this)](bool success) {
        if (self && success) self->Buy(false);
      },
      "shop");
}

void UIShop::GetMoneysForADVideo() {
  if (isRunning) return;
  ADManager::ShowRewardedAd(
      [self = Ref<UIShop>(this)](bool success) {
        if (self) self->AddMoneys(success);
      },
      "shop");
}

void UIShop::AddMoneys(bool success) {
  if (!success) return;
  // Coins are added before the row is refreshed, so the buy button can turn green straight away.
  if (ICurrency* c = currency()) c->AddMoneys(kFreeCoins, MoneyType::MainCurrency, 1.0f);
  UpdateButtons();
}

void UIShop::PlayBuyEffect(UIShopSlot& slot) {
  RectTransform* effect = selectEffect.Get();
  if (!effect) return;
  effect->transform().SetPosition(slot.transform().position());
  effect->sceneObject().SetActive(true);
  // Spreads the pieces evenly on a circle of radius 210. With eight children, piece 2 gets a
  // quarter turn and flies to (0, 210). Children lacking a rect or an image are skipped and use up
  // no angle.
  const int count = static_cast<int>(effect->sceneObject().children().size());
  int i = 0;
  for (const auto& child : effect->sceneObject().children()) {
    auto* piece = child->GetComponent<RectTransform>();
    auto* image = child->GetComponent<Image>();
    if (!piece || !image) continue;
    // Tweens from an earlier purchase are stopped and the piece is put back to its start, so the
    // burst can be replayed at any time.
    Tweens::Kill(piece->Id());
    Tweens::Kill(image->Id());
    const float angle = 6.2831853f * static_cast<float>(i++) / static_cast<float>(std::max(count, 1));
    piece->SetAnchoredPosition({0.0f, 0.0f});
    piece->transform().SetLocalScale(Vec3(0.4f));
    image->SetColor({image->color().r, image->color().g, image->color().b, 1.0f});
    UiTweens::AnchorPosTo(*piece, {std::cos(angle) * 210.0f, std::sin(angle) * 210.0f}, 0.55f)
        .SetEase(Ease::OutCubic);
    Tweens::Scale(piece->transform(), 1.2f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    // Fading starts after 0.3 s and ends at 0.65 s, shortly after the pieces arrive at 0.55 s.
    UiTweens::FadeTo(*image, 0.0f, 0.35f).SetDelay(0.3f);
  }
}

// --- inspected video skins and the one-off button ---------------------------------

void UIShop::VideoPreviewSelect(UIShopSlot& slot) {
  // Read before the unselect below can change it; pressing the inspected skin again then simply
  // closes the inspection.
  const bool wasSelected = slot.selected;
  UnselectCurrentVideoPreview();
  if (wasSelected) {
    HideCustomButton();
    return;
  }
  currentVideoPreviewSlot = Ref<UIShopSlot>(&slot);
  slot.Select(false);
  RequestCustomButton([self = Ref<UIShop>(this), target = Ref<UIShopSlot>(&slot)] {
    if (self && target) self->WatchItemVideo(*target);
  });
  // The unselect above has already put the earlier knife back, so this remembers the skin shown
  // before any inspection, even when the player goes from one video skin straight to another.
  lastPreviewItem = currentPreviewSlot;
  Previews(slot);
}

// Ends the inspection and returns the stand to the skin shown before it. Does nothing when no skin
// is inspected, so it can be called freely.
void UIShop::UnselectCurrentVideoPreview() {
  UIShopSlot* inspected = currentVideoPreviewSlot.Get();
  if (!inspected) return;
  inspected->Unselect();
  currentVideoPreviewSlot = {};
  if (UIShopSlot* previous = lastPreviewItem.Get()) Previews(*previous);
}

void UIShop::WatchItemVideo(UIShopSlot& slot) {
  ADManager::ShowRewardedAd(
      [self = Ref<UIShop>(this), target = Ref<UIShopSlot>(&slot)](bool success) {
        if (!self) return;
        // The inspection ends whether or not the video was watched to the end; only a success is
        // counted for the skin.
        self->UnselectCurrentVideoPreview();
        if (success && target) self->PassWatchedVideo(*target);
      },
      "shop_epic_category");
}

void UIShop::RequestCustomButton(std::function<void()> onClick) {
  Button* button = customEventButton.Get();
  if (!button) return;
  auto* group = button->GetComponent<CanvasGroup>();
  auto* pulse = button->GetComponent<UIPerfectButton>();
  // The pop-in runs only when the button is not already up. A further request just replaces its
  // action.
  if (!customButtonShown_) {
    customButtonShown_ = true;
    button->sceneObject().SetActive(true);
    if (group) {
      // A fade-out still running from HideCustomButton would pull the alpha back to 0.
      Tweens::Kill(group->Id());
      group->SetAlpha(1.0f);
    }
    button->transform().SetLocalScale(Vec3(0.0f));
    Tweens::Scale(button->transform(), 1.0f, 0.35f)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([pulse = Ref<UIPerfectButton>(pulse)] {
          if (pulse) pulse->PlayAnimation(true);
        });
  }
  // Removes the former action, so one press never runs two requests.
  button->onClick.Clear();
  button->onClick.Add(*this, [this, action = std::move(onClick)] {
    if (action) action();
    HideCustomButton();
  });
  HideButtons(true);
  if (lockedText) FadeText(*lockedText, 0.0f, 0.35f);
}

void UIShop::HideCustomButton() {
  Button* button = customEventButton.Get();
  if (!button || !customButtonShown_) return;
  // Cleared at the start of the fade, so a second call returns early and a new request made during
  // the fade pops the button in again.
  customButtonShown_ = false;
  auto* group = button->GetComponent<CanvasGroup>();
  auto finish = [self = Ref<UIShop>(this), target = Ref<Button>(button)] {
    if (!target) return;
    target->sceneObject().SetActive(false);
    if (auto* pulse = target->GetComponent<UIPerfectButton>()) pulse->StopAnimation(false);
    target->onClick.Clear();
    if (!self) return;
    // The page is looked up when the fade is over, so a page change in the meantime decides what
    // comes back.
    const ShopPage* page = self->GetActualPage();
    if (page && page->buttonsType == ButtonsType::Hidden && self->lockedText)
      FadeText(*self->lockedText, 1.0f, 0.35f);
    self->HideButtons(false);
  };
  // With no group to fade, or with the button not visible, the closing steps run at once.
  if (!group || !button->sceneObject().activeInHierarchy()) {
    finish();
    return;
  }
  Tweens::Kill(group->Id());
  UiTweens::FadeTo(*group, 0.0f, 0.35f).OnComplete(finish);
}

// --- the stand ---------------------------------------------------------------------

void UIShop::Previews(UIShopSlot& slot) {
  // Puts a skin on the stand. The old knife goes first, so a skin without a template leaves the
  // stand empty under the new title.
  if (previewName) previewName->SetText(slot.item.title);
  currentPreviewSlot = Ref<UIShopSlot>(&slot);
  if (activePreview) Destroy(activePreview.Get());
  activePreview = {};
  Transform* holder = previewHolder.Get();
  if (!holder) return;
  Transform* turntable = holder->Find("Turntable");
  SceneObject* knife = slot.item.InstantiatePreview();
  if (!knife) return;
  // The copy is created far from the scene's origin; parenting it and then setting its local
  // position brings it onto the stand.
  knife->transform().SetParent(turntable ? turntable : holder, false);
  knife->transform().SetLocalPosition(Vec3(0.0f));
  // Blade up, its flat side to the camera.
  knife->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  knife->transform().SetLocalScale(Vec3(slot.item.previewScale));
  SetLayerRecursively(*knife, layers::kUI);
  activePreview = Ref<SceneObject>(knife);
}

void UIShop::RunPreviewAnimation() {
  Transform* holder = previewHolder.Get();
  if (!holder) return;
  // Stops the earlier loops, so that calling this again does not stack a second set on the holder.
  Tweens::Kill(holder->Id());
  holder->SetLocalEulerAngles({0.0f, 0.0f, -20.0f});
  const Vec3 rest = holder->localPosition();
  // The holder sways between -20 and -30 degrees and bobs by 0.04, while the turntable beneath it
  // makes a full turn every 6 s. Separate transforms keep the sway and the spin from overwriting
  // each other's rotation.
  Tweens::RotateLocal(*holder, {0.0f, 0.0f, -30.0f}, 2.0f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetUpdate(true);
  Tweens::MoveLocalY(*holder, rest.y + 0.04f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
  if (Transform* turntable = holder->Find("Turntable")) {
    Tweens::Kill(turntable->Id());
    Tweens::RotateLocal(*turntable, {0.0f, 360.0f, 0.0f}, 6.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetUpdate(true);
  }
}

void UIShop::EnableShopButtonMarker(bool active) {
  RectTransform* marker = shopButtonMarker.Get();
  if (!marker) return;
  Tweens::Kill(marker->transform().Id());
  // A stopped pulse can leave the marker anywhere between 1 and 1.2, so the scale is reset before
  // it is shown or hidden.
  marker->transform().SetLocalScale(Vec3(1.0f));
  marker->sceneObject().SetActive(active);
  if (active)
    Tweens::Scale(marker->transform(), 1.2f, 0.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}
