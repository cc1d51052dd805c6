/*
 * Checks that pulses are counted per strength and go to the log or to an installed output, and
 * that the switch stops both. This state is static, so the tests create a World first to start
 * from fresh values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "tests/support/world.h"

namespace platform {
namespace {

using Strength = Haptics::Strength;

TEST(Haptics, PulsesAreCountedPerStrengthAndTheSwitchSilencesThem) {
  testing::World world;
  log::Capture log;
  Haptics::Light();
  Haptics::Medium();
  Haptics::Medium();
  Haptics::Pulse(Strength::Heavy);
  EXPECT_EQ(Haptics::Count(Strength::Light), 1);
  EXPECT_EQ(Haptics::Count(Strength::Medium), 2);
  EXPECT_EQ(Haptics::Count(Strength::Heavy), 1);
  EXPECT_EQ(log.Count("haptic: medium"), 2);

  Haptics::SetEnabled(false);
  std::vector<Strength> delivered;
  Haptics::SetOutput([&](Strength s) { delivered.push_back(s); });
  Haptics::Heavy();
  Haptics::Light();
  // Still 1 + 2 + 1 = 4: the two pulses sent while off are not counted.
  EXPECT_EQ(Haptics::TotalCount(), 4);
  EXPECT_TRUE(delivered.empty());

  Haptics::SetEnabled(true);
  Haptics::Light();
  EXPECT_EQ(delivered, std::vector<Strength>{Strength::Light});
  EXPECT_EQ(log.Count("haptic: "), 4);  // the installed output replaces the log line
  // The output refers to the local vector, so it is taken out before that vector dies.
  Haptics::SetOutput(nullptr);
}

TEST(Haptics, ANewRunStartsSwitchedOnWithNoCounts) {
  {
    testing::World world;
    Haptics::Heavy();
    Haptics::SetEnabled(false);
  }
  testing::World world;
  EXPECT_TRUE(Haptics::enabled());
  EXPECT_EQ(Haptics::TotalCount(), 0);
}

}  // namespace
}  // namespace platform
