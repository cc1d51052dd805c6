// UIShop: the knife-skin shop: the catalogue with its stored state, and the
// screen that shows it.
//
// Catalogue: categories (tabs) of pages of skins, loaded once per scene from
// Shop/Catalogue.shop and the stored strings ("ShopData_<category>",
// "SelectedShopSkin_<category>", "ShopDataVideosWatched", "ShopDataPrices").
// A skin is had by a coin purchase (a pick among the page's locked skins,
// the lowest weight winning, ties at random; each purchase moves the page to
// its next price), a rewarded video's pick, a number of watched videos (video
// skins), or won stages (level skins, handed out by the skin progress bar; a
// level skin whose level has passed becomes a one-video skin). One owned
// skin is selected; onItemSelected tells the Fighter to swap its knife.
// Damaged or foreign stored strings are read as far as they make sense:
// unreadable pieces are skipped, names of skins this catalogue does not have
// are kept and written back, the default skin is always owned and is
// selected when the stored selection names no owned skin.
//
// Screen: tabs, the swiped page strip with its dots, the 3D stand (the knife
// on the "UI" layer, seen by a camera of its own through the stand's window
// in the screen), the buy button with the page's price (greyed, the price in
// red, while the coins are short), the free-video button (a random skin, or
// 200 coins, by page), a watch button for an inspected video skin, and the
// highlight run over the candidates before a picked skin is revealed. During
// a pick the tabs, the strip, the slots and the exit do nothing. Tapping the
// selected skin again closes the shop. All motion is on unscaled time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/currency.h"
#include "platform/assets/template.h"
#include "platform/events/event.h"
#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "progression/shop_catalogue.h"
#include "ui/ui_screen.h"

namespace platform {
class Button;
class Camera;
class CanvasGroup;
class Image;
class PagedScrollView;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace platform
class UIPerfectButton;
class UIShopPage;
class UIShopSlot;
class UIShopTab;

class UIShop : public UIScreen {
 public:
  using ButtonsType = ShopCatalogue::ButtonsType;

  struct ShopPage {
    std::vector<UIShopItem> items;  ///< the catalogue's skins of this page
    std::vector<int> price;
    int currentPriceID = 0;         ///< index of the next price
    platform::Ref<UIShopPage> pageUI;
    std::string pageName;
    platform::Color pageColor{1.0f, 1.0f, 1.0f, 1.0f};
    ButtonsType buttonsType = ButtonsType::FreeSkinAD;
    /// The next purchase's price; the last price once the list is used up.
    int GetActualPrice() const;
  };

  struct ShopCategory {
    std::vector<ShopPage> pages;
    std::string selectedItem;
    bool categoryLoaded = false;
    std::string categoryName;
    /// Stored owned names this catalogue has no skin for, kept as they were.
    std::vector<std::string> foreignOwned;
  };

  static constexpr int kFreeCoins = 200;  ///< the coin video's reward

  // Catalogue.
  platform::AssetRef<ShopCatalogue> catalogue;
  bool shareCategoriesSelectedItem = true;
  std::vector<ShopCategory> categories;
  bool shopFullyLoaded = false;
  int currentPage = 0;
  int currentCategory = 0;
  platform::Ref<UIShopSlot> sharedSelectedItem;
  /// The selected skin and the index of its category.
  platform::Event<HC::Core::ISkin&, int> onItemSelected;

  // Screen, set by the builder.
  platform::Ref<platform::Transform> previewHolder;  ///< the stand, far from the stage
  platform::Ref<platform::Camera> previewCamera;     ///< sees only the "UI" layer
  platform::Ref<platform::RectTransform> previewWindow;  ///< where the stand shows on screen
  platform::Ref<platform::Text> previewName;
  platform::Ref<platform::RectTransform> selectEffect;
  platform::Ref<platform::Text> lockedText;
  platform::Ref<platform::Text> priceText;
  platform::Ref<platform::RectTransform> shopButtonMarker;
  platform::Ref<platform::RectTransform> pagesRect;
  platform::Ref<platform::PagedScrollView> scroll;
  std::vector<platform::Ref<platform::Image>> toggles;
  platform::Ref<platform::CanvasGroup> buttonGroup;
  platform::Ref<UIPerfectButton> buyButton;
  platform::Ref<UIPerfectButton> watchADButton;
  platform::Ref<UIPerfectButton> videoSkinButton;
  platform::Ref<platform::Button> customEventButton;
  platform::Ref<platform::Button> exitButton;
  std::vector<platform::Ref<UIShopTab>> tabs;
  /// Makes an empty page (with enough slots) under the strip.
  std::function<UIShopPage*(UIShop&)> pagePrefab;
  /// Makes a tab in the tab bar.
  std::function<UIShopTab*(UIShop&)> shopTabPrefab;

  // Screen state.
  bool isRunning = false;
  platform::Ref<platform::SceneObject> activePreview;
  platform::Ref<UIShopSlot> currentPreviewSlot;
  platform::Ref<UIShopSlot> currentVideoPreviewSlot;
  platform::Ref<UIShopSlot> lastPreviewItem;

  std::string_view TypeName() const override { return "UIShop"; }

  // --- catalogue -----------------------------------------------------------
  void PreloadAllCategories();
  void LoadCategory(int index, const std::string& unlockedItems, int currentLevel);
  void BuyInstant(const std::string& itemName, bool select, const std::string& eventType);
  void BuyInstant(UIShopSlot& slot, bool select, const std::string& eventType);
  void BuyInstantRandom(bool select, int category, const std::string& eventType);
  void SelectItem(const std::string& item);
  void SelectItem(UIShopSlot& slotToSelect);
  void PassWatchedVideo(UIShopSlot& slot);
  void SaveData();
  void UnlockAll();

  std::vector<UIShopSlot*> GetAllSlots(bool inactiveSlots) const;
  std::vector<UIShopSlot*> GetCategorySlots(int category, bool inactiveSlots) const;
  std::vector<UIShopSlot*> GetPageSlots(int category, int page) const;
  UIShopSlot* GetItemSlot(const std::string& itemName) const;
  UIShopSlot* GetRandomSlot(int category, const std::vector<std::string>& bans) const;
  static UIShopSlot* GetSlotByWeightPriority(const std::vector<UIShopSlot*>& slots);
  const ShopCategory* GetItemCategory(const UIShopItem& item) const;
  int GetItemCategoryIndex(const UIShopItem& item) const;
  ShopCategory* GetActualCategory();
  ShopPage* GetActualPage();
  int GetAvailablePages() const;

  /// What the win panel's skin bar fills towards: the first level skin not
  /// yet had (`pending`, none when every one is had), the requirement of the
  /// highest level skin had that is not above the pending one's (`from`, 0
  /// for none) and the pending one's (`to`); the bar starts at the stages won
  /// before this win between the two and moves by `step` a win. A pending
  /// requirement at or below `from` (skins had out of order, from chests or
  /// gifts) is a full bar: start and step 1.
  struct LevelSkinSpan {
    UIShopSlot* pending = nullptr;
    int from = 0;
    int to = 0;
    float start = 0.0f;
    float step = 0.0f;
  };
  LevelSkinSpan GetLevelSkinSpan(int currentStage) const;

  /// The selected skin (the shared one, or the current category's).
  UIShopSlot* SelectedSlot() const;
  /// Skins owned over all categories.
  int OwnedCount() const;

  // --- screen ----------------------------------------------------------------
  void ChangeCategory(int index);
  void Buy(bool getMoneys);
  void GetSkinForADVideo();
  void GetMoneysForADVideo();
  void ExitShop();
  void UpdateButtons();
  void HideButtons(bool hide);
  void SetInteractive(bool on);
  void SwipePage(int page);
  void Previews(UIShopSlot& slot);
  void VideoPreviewSelect(UIShopSlot& slot);
  void UnselectCurrentVideoPreview();
  void WatchItemVideo(UIShopSlot& slot);
  void RequestCustomButton(std::function<void()> onClick);
  void HideCustomButton();
  void AddMoneys(bool success);
  void PlayBuyEffect(UIShopSlot& slot);
  void EnableShopButtonMarker(bool active);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void CreateCategoryTabs();
  void CreatePages(int index);
  void ImportShopData(const std::string& data, int index);
  void UpdateLevelItemsToVideo(int index, int currentLevel);
  void ImportVideosWatched(int index);
  void ImportPagesPrices();
  std::string ExportShopData(int index) const;
  void LoadToggles(int index);
  void ChangeTab(int index);
  void EnableCatergoryPages(int index);
  void RunPreviewAnimation();
  void SetButtonLook(UIPerfectButton* button, bool available);
  ICurrency* currency() const;
  int Coins() const;

  bool customButtonShown_ = false;
  bool startMenuHidden_ = false;  ///< the start menu was put away while the shop is open
};
