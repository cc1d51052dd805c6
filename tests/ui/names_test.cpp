// The made-up people: reading the name lists, drawing without repeats and
// with a seed, the short-names filter, and the players table built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/assets/resources.h"
#include "platform/scene/scene_object.h"
#include "tests/support/world.h"
#include "ui/names.h"
#include "ui/ui_players_list_screen.h"

namespace {

using namespace platform;

AssetRef<TextAsset> TextOf(std::string text) {
  return AssetRef<TextAsset>("test", std::make_shared<const TextAsset>(TextAsset{std::move(text)}));
}

TEST(Names, ListsAreTheNonEmptyLinesOfTheirFile) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {}},
      {"Ada", {"Ada"}},
      {"Ada\nBo\n", {"Ada", "Bo"}},
      {"Ada\r\nBo\r\n", {"Ada", "Bo"}},
      {"Ada\r\r\n\r\nBo", {"Ada", "Bo"}},  // stray carriage returns leave none behind
      {"\n\nAda\n\n\nBo", {"Ada", "Bo"}},
      {"two words\n  \n", {"two words", "  "}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(Names::SplitLines(text), lines) << text;
}

struct People {
  People() {
    names = &world.Create("Names").AddComponent<Names>();
    names->femaleNamesAsset = TextOf("Ada\nBea\nCleo\nDora\nElowen\nAlexandrina\n");
    names->maleNamesAsset = TextOf("Abe\nBram\n");
    names->lastNamesAsset = TextOf("Ashgrove\nBrook\nCole\n");
    names->hobbies = TextOf("Chess\n");
  }
  platform::testing::World world;
  Names* names = nullptr;
};

// Every name once, then the list starts over from its file; last names come
// from their own file.
TEST(Names, NamesAreHandedOutOnceUntilTheListRunsOut) {
  People people;
  std::multiset<std::string> drawn;
  for (int i = 0; i < 6; ++i) drawn.insert(people.names->GetFemaleName());
  EXPECT_EQ(drawn, (std::multiset<std::string>{"Ada", "Alexandrina", "Bea", "Cleo", "Dora", "Elowen"}));
  EXPECT_FALSE(people.names->GetFemaleName().empty());  // read again
  std::set<std::string> last;
  for (int i = 0; i < 3; ++i) last.insert(people.names->GetLastName());
  EXPECT_EQ(last, (std::set<std::string>{"Ashgrove", "Brook", "Cole"}));
  // Hobbies repeat.
  EXPECT_EQ(people.names->GetHobby(), "Chess");
  EXPECT_EQ(people.names->GetHobby(), "Chess");
}

TEST(Names, TheSameSeedGivesTheSamePeople) {
  auto draw = [](std::uint64_t seed) {
    People people;
    people.names->Restart(seed);
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) out.push_back(people.names->GetFemaleName() + " " + people.names->GetLastName());
    out.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(people.names->GetCountries().get())));
    return out;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

// Works before the list is read, and holds when it is read again.
TEST(Names, LongFemaleNamesCanBeLeftOut) {
  People people;
  people.names->RemoveOversize();
  for (int i = 0; i < 40; ++i) {
    const std::string name = people.names->GetFemaleName();
    EXPECT_LE(name.size(), 10u) << name;
    EXPECT_FALSE(name.empty());
  }
}

TEST(Names, TheGamesListsAndFlags) {
  platform::testing::World world;
  TextAsset::RegisterLoader();
  Names& names = world.Create("Names").AddComponent<Names>();
  names.UseGameLists();
  // Longest entry that fits its place in a row of the table.
  const std::pair<const AssetRef<TextAsset>*, std::size_t> lists[] = {
      {&names.femaleNamesAsset, 12}, {&names.maleNamesAsset, 12}, {&names.lastNamesAsset, 13}, {&names.hobbies, 20}};
  for (const auto& [list, longest] : lists) {
    ASSERT_TRUE(*list);
    const auto lines = Names::SplitLines((*list)->text);
    EXPECT_GE(lines.size(), 20u);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << "no repeats in a list";
    for (const std::string& line : lines) EXPECT_LE(line.size(), longest) << line;
  }
  EXPECT_GE(Names::FlagSprites().size(), 10u);
}

// The players table is the same on every visit, holds the player once, and
// runs best first.
TEST(UIPlayersScreen, TheTableIsRepeatableAndRanked) {
  People people;
  auto table = [&](int playerPoints) {
    return UIPlayersScreen::Table(*people.names, 99, "Kit", playerPoints);
  };
  const auto a = table(900);
  const auto b = table(900);
  ASSERT_EQ(a.size(), static_cast<std::size_t>(UIPlayersScreen::kOthers + 1));
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].points, b[i].points);
    if (i > 0) {
      EXPECT_GE(a[i - 1].points, a[i].points);
    }
  }
  EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const auto& r) { return r.isPlayer && r.name == "Kit"; }), 1);
  EXPECT_EQ(UIPlayersScreen::TotalXP(0, 120.0f), 120);
  EXPECT_EQ(UIPlayersScreen::TotalXP(2, 50.0f), 500 + 800 + 50);
}

}  // namespace
