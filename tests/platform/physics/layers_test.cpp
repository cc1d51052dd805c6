/*
 * Checks the layer table both ways: a listed name must give its number and that number the same
 * name, while an unknown name gives -1 and a number without a name gives an empty string.
 */
#include <gtest/gtest.h>

#include "platform/physics/layers.h"

namespace platform {
namespace {

TEST(Layers, NamesAndNumbersGoBothWays) {
  struct Case {
    const char* name;
    int number;
  } cases[] = {{"UI", 5},        {"Floor", 9},        {"Wall", 10},       {"Destructible", 11},
               {"Glass", 12},    {"InertGlass", 15},  {"EnemyBody", 18},  {"EnemyHead", 19},
               {"EnemyLimb", 20}, {"Dissolved", 24},  {"MainEnemy", 26},  {"Default", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NameToLayer(c.name), c.number) << c.name;
    EXPECT_EQ(LayerToName(c.number), c.name);
  }
  EXPECT_EQ(NameToLayer("floor"), -1);  // names are exact
  EXPECT_EQ(NameToLayer(""), -1);
  EXPECT_EQ(LayerToName(31), "");
  // -1 is what a failed name lookup returns, so passing it straight on must give an empty name
  // too.
  EXPECT_EQ(LayerToName(-1), "");
  EXPECT_EQ(LayerToName(32), "");
}

}  // namespace
}  // namespace platform
