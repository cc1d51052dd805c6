/*
 * Adds experience points over several frames and raises the rank as thresholds are reached.
 * Initialize sets the starting state at once; SetXP hands an amount to the LevelUP routine, which
 * changes points_ and currentRank frame by frame and redraws through ShowRank and ShowPoints. Both
 * entry points first stop a routine that is still running, so only one changes those fields at a
 * time.
 */
#include "progression/ui_xp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/haptics/haptics.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

using namespace platform;

void UIXP::Reflect(FieldVisitor& v) {
  Field(v, "currentRank", currentRank);
  Field(v, "slider", slider);
  Field(v, "currentLevelText", currentLevelText);
  Field(v, "nextLevelText", nextLevelText);
  Field(v, "rankXPText", rankXPText);
}

// Rank 0 needs 500 and rank 1 needs 800; rank 15 reaches 5000 and later ranks stay there.
int UIXP::Threshold(int rank) { return std::clamp(300 * rank + 500, 0, 5000); }

void UIXP::ShowRank() {
  if (currentLevelText) currentLevelText->SetText(std::to_string(currentRank));
  if (nextLevelText) nextLevelText->SetText(std::to_string(currentRank + 1));
  if (slider) slider->SetRange(0.0f, static_cast<float>(Threshold(currentRank)));
}

void UIXP::ShowPoints() {
  if (slider) slider->SetValue(points_);
  if (rankXPText) rankXPText->SetText(fmt::format("{:.0f}/{}", points_, Threshold(currentRank)));
}

void UIXP::Initialize(float myXP, int myRank) {
  StopRoutine(routine_);
  currentRank = myRank;
  points_ = myXP;
  ShowRank();
  ShowPoints();
}

void UIXP::SetXP(float XP, float delay) {
  StopRoutine(routine_);
  if (XP <= 0.0f) {
    // Nothing to animate: the rank stands as it is.
    ShowPoints();
    onLevelUP.Invoke(currentRank, points_);
    return;
  }
  routine_ = StartRoutine(*this, LevelUP(XP, delay));
}

Routine UIXP::LevelUP(float AddXP, float delay) {
  co_await Wait(delay);
  // The speed follows the amount so that the length stays 1.2 s: 120 points run at 100 a second.
  const float speed = AddXP / 1.2f;
  float remaining = AddXP;
  float hapticTimer = 0.0f;
  while (remaining > 0.0f) {
    // The last frame adds only what is left, so the total is what was asked.
    const float step = std::min(speed * Time::deltaTime(), remaining);
    remaining -= step;
    points_ += step;
    hapticTimer += Time::deltaTime();
    if (hapticTimer > 0.1f) {
      Haptics::Light();
      hapticTimer = 0.0f;
    }
    // Rounding matches the label, which has no decimals: at rank 0, 499.6 already shows as 500 and
    // counts as reached.
    if (std::round(points_) >= static_cast<float>(Threshold(currentRank))) {
      points_ = 0.0f;
      currentRank += 1;
      ShowRank();
      Haptics::Medium();
    }
    ShowPoints();
    // There is no wait after the last step, so the event below goes out in the same frame.
    if (remaining > 0.0f) co_await NextFrame();
  }
  ShowPoints();
  onLevelUP.Invoke(currentRank, points_);
}
