// UIShop: the catalogue, its stored state and the queries (the screen's
// steps are in ui_shop_screen.cpp).
#include "progression/ui_shop.h"

#include <algorithm>

#include "core/persistent_keys.h"
#include "core/user.h"
#include "core/utilities.h"
#include "platform/assets/resources.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/shop_data.h"
#include "progression/ui_shop_page.h"
#include "progression/ui_shop_slot.h"
#include "services/ad_manager.h"

using namespace platform;
namespace Keys = PersistentKeys;

namespace {

// This name must exist as a slot in the catalogue: PreloadAllCategories unlocks it and falls back
// to it when the stored selection cannot be used, and SaveData writes it when no shared skin is
// selected.
constexpr const char* kDefaultSkin = "default";

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Wraps the page's price list in a temporary catalogue page, so that the step rule lives in
// ShopCatalogue::PriceAt alone. Only the price field is filled in.
int UIShop::ShopPage::GetActualPrice() const {
  ShopCatalogue::Page page;
  page.price = price;
  return ShopCatalogue::PriceAt(page, currentPriceID);
}

// Null until a User exists, so callers have to test the result.
ICurrency* UIShop::currency() const { return User::instance; }

// Without a user the balance counts as 0, which leaves every page with a positive price
// unaffordable.
int UIShop::Coins() const {
  ICurrency* c = currency();
  return c ? c->GetMoneys(false, MoneyType::MainCurrency) : 0;
}

// --- loading ----------------------------------------------------------------

void UIShop::PreloadAllCategories() {
  // The build runs once. Its order matters: tabs and categories first, then price steps, then the
  // selection, because selecting a skin can already write the whole state back through SaveData.
  if (shopFullyLoaded) return;
  if (!catalogue) {
    // A catalogue already set on the component wins; the resource is only the fallback. With
    // neither, the category list stays empty and the later steps find nothing to do.
    if (auto loaded = Resources::Load<ShopCatalogue>("Shop/Catalogue")) catalogue = *loaded;
  }
  categories.clear();
  if (catalogue) {
    shareCategoriesSelectedItem = catalogue->shareCategoriesSelectedItem;
    for (const ShopCatalogue::Category& c : catalogue->categories) {
      ShopCategory category;
      category.categoryName = c.categoryName;
      for (const ShopCatalogue::Page& p : c.pages) {
        ShopPage page;
        page.items = p.items;
        page.price = p.price;
        page.pageName = p.pageName;
        page.pageColor = p.pageColor;
        page.buttonsType = p.buttonsType;
        category.pages.push_back(std::move(page));
      }
      categories.push_back(std::move(category));
    }
  }

  CreateCategoryTabs();
  // With no user the stage is 0, so level skins that need a stage above 0 keep their level lock.
  const int stage = User::instance ? User::instance->currentStage : 0;
  for (int i = static_cast<int>(categories.size()) - 1; i >= 0; --i) {
    const std::string& name = categories[static_cast<std::size_t>(i)].categoryName;
    LoadCategory(i, Prefs::GetString(Keys::kShopDataPrefix + name, Keys::ShopDataDefault(i == 0)), stage);
  }
  // Has to come before the first SelectItem. That call may run SaveData, which would otherwise
  // overwrite the stored price steps with the zeros the pages start with.
  ImportPagesPrices();
  // Whatever the store says, the player always has the default knife.
  if (UIShopSlot* fallback = GetItemSlot(kDefaultSkin); fallback && !fallback->item.unlocked) {
    fallback->item.unlocked = true;
    fallback->VizualizeUnlock();
  }
  // One shared selection is stored under every category; it is read once.
  const std::size_t selections = shareCategoriesSelectedItem ? std::min<std::size_t>(1, categories.size())
                                                             : categories.size();
  for (std::size_t i = 0; i < selections; ++i) {
    const std::string stored =
        Prefs::GetString(Keys::kSelectedShopSkinPrefix + categories[i].categoryName, Keys::kSelectedShopSkinDefault);
    UIShopSlot* slot = GetItemSlot(stored);
    if (!slot || !slot->item.unlocked) {
      if (stored != kDefaultSkin)
        log::Info("Shop: the stored skin \"{}\" of {} is not an owned skin; the default knife is selected", stored,
                  categories[i].categoryName);
      // SelectItem refuses locked skins, which is why the default skin was unlocked before this
      // loop.
      slot = GetItemSlot(kDefaultSkin);
    }
    if (slot) SelectItem(*slot);
  }
  RunPreviewAnimation();
  EnableShopButtonMarker(GetAvailablePages() >= 1);
  shopFullyLoaded = true;
}

void UIShop::LoadCategory(int index, const std::string& unlockedItems, int currentLevel) {
  if (index < 0 || index >= static_cast<int>(categories.size())) return;
  ShopCategory& category = categories[static_cast<std::size_t>(index)];
  // A second pass over the same category would append its unmatched names to foreignOwned again.
  if (category.categoryLoaded) return;
  category.categoryLoaded = true;
  // The slots must exist before stored state can be put on them. Owned names come next, because
  // the level-to-video step leaves owned skins alone, and the watched counts come last, because
  // they apply only to skins that are video skins by then.
  CreatePages(index);
  ImportShopData(unlockedItems, index);
  UpdateLevelItemsToVideo(index, currentLevel);
  ImportVideosWatched(index);
}

void UIShop::CreatePages(int index) {
  ShopCategory& category = categories[static_cast<std::size_t>(index)];
  for (std::size_t j = 0; j < category.pages.size(); ++j) {
    ShopPage& page = category.pages[j];
    // A page that already has its UI keeps it. Without a prefab the page gets none, and the slot
    // queries pass over it.
    if (page.pageUI || !pagePrefab) continue;
    UIShopPage* made = pagePrefab(*this);
    if (!made) continue;
    made->pageColor = page.pageColor;
    if (made->pageName) made->pageName->SetText(page.pageName);
    if (made->pageImage) made->pageImage->SetColor(page.pageColor);
    for (std::size_t k = 0; k < made->slots.size(); ++k) {
      UIShopSlot* slot = made->slots[k].Get();
      if (!slot) continue;
      // The prefab may have more slots than the page has skins: with 9 slots and 7 skins, slots 7
      // and 8 are switched off. That keeps them out of the queries that ask for active slots only.
      if (k >= page.items.size()) {
        slot->sceneObject().SetActive(false);
        continue;
      }
      // The links to page and shop are in place before the slot is initialised with its skin.
      slot->page = Ref<UIShopPage>(made);
      slot->shop = Ref<UIShop>(this);
      slot->InitalizeSlot(page.items[k]);
    }
    // Pages start hidden. Their slots can still be found, since the queries test the slot's own
    // active flag and not the page's.
    made->sceneObject().SetActive(false);
    page.pageUI = Ref<UIShopPage>(made);
  }
}

void UIShop::ImportShopData(const std::string& data, int index) {
  ShopCategory& category = categories[static_cast<std::size_t>(index)];
  const std::vector<std::string> names = ShopData::ReadNames(data);
  const std::vector<UIShopSlot*> slots = GetCategorySlots(index, false);
  for (const std::string& name : names) {
    auto it = std::find_if(slots.begin(), slots.end(), [&](UIShopSlot* s) { return s->item.name == name; });
    if (it == slots.end()) {
      // ExportShopData appends these names again, so a save does not drop them.
      category.foreignOwned.push_back(name);
      continue;
    }
    (*it)->item.unlocked = true;
    (*it)->VizualizeUnlock();
  }
}

void UIShop::UpdateLevelItemsToVideo(int index, int currentLevel) {
  for (UIShopSlot* slot : GetCategorySlots(index, false)) {
    UIShopItem& item = slot->item;
    // A requirement equal to the current stage already counts as passed: at stage 5 a skin that
    // needs 5 is converted, one that needs 6 is not.
    if (item.unlocked || !item.onlyForPassedLevel || item.requiredLevelToPass > currentLevel) continue;
    item.onlyForPassedLevel = false;
    // With onlyForPassedLevel cleared, this flag is what still marks the skin as a level skin for
    // GetLevelSkinSpan.
    item.switchedFromLevelToVideo = true;
    item.onlyForVideo = true;
    item.requiredWatchedVideos = 1;
    slot->EnableVideoFlag();
    slot->EnableLevelFlag(false);
  }
}

void UIShop::ImportVideosWatched(int index) {
  const auto entries = ShopData::ReadWatchedVideos(Prefs::GetString(Keys::kShopDataVideosWatched, ""));
  const std::vector<UIShopSlot*> slots = GetCategorySlots(index, false);
  for (const ShopData::WatchedVideos& entry : entries) {
    auto it = std::find_if(slots.begin(), slots.end(), [&](UIShopSlot* s) { return s->item.name == entry.name; });
    // One stored string serves all categories, so a name missing here may simply belong to another
    // one.
    if (it == slots.end()) continue;
    UIShopItem& item = (*it)->item;
    // Counts matter only for video skins still locked. The cap below turns a stored 7 against a
    // need of 3 into 2, and a need of 1 gives 0.
    if (item.unlocked || !item.onlyForVideo) continue;
    // A count at or past the need (a damaged store) waits for one last video
    // rather than handing the skin over unseen.
    (*it)->SetWatchedVideosCount(std::min(entry.count, std::max(item.requiredWatchedVideos - 1, 0)));
  }
}

void UIShop::ImportPagesPrices() {
  const auto steps = ShopData::ReadPriceSteps(Prefs::GetString(Keys::kShopDataPrices, Keys::kShopDataPricesDefault));
  // Runs on across categories, because the stored steps are one flat list in category and page
  // order. If the first category has 3 pages, the second one starts at step 3. SaveData writes the
  // same order, so reordering pages in the catalogue shifts their steps.
  std::size_t next = 0;
  for (ShopCategory& category : categories) {
    for (ShopPage& page : category.pages) {
      const bool first = next == 0;
      if (next < steps.size()) {
        // An unreadable piece leaves its page where a fresh start puts it.
        page.currentPriceID = steps[next].value_or(first ? 1 : 0);
      } else {
        // The stored list is shorter than the catalogue, so the remaining pages begin at their
        // first price.
        page.currentPriceID = 0;
      }
      ++next;
    }
  }
}

// Joins the owned skins of the active slots with the foreign names. The index is not checked here
// and must be a valid category.
std::string UIShop::ExportShopData(int index) const {
  std::vector<std::string> names;
  for (UIShopSlot* slot : GetCategorySlots(index, false))
    if (slot->item.unlocked) names.push_back(slot->item.name);
  for (const std::string& name : categories[static_cast<std::size_t>(index)].foreignOwned)
    if (!Contains(names, name)) names.push_back(name);
  return ShopData::WriteNames(names);
}

// Writes the full state of every category, not just what changed, so the categories and price
// steps must have been loaded before it runs.
void UIShop::SaveData() {
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const ShopCategory& category = categories[i];
    Prefs::SetString(Keys::kShopDataPrefix + category.categoryName, ExportShopData(static_cast<int>(i)));
    std::string selected = category.selectedItem;
    // A shared selection is stored under every category name, which is why loading needs to read
    // only one of them.
    if (shareCategoriesSelectedItem) selected = sharedSelectedItem ? sharedSelectedItem->item.name : kDefaultSkin;
    Prefs::SetString(Keys::kSelectedShopSkinPrefix + category.categoryName, selected);
  }
  std::vector<ShopData::WatchedVideos> watched;
  std::vector<int> steps;
  for (UIShopSlot* slot : GetAllSlots(false)) {
    const UIShopItem& item = slot->item;
    // Only unfinished counts are kept: with a need of 3, a count of 2 is written, while 0 and 3
    // are left out. A finished skin is stored by its owned name instead.
    if (item.onlyForVideo && item.videosWatched > 0 && item.videosWatched != item.requiredWatchedVideos)
      watched.push_back({item.name, item.videosWatched});
  }
  for (const ShopCategory& category : categories)
    for (const ShopPage& page : category.pages) steps.push_back(page.currentPriceID);
  Prefs::SetString(Keys::kShopDataVideosWatched, ShopData::WriteWatchedVideos(watched));
  Prefs::SetString(Keys::kShopDataPrices, ShopData::WritePriceSteps(steps));
  Prefs::Flush();
}

// --- unlocking and selection ------------------------------------------------

void UIShop::BuyInstant(UIShopSlot& slot, bool select, const std::string& eventType) {
  // Takes no coins and does not check whether the skin is already owned; both are up to the
  // caller.
  slot.item.unlocked = true;
  slot.VizualizeUnlock();
  if (select) {
    // Storing is left to SelectItem, which saves when the selection changes. The unlock above must
    // come first, or the skin would be refused.
    SelectItem(slot);
  } else {
    SaveData();  // no selection follows to store the new skin
  }
  const ShopCategory* category = GetItemCategory(slot.item);
  ADManager::SendEvent_unlockSkin("weapon_skin", slot.item.name, category ? category->categoryName : "", eventType);
}

// Unlocks the first locked slot of that name. An unknown or already owned name does nothing and
// sends no event.
void UIShop::BuyInstant(const std::string& itemName, bool select, const std::string& eventType) {
  for (UIShopSlot* slot : GetAllSlots(false))
    if (slot->item.name == itemName && !slot->item.unlocked) {
      BuyInstant(*slot, select, eventType);
      return;
    }
}

void UIShop::BuyInstantRandom(bool select, int category, const std::string& eventType) {
  std::vector<UIShopSlot*> locked;
  for (UIShopSlot* slot : GetCategorySlots(category, false))
    if (!slot->item.unlocked) locked.push_back(slot);
  // The weight pick keeps the first of equals, so the shuffle is what makes ties random. With
  // weights 2, 1 and 1, either skin of weight 1 can win, but never the one of weight 2.
  Utilities::Shuffle(locked);
  if (UIShopSlot* winner = GetSlotByWeightPriority(locked)) BuyInstant(*winner, select, eventType);
}

void UIShop::SelectItem(const std::string& item) {
  for (UIShopSlot* slot : GetAllSlots(false))
    if (slot->item.name == item) {
      SelectItem(*slot);
      return;
    }
}

void UIShop::SelectItem(UIShopSlot& slotToSelect) {
  // Only an owned skin can be in the hand.
  if (!slotToSelect.item.unlocked) return;
  // Clears the mark on every other owned slot in all loaded categories, even when each category
  // keeps its own selection.
  for (UIShopSlot* slot : GetAllSlots(false))
    if (slot != &slotToSelect && slot->item.unlocked) slot->Unselect();
  const int index = GetItemCategoryIndex(slotToSelect.item);
  const std::string& name = slotToSelect.item.name;
  bool changed = false;
  if (shareCategoriesSelectedItem) {
    // Compared by name, so selecting the current skin again raises no event and saves nothing;
    // only its selected look is applied again at the end.
    if (!sharedSelectedItem || sharedSelectedItem->item.name != name) {
      sharedSelectedItem = Ref<UIShopSlot>(&slotToSelect);
      changed = true;
    }
  } else if (index >= 0 && categories[static_cast<std::size_t>(index)].selectedItem != name) {
    // The new selection is recorded before the event and SaveData, since SaveData reads it from
    // here.
    categories[static_cast<std::size_t>(index)].selectedItem = name;
    changed = true;
  }
  if (changed) {
    // The index is that of the first category listing the skin, or -1 when no page lists it.
    onItemSelected.Invoke(slotToSelect.item, index);
    SaveData();
    Previews(slotToSelect);
  }
  slotToSelect.Select(true);
}

void UIShop::PassWatchedVideo(UIShopSlot& slot) {
  // The count goes up first, so the video that completes the need unlocks the skin at once: with a
  // need of 3 and 2 watched, this call makes it 3 and buys.
  slot.SetWatchedVideosCount(slot.item.videosWatched + 1);
  if (slot.item.videosWatched >= slot.item.requiredWatchedVideos && !slot.item.unlocked) {
    BuyInstant(slot, true, "specific_ads");
    PlayBuyEffect(slot);
  }
  // Needed for the unfinished case, where no purchase has stored the new count.
  SaveData();
}

// Changes only the slots of loaded categories. Nothing is saved here, so the unlocks reach the
// store with the next SaveData.
void UIShop::UnlockAll() {
  for (UIShopSlot* slot : GetAllSlots(false)) {
    slot->item.unlocked = true;
    slot->VizualizeUnlock();
  }
}

// --- queries ----------------------------------------------------------------

std::vector<UIShopSlot*> UIShop::GetCategorySlots(int category, bool inactiveSlots) const {
  std::vector<UIShopSlot*> slots;
  // A category out of range gives an empty list, so callers can loop over the result without a
  // check.
  if (category < 0 || category >= static_cast<int>(categories.size())) return slots;
  for (const ShopPage& page : categories[static_cast<std::size_t>(category)].pages) {
    const UIShopPage* ui = page.pageUI.Get();
    if (!ui) continue;
    for (const Ref<UIShopSlot>& slot : ui->slots)
      if (slot && (inactiveSlots || slot->sceneObject().activeSelf())) slots.push_back(slot.Get());
  }
  return slots;
}

std::vector<UIShopSlot*> UIShop::GetAllSlots(bool inactiveSlots) const {
  std::vector<UIShopSlot*> slots;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    // Categories still waiting for LoadCategory are left out, and so are hidden from lookups by
    // name.
    if (!categories[i].categoryLoaded) continue;
    auto more = GetCategorySlots(static_cast<int>(i), inactiveSlots);
    slots.insert(slots.end(), more.begin(), more.end());
  }
  return slots;
}

// Returns active slots only. A bad index or a page without UI gives an empty list.
std::vector<UIShopSlot*> UIShop::GetPageSlots(int category, int page) const {
  std::vector<UIShopSlot*> slots;
  if (category < 0 || category >= static_cast<int>(categories.size())) return slots;
  const auto& pages = categories[static_cast<std::size_t>(category)].pages;
  if (page < 0 || page >= static_cast<int>(pages.size())) return slots;
  if (const UIShopPage* ui = pages[static_cast<std::size_t>(page)].pageUI.Get())
    for (const Ref<UIShopSlot>& slot : ui->slots)
      if (slot && slot->sceneObject().activeSelf()) slots.push_back(slot.Get());
  return slots;
}

// The first match in category and page order wins. Null means that no active slot in a loaded
// category has the name.
UIShopSlot* UIShop::GetItemSlot(const std::string& itemName) const {
  for (UIShopSlot* slot : GetAllSlots(false))
    if (slot->item.name == itemName) return slot;
  return nullptr;
}

// Every locked skin not in bans has the same chance; unlike BuyInstantRandom, weight plays no
// part. Null when none is left.
UIShopSlot* UIShop::GetRandomSlot(int category, const std::vector<std::string>& bans) const {
  std::vector<UIShopSlot*> free;
  for (UIShopSlot* slot : GetCategorySlots(category, false))
    if (!slot->item.unlocked && !Contains(bans, slot->item.name)) free.push_back(slot);
  Utilities::Shuffle(free);
  return free.empty() ? nullptr : free.front();
}

// The lowest weight wins, and the strict comparison keeps the earlier slot on a tie, so the order
// of the list decides. Null entries are skipped and an empty list gives null.
UIShopSlot* UIShop::GetSlotByWeightPriority(const std::vector<UIShopSlot*>& slots) {
  UIShopSlot* best = nullptr;
  for (UIShopSlot* slot : slots)
    if (slot && (!best || slot->item.weight < best->item.weight)) best = slot;
  return best;
}

// The pointer leads into categories and does not outlive a rebuild of that list.
const UIShop::ShopCategory* UIShop::GetItemCategory(const UIShopItem& item) const {
  const int index = GetItemCategoryIndex(item);
  return index < 0 ? nullptr : &categories[static_cast<std::size_t>(index)];
}

// Searches the catalogue's item lists by name rather than the slots, so it also works for pages
// without UI. A name listed in two categories resolves to the first.
int UIShop::GetItemCategoryIndex(const UIShopItem& item) const {
  for (std::size_t i = 0; i < categories.size(); ++i)
    for (const ShopPage& page : categories[i].pages)
      for (const UIShopItem& listed : page.items)
        if (listed.name == item.name) return static_cast<int>(i);
  return -1;
}

UIShop::ShopCategory* UIShop::GetActualCategory() {
  if (currentCategory < 0 || currentCategory >= static_cast<int>(categories.size())) return nullptr;
  return &categories[static_cast<std::size_t>(currentCategory)];
}

// Null when either the current category or the current page is out of range.
UIShop::ShopPage* UIShop::GetActualPage() {
  ShopCategory* category = GetActualCategory();
  if (!category || currentPage < 0 || currentPage >= static_cast<int>(category->pages.size())) return nullptr;
  return &category->pages[static_cast<std::size_t>(currentPage)];
}

int UIShop::GetAvailablePages() const {
  // Pages where a purchase can be made now: coin pages with a skin left to
  // buy whose price the balance covers (a page without prices or skins for
  // coins would otherwise keep the marker lit for ever).
  const int coins = Coins();
  int count = 0;
  for (const ShopCategory& category : categories)
    for (const ShopPage& page : category.pages) {
      if (page.buttonsType == ButtonsType::Hidden || page.price.empty()) continue;
      const UIShopPage* ui = page.pageUI.Get();
      const bool left = ui && std::any_of(ui->slots.begin(), ui->slots.end(), [](const Ref<UIShopSlot>& s) {
                          return s && s->sceneObject().activeSelf() && s->item.IsAvailableToBuy();
                        });
      // Each page is weighed against the whole balance on its own: with 400 coins, two pages
      // priced at 300 count as 2, although only one purchase can be paid for.
      if (left && page.GetActualPrice() <= coins) ++count;
    }
  return count;
}

UIShop::LevelSkinSpan UIShop::GetLevelSkinSpan(int currentStage) const {
  std::vector<UIShopSlot*> level;
  for (UIShopSlot* slot : GetAllSlots(false))
    if (slot->item.onlyForPassedLevel || slot->item.switchedFromLevelToVideo) level.push_back(slot);
  // Slots are gathered in page order, so they need sorting by requirement. The stable sort keeps
  // catalogue order among equal requirements, which fixes which of them is pending.
  std::stable_sort(level.begin(), level.end(), [](UIShopSlot* a, UIShopSlot* b) {
    return a->item.requiredLevelToPass < b->item.requiredLevelToPass;
  });
  LevelSkinSpan span;
  // A level skin turned into a video skin counts as had even while locked, because its stage has
  // been passed and the bar should move on to the next one.
  auto had = [](const UIShopSlot* s) { return s->item.unlocked || s->item.switchedFromLevelToVideo; };
  auto pending = std::find_if(level.begin(), level.end(), [&](UIShopSlot* s) { return !had(s); });
  // With nothing pending, the default span is returned: a null slot and zeros.
  if (pending == level.end()) return span;
  span.pending = *pending;
  span.to = span.pending->item.requiredLevelToPass;
  for (UIShopSlot* slot : level)
    if (had(slot) && slot->item.requiredLevelToPass <= span.to)
      span.from = std::max(span.from, slot->item.requiredLevelToPass);
  // Also guards the division below. Only requirements up to `to` were taken into `from`, so this
  // happens when a skin already had shares the pending requirement, or when that requirement is 0
  // or less.
  if (span.to <= span.from) {
    span.start = span.step = 1.0f;
    return span;
  }
  const float range = static_cast<float>(span.to - span.from);
  // With a skin had at 5, the pending one at 10 and currentStage 8, the range is 5, the start is
  // (8 - 1 - 5) / 5 = 0.4 and the step is 0.2, so this win takes the bar to 0.6.
  span.start = std::clamp(static_cast<float>(currentStage - 1 - span.from) / range, 0.0f, 1.0f);
  span.step = 1.0f / range;
  return span;
}

// Null while nothing is selected, so callers must check. Without sharing, the stored name is
// looked up among the slots of all loaded categories.
UIShopSlot* UIShop::SelectedSlot() const {
  if (shareCategoriesSelectedItem) return sharedSelectedItem.Get();
  if (currentCategory < 0 || currentCategory >= static_cast<int>(categories.size())) return nullptr;
  return GetItemSlot(categories[static_cast<std::size_t>(currentCategory)].selectedItem);
}

// Counts active slots in loaded categories; owned names kept in foreignOwned are not included.
int UIShop::OwnedCount() const {
  int count = 0;
  for (UIShopSlot* slot : GetAllSlots(false)) count += slot->item.unlocked ? 1 : 0;
  return count;
}
