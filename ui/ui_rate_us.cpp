/*
 * Decides when the rating prompt may appear and keeps its attempt and day counts. The counts come
 * in through OnLoad, gate Show, change when the prompt closes and go out through OnSave. SetStar,
 * RateUs and Hide make up one answer: the stars set rating, which the later steps read before Hide
 * clears it.
 */
#include "ui/ui_rate_us.h"

#include <algorithm>

#include "core/persistent_keys.h"
#include "core/user.h"
#include "core/utilities.h"
#include "platform/os/browser.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "services/ad_manager.h"

using namespace platform;

void UIRateUs::InitializeRateUs() {
  User* user = User::instance;
  if (!user) return;
  user->onApplicationSaved.Add(*this, [this] { OnSave(); });
  user->onApplicationLoaded.Add(*this, [this] { OnLoad(); });
}

// A first load has no timestamp and just sets one. A gap of five days still adds one day, because
// the stamp then moves to now.
void UIRateUs::OnLoad() {
  using namespace PersistentKeys;
  daysPassed = std::max(0, Prefs::GetInt(kRateUsDaysPassed, 0));
  timestamp = Prefs::GetString(kRateUsTimeStamp, "");
  totalCount = std::max(0, Prefs::GetInt(kRateUsAttempts, 0));
  if (!timestamp.empty()) {
    // The old stamp stays, so short gaps add up: loads 10 and 25 hours after it count a day at the
    // second.
    if (Utilities::SecondsPassedFromTimestamp(timestamp) <= kDaySeconds) return;
    daysPassed += 1;
  }
  timestamp = Utilities::FormatTimestamp(Utilities::GetTimestamp());
}

void UIRateUs::OnSave() const {
  using namespace PersistentKeys;
  Prefs::SetInt(kRateUsDaysPassed, daysPassed);
  Prefs::SetString(kRateUsTimeStamp, timestamp);
  Prefs::SetInt(kRateUsAttempts, totalCount);
}

bool UIRateUs::RateUsAvaialble() const {
  return User::temporalGameFinishedCount >= 2 && (totalCount < 1 || (daysPassed >= 3 && totalCount < 3));
}

void UIRateUs::Show() {
  if (RateUsAvaialble()) UIScreen::Show();
}

void UIRateUs::SetStar(int n) {
  n = std::clamp(n, 0, static_cast<int>(stars.size()));
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < n);
  rating = n;
  if (rateUsButton) rateUsButton->SetInteractable(true);
}

void UIRateUs::RateUs() {
  // The link is opened before Hide, which sets rating back to 0.
  if (rating == 5) Browser::Open(RateUsLink);
  Hide();
}

void UIRateUs::Hide() {
  // Only an open prompt is answered; a second close while it fades counts nothing.
  if (!sceneObject().activeSelf() || (canvas && !canvas->interactable())) return;
  ADManager::SendEvent_rateUs("new_version", rating);
  UIScreen::Hide();
  CountAttempt();
  rating = 0;
}

void UIRateUs::CountAttempt() {
  daysPassed = 0;
  totalCount += 1;
  // Three is the limit RateUsAvaialble tests, so no later day count can reopen the prompt.
  if (rating >= 1) totalCount = 3;
}
