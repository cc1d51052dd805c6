/*
 * Makes the game's component types and asset loaders known to the platform, then adds two sections
 * to the state report. Registration runs once, while the two report functions gather their values
 * afresh on each run from singletons, the User object and the modules reached through it, scene
 * searches, class-wide values and stored preferences. They copy what they find into JSON.
 * Depending on the key, a part that does not exist shows as null, as an empty, zero or false
 * value, or by its key being left out.
 */
#include "core/game_components.h"

#include "boss/drone.h"
#include "boss/helicopter_boss.h"
#include "boss/helycopter.h"
#include "characters/ai.h"
#include "characters/animation_item.h"
#include "characters/condition.h"
#include "characters/enemy.h"
#include "characters/equipmentizer.h"
#include "characters/hostage.h"
#include "characters/player.h"
#include "characters/procedural_ragdoll.h"
#include "characters/ragdoll.h"
#include "characters/ragdoll_movement.h"
#include "core/audio_handler.h"
#include "core/loading.h"
#include "core/settings.h"
#include "core/user.h"
#include "core/user_input.h"
#include "environment/arrows.h"
#include "environment/bombs_trap.h"
#include "environment/dynamic_objects_editor.h"
#include "environment/dynamic_track.h"
#include "environment/dynamic_track_spline.h"
#include "environment/explosion_item.h"
#include "environment/fall_floor_trap.h"
#include "environment/fan_trap.h"
#include "environment/fire_trap.h"
#include "environment/floor.h"
#include "environment/floor_fan_trap.h"
#include "environment/interactable.h"
#include "environment/pendulum_trap.h"
#include "environment/press_trap.h"
#include "environment/procedural_generator.h"
#include "environment/replacement_materials.h"
#include "environment/spike_trap.h"
#include "environment/start_cursor_target.h"
#include "environment/trap_activator.h"
#include "environment/trap_trigger.h"
#include "environment/weight_trap.h"
#include "fighter/fighter.h"
#include "fighter/follow.h"
#include "fighter/dynamite_shell.h"
#include "fighter/freeze_shell.h"
#include "fighter/lighting_shell.h"
#include "fighter/shell.h"
#include "fighter/thanos_shell.h"
#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/components/engine_components.h"
#include "platform/engine/state_report.h"
#include "platform/scene/scene.h"
#include "platform/ui/slider.h"
#include "core/persistent_keys.h"
#include "platform/math/functions.h"
#include "platform/prefs/prefs.h"
#include "progression/booster_file.h"
#include "progression/boosters_manager.h"
#include "progression/shop_catalogue.h"
#include "progression/ui_exposed_gift.h"
#include "progression/ui_skin_progress.h"
#include "progression/ui_chest.h"
#include "progression/ui_chest_room.h"
#include "progression/upgrade.h"
#include "progression/upgrades_ui.h"
#include "core/audio_handler.h"
#include "platform/haptics/haptics.h"
#include "progression/ui_boosters.h"
#include "progression/ui_counter.h"
#include "progression/ui_counter_manager.h"
#include "progression/ui_leagues_progress.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_page.h"
#include "progression/ui_shop_slot.h"
#include "progression/ui_shop_tab.h"
#include "services/ad_manager.h"
#include "services/service_settings.h"
#include "services/social_sdk_init.h"
#include "stages/level.h"
#include "stages/scene_look.h"
#include "stages/stage.h"
#include "stages/stage_manager.h"
#include "stages/water_surface.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "progression/ui_xp.h"
#include "ui/names.h"
#include "ui/tutorial.h"
#include "ui/ui_effects.h"
#include "ui/ui_fly_coin.h"
#include "ui/ui_players_list.h"
#include "ui/ui_players_list_screen.h"
#include "ui/ui_popups.h"
#include "ui/ui_debug.h"
#include "ui/ui_finish.h"
#include "ui/ui_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"
#include "ui/ui_rate_us.h"
#include "ui/ui_revive.h"
#include "ui/ui_settings.h"
#include "ui/ui_toggles.h"
#include "ui/ui_selectable_item.h"

using platform::ComponentRegistry;

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  // The flag goes up before the work starts, so a repeated or nested call returns at once and adds
  // no name, loader or report section a second time.
  done = true;
  platform::RegisterEngineComponents();
  HyperCasual::Core::Settings::RegisterLoader();
  ServiceSettings::RegisterLoader();
  // The string, not the C++ class name, is what a type is registered under, and files refer to
  // types by it. Renaming a class is therefore harmless to them as long as its string stays, while
  // changing a string cuts off the files that still use the old one. A new component type needs
  // its own line in this list.
  ComponentRegistry::Register<Loading>("Loading");
  ComponentRegistry::Register<ADManager>("ADManager");
  ComponentRegistry::Register<SocialSdkInit>("SocialSdkInit");
  ComponentRegistry::Register<User>("User");
  ComponentRegistry::Register<UserInput>("UserInput");
  ComponentRegistry::Register<Stage>("Stage");
  ComponentRegistry::Register<StageManager>("StageManager");
  ComponentRegistry::Register<UIManager>("UIManager");
  ComponentRegistry::Register<UIGame>("UIGame");
  ComponentRegistry::Register<UIFinish>("UIFinish");
  ComponentRegistry::Register<UIReviveScreen>("UIReviveScreen");
  ComponentRegistry::Register<UIPerfectButton>("UIPerfectButton");
  ComponentRegistry::Register<UILeaguesProgress>("UILeaguesProgress");
  ShopCatalogue::RegisterLoader();
  ComponentRegistry::Register<UIShop>("UIShop");
  ComponentRegistry::Register<UIShopSlot>("UIShopSlot");
  ComponentRegistry::Register<UIShopPage>("UIShopPage");
  ComponentRegistry::Register<UIShopTab>("UIShopTab");
  ComponentRegistry::Register<UISelectableItem>("UISelectableItem");
  ComponentRegistry::Register<UISkinProgress>("UISkinProgress");
  ComponentRegistry::Register<UIGift>("UIGift");
  ComponentRegistry::Register<UIExposedGift>("UIExposedGift");
  UpgradeList::RegisterLoader();
  ComponentRegistry::Register<UpgradesUI>("UpgradesUI");
  ComponentRegistry::Register<UIChestRoom>("UIChestRoom");
  ComponentRegistry::Register<UIChest>("UIChest");
  ComponentRegistry::Register<UISettings>("UISettings");
  ComponentRegistry::Register<UIRateUs>("UIRateUs");
  ComponentRegistry::Register<UIToggles>("UIToggles");
  ComponentRegistry::Register<UIDebug>("UIDebug");
  RegisterBoosterLoader();
  ComponentRegistry::Register<BoostersManager>("BoostersManager");
  ComponentRegistry::Register<UIBoosters>("UIBoosters");
  ComponentRegistry::Register<UICounterManager>("UICounterManager");
  ComponentRegistry::Register<UICounter>("UICounter");
  ComponentRegistry::Register<AudioHandler>("AudioHandler");
  ComponentRegistry::Register<Follow>("Follow");
  ComponentRegistry::Register<Fighter>("Fighter");
  ComponentRegistry::Register<Shell>("Shell");
  ComponentRegistry::Register<DynamiteShell>("DynamiteShell");
  ComponentRegistry::Register<FreezeShell>("FreezeShell");
  ComponentRegistry::Register<LightingShell>("LightingShell");
  ComponentRegistry::Register<ThanosShell>("ThanosShell");
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<StartCursorTarget>("StartCursorTarget");
  ComponentRegistry::Register<Arrows>("Arrows");
  ComponentRegistry::Register<Floor>("Floor");
  ComponentRegistry::Register<TrapActivator>("TrapActivator");
  ComponentRegistry::Register<TrapTrigger>("TrapTrigger");
  ComponentRegistry::Register<SpikeTrap>("SpikeTrap");
  ComponentRegistry::Register<PendulumTrap>("PendulumTrap");
  ComponentRegistry::Register<FanTrap>("FanTrap");
  ComponentRegistry::Register<FloorFanTrap>("FloorFanTrap");
  ComponentRegistry::Register<FireTrap>("FireTrap");
  ComponentRegistry::Register<FallFloorTrap>("FallFloorTrap");
  ComponentRegistry::Register<PressTrap>("PressTrap");
  ComponentRegistry::Register<Interactable>("Interactable");
  ComponentRegistry::Register<ExplosionItem>("ExplosionItem");
  ComponentRegistry::Register<BombsTrap>("BombsTrap");
  ComponentRegistry::Register<WeightTrap>("WeightTrap");
  ComponentRegistry::Register<TrackSpline>("TrackSpline");
  ComponentRegistry::Register<DynamicTrack>("DynamicTrack");
  ComponentRegistry::Register<ProceduralGenerator>("ProceduralGenerator");
  ComponentRegistry::Register<DynamicObjectsEditor>("DynamicObjectsEditor");
  ComponentRegistry::Register<ReplacementMaterials>("ReplacementMaterials");
  ComponentRegistry::Register<Helycopter>("Helycopter");
  ComponentRegistry::Register<HelicopterBoss>("HelicopterBoss");
  ComponentRegistry::Register<Drone>("Drone");
  ComponentRegistry::Register<Waypoint>("Waypoint");
  ComponentRegistry::Register<WaypointsManager>("WaypointsManager");
  ComponentRegistry::Register<Level>("Level");
  ComponentRegistry::Register<WaterSurface>("WaterSurface");
  ComponentRegistry::Register<SceneLook>("SceneLook");
  ComponentRegistry::Register<Enemy>("Enemy");
  ComponentRegistry::Register<AI>("AI");
  ComponentRegistry::Register<Condition>("Condition");
  ComponentRegistry::Register<Hostage>("Hostage");
  ComponentRegistry::Register<UITutorial>("UITutorial");
  ComponentRegistry::Register<UITutorial>("Tutorial");  // the name older files use
  ComponentRegistry::Register<UIPopups>("UIPopups");
  ComponentRegistry::Register<UIEffects>("UIEffects");
  ComponentRegistry::Register<UIFlyCoin>("UIFlyCoin");
  ComponentRegistry::Register<UIXP>("UIXP");
  ComponentRegistry::Register<Names>("Names");
  ComponentRegistry::Register<UIPlayersList>("UIPlayersList");
  ComponentRegistry::Register<UIPlayersScreen>("UIPlayersScreen");
  TextAsset::RegisterLoader();
  ComponentRegistry::Register<RagdollMovement>("RagdollMovement");
  ComponentRegistry::Register<ProceduralRagdoll>("ProceduralRagdoll");
  ComponentRegistry::Register<Ragdoll>("Ragdoll");
  ComponentRegistry::Register<Equipmentizer>("Equipmentizer");
  ComponentRegistry::Register<AnimationItem>("AnimationItem");

  // The start-up screen while it is there, and the ad manager.
  platform::StateReport::Add("startup", [](nlohmann::json& out) {
    // The function captures nothing and searches for the screen on each run, so it holds no
    // pointer to a screen that has since been destroyed. The key is written in both cases, with
    // null when no screen is found.
    const Loading* loading = platform::SceneManager::FindFirst<Loading>();
    if (loading) {
      // A screen without a slider reports 0 for the bar, which reads the same as a slider standing
      // at 0.
      out["loading"] = {{"bar", loading->loadingSlider ? loading->loadingSlider->value() : 0.0f},
                        {"waitForGdpr", loading->waitForGdpr},
                        {"timeOut", loading->timeOut}};
    } else {
      out["loading"] = nullptr;
    }
    if (const ADManager* ads = ADManager::instance.Get()) {
      // isADPlaying belongs to the class and the other two values to the object, yet all three are
      // shown only while an instance exists.
      out["adManager"] = {{"enableAds", ads->enableAds},
                          {"isADPlaying", ADManager::isADPlaying},
                          {"bannerShowed", ads->bannerShowed}};
    } else {
      out["adManager"] = nullptr;
    }
  });

  // What a script's `state` line shows of the game.
  platform::StateReport::Add("game", [](nlohmann::json& out) {
    User* user = User::instance;
    // Nearly everything below is reached through the user, so without one the section holds this
    // single null and ends. With a user the key "user" is not written at all, so its presence
    // marks the early exit.
    if (!user) {
      out["user"] = nullptr;
      return;
    }
    out["gameIsRunning"] = user->gameIsRunning;
    out["currentStage"] = user->currentStage;
    out["moneys"] = user->moneys;
    out["secondoryMoneys"] = user->secondoryMoneys;
    out["collectedKeys"] = user->collectedKeys;
    out["totalLevelsStarted"] = user->totalLevelsStarted;
    out["nickname"] = user->nickname;
    // Both league keys are left out, not zeroed, when the UI manager or its league module is
    // missing.
    if (user->UIManager && user->UIManager->leaguesProgress) {
      out["league"] = user->UIManager->leaguesProgress->league;
      out["levelInLeague"] = user->UIManager->leaguesProgress->level;
    }
    if (StageManager* stages = user->stageManager.Get()) {
      // The name comes from the current stage object and is empty when there is none. The number
      // comes from the separate currentStageData, so it is written even without a current stage.
      out["stage"] = stages->currentStage ? stages->currentStage->sceneObject().name() : "";
      out["stageNumber"] = stages->currentStageData.stageNumber;
      const int pack = stages->currentPackID;
      // The pack id is checked against both ends of the list before it is used as an index. With
      // three packs, ids 0 to 2 give a name, while -1 and 3 give an empty string.
      out["pack"] = pack >= 0 && pack < static_cast<int>(stages->stagesPacks.size())
                        ? stages->stagesPacks[static_cast<std::size_t>(pack)].name
                        : "";
    }
    if (WaypointsManager* route = WaypointsManager::instance) out["waypointIndex"] = route->numberWaypoint;
    if (Fighter* fighter = user->fighter.Get()) out["fighterState"] = fighter->StateName();
    if (Fighter* fighter = user->fighter.Get()) out["weaponMode"] = fighter->WeaponModeName();
    out["knivesInFlight"] = Shell::InFlightCount();
    // Empty references in the level's list count as nothing, as do dead enemies. A list of five
    // with one empty reference and two dead enemies gives 2. Without a level the count stays 0 and
    // is still written.
    int alive = 0;
    if (Level* level = Level::instance)
      for (const platform::Ref<Enemy>& enemy : level->allEnemies) alive += enemy && !enemy->dead ? 1 : 0;
    out["enemiesAlive"] = alive;
    int hostagesAlive = 0;
    // Hostages are counted by searching the scene, not from the level's list, so the figure does
    // not depend on a level being present. One that is already being destroyed can still turn up
    // in the search and has to be skipped; the drones below are counted the same way.
    for (const Hostage* h : platform::SceneManager::FindAll<Hostage>())
      if (!h->isDead && !h->IsBeingDestroyed()) ++hostagesAlive;
    out["hostagesAlive"] = hostagesAlive;
    int drones = 0;
    for (const Drone* d : platform::SceneManager::FindAll<Drone>())
      if (!d->isDead && !d->IsBeingDestroyed()) ++drones;
    out["drones"] = drones;
    // This says only that a boss instance exists; the boss's own state is not looked at.
    out["boss"] = HelicopterBoss::instance != nullptr;
    // This is the size of the level's hostage list, a different source from the scene search
    // behind hostagesAlive, so the two figures need not add up to a fixed total.
    out["hostagesSaved"] = Level::instance ? static_cast<int>(Level::instance->hostages.size()) : 0;
    out["panel"] = user->UIManager ? user->UIManager->OpenPanel() : "none";
    // The conditional turns a missing UI manager into a null shop, so one test covers both gaps.
    // Without a shop its three keys are left out; with a shop but no selected slot the skin name
    // is empty.
    if (const UIShop* shop = user->UIManager ? user->UIManager->shop.Get() : nullptr) {
      const UIShopSlot* selected = shop->SelectedSlot();
      out["selectedSkin"] = selected ? selected->item.name : "";
      out["ownedSkins"] = shop->OwnedCount();
      out["shopOpen"] = shop->sceneObject().activeSelf();
    }
    // These two pointers are taken outside any condition so that debugPanel and giftOpen are
    // written on every run that has a user. A missing manager, module or skin screen makes them
    // false.
    const UIFinish* finish = user->UIManager ? user->UIManager->finishModule.Get() : nullptr;
    const UIDebug* debug = user->UIManager ? user->UIManager->debugModule.Get() : nullptr;
    out["debugPanel"] = debug && debug->Shown();
    out["giftOpen"] = finish && finish->skinScreen && finish->skinScreen->IsOpen();
    // Without the popups module both point keys are left out, so a missing key differs from a
    // score of 0.
    if (const UIPopups* popups = user->UIManager ? user->UIManager->popupsModule.Get() : nullptr) {
      out["points"] = popups->points;
      out["pointsCombo"] = popups->pointsCombo;
    }
    // Rank and experience are read from the preferences under the players screen's keys, so they
    // are available even when that screen does not exist. A value that was never stored reads as
    // 0.
    out["rank"] = platform::Prefs::GetInt(UIPlayersScreen::kRankKey, 0);
    out["xp"] = platform::Prefs::GetFloat(UIPlayersScreen::kXPKey, 0.0f);
    out["xpToShow"] = platform::Prefs::GetFloat(UIPlayersScreen::kXPToShowKey, 0.0f);
    // Keys, the chest room, upgrade levels and the three switches.
    if (::UIManager* ui = user->UIManager.Get()) {
      // Inside this block a missing screen reports false, but without a UI manager all the keys of
      // the block are left out.
      out["chestRoomOpen"] = ui->chestRoom ? ui->chestRoom->IsOpen() : false;
      // The number of keys is shown only while the room is open, so a reader must expect
      // chestRoomKeys to be absent otherwise.
      if (const UIChestRoom* room = ui->chestRoom.Get(); room && room->IsOpen()) out["chestRoomKeys"] = room->collectedKeys;
      out["settingsOpen"] = ui->settings ? ui->settings->sceneObject().activeSelf() : false;
      out["rateUsOpen"] = ui->rateUs ? ui->rateUs->sceneObject().activeSelf() : false;
      out["upgradesOpen"] = ui->upgrades ? ui->upgrades->sceneObject().activeSelf() : false;
    }
    // Starting from an explicit array keeps the result a list when the user has no upgrades: it
    // shows as [], where a default JSON value would show as null. The levels stand in the order of
    // user->upgrades and carry no names, so a reader has to match them by position.
    nlohmann::json levels = nlohmann::json::array();
    for (const Upgrade& u : user->upgrades) levels.push_back(u.currentLevel);
    out["upgrades"] = levels;
    // Both audio switches are class-wide values, so they can be read without checking for a live
    // handler.
    out["music"] = AudioHandler::_musicOn;
    out["sound"] = AudioHandler::soundsOn;
    out["haptics"] = platform::Haptics::enabled();
    // The booster in force (its object name) and the running counters with
    // what each has left: seconds, or stages for a booster.
    const BoostersManager* boosters = user->boostersManager.Get();
    // An empty name here can simply mean that there is no boosters manager.
    out["booster"] = boosters ? boosters->ActiveName() : "";
    // Both start as explicit objects so that they show as {} and not as null when no timer runs or
    // the counters module is missing.
    nlohmann::json counters = nlohmann::json::object();
    nlohmann::json badges = nlohmann::json::object();
    if (UICounterManager* timers = user->UIManager ? user->UIManager->countersModule.Get() : nullptr) {
      for (const auto& record : timers->timersData) {
        // Stopped timers stay in the list and are passed over here. Since the skip comes before
        // both writes, counters and badges always hold the same set of names.
        if (!record->timerActivated) continue;
        // The timer's name is the key, so if two active records share a name the later one in the
        // list replaces the earlier in both objects.
        counters[record->timerName] = UICounterManager::Remaining(*record);
        badges[record->timerName] =
            UICounter::Label(record->timerCountType, record->timeEstimated, record->timeTotal);
      }
    }
    out["counters"] = counters;
    out["counterBadges"] = badges;
    // The cast gives null both when the module is missing and when it is not a UIBoosters, so in
    // either case boosterScreen is false and nothing is called on it.
    const auto* offer = user->UIManager ? dynamic_cast<const UIBoosters*>(user->UIManager->boostersModule.Get()) : nullptr;
    out["boosterScreen"] = offer && offer->IsOpen();
    // Progress towards the next level skin, as the win panel's bar stores it.
    out["skinProgress"] =
        platform::RoundToEven(platform::Prefs::GetFloat(PersistentKeys::kUISkinProgress, 0.0f) * 100.0f);
  });
}
