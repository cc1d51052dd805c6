/*
 * Tests which addresses may be handed to the desktop's opener and when the machine counts as
 * online. The browser fixture replaces the process launcher with a recorder, so Open runs its
 * checks without starting anything, while a separate test launches real programs through Spawn.
 * The network tests judge hand-built interface lists first, then the answer for the real machine
 * with and without an override.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/os/browser.h"
#include "platform/os/network.h"
#include "tests/support/world.h"

namespace platform {
namespace {

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Browser::SetSpawner([this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return spawnSucceeds;
    });
  }
  // The installed lambda holds a pointer to this fixture, so it must go before the fixture does; a
  // later Open would otherwise write into a dead object.
  void TearDown() override { Browser::SetSpawner(nullptr); }

  std::vector<std::vector<std::string>> spawned;
  bool spawnSucceeds = true;
};

TEST_F(BrowserTest, RefusesEverythingButWebAddresses) {
  // Covers other schemes, a missing scheme or host, leading dashes that the opener could take for
  // an option, and spaces or control characters.
  const char* const refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "data:text/html,<script>alert(1)</script>",
      "ftp://example.com/file",
      "example.com",
      "",
      "-http://example.com",
      "--help",
      "http:example.com",
      "http://",
      "https:///etc/passwd",
      "http://example.com/a b",
      "http://example.com\n--version",
      "https://example.com/\x01",
      " https://example.com",
  };
  for (const char* address : refused) {
    // A fresh capture for each address keeps an earlier refusal from satisfying the check.
    log::Capture log;
    EXPECT_FALSE(Browser::Open(address)) << address;
    EXPECT_TRUE(log.Contains("browser: refused to open")) << address;
  }
  EXPECT_TRUE(spawned.empty());
}

TEST_F(BrowserTest, OpensWebAddressesWithTheOpenerAndNoShell) {
  // The second address has an upper-case scheme and shell metacharacters; it must arrive unchanged
  // as a single argument.
  const std::string addresses[] = {
      "https://example.com/privacy",
      "HTTP://Example.com/a?b=1&c=$(rm${IFS}-rf${IFS}~);d='x'|e",
  };
  for (const std::string& address : addresses) {
    spawned.clear();
    log::Capture log;
    EXPECT_TRUE(Browser::Open(address)) << address;
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", address}));
    EXPECT_TRUE(log.Contains("browser: opening " + address));
  }
  // A launcher failure has to reach the caller of Open, even for a good address.
  spawnSucceeds = false;
  EXPECT_FALSE(Browser::Open("https://example.com"));
}

TEST(BrowserSpawn, StartsAProgramFromItsArgumentVector) {
  const std::string marker = ::testing::TempDir() + "knifeline_spawn_marker";
  // A marker left by an earlier run would let the wait below succeed without the program having
  // run.
  std::remove(marker.c_str());
  ASSERT_TRUE(Browser::Spawn({"touch", marker}));
  // Spawn may return before touch has created the file, so poll for up to 200 * 10 ms = 2 s.
  for (int i = 0; i < 200 && !std::ifstream(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::ifstream(marker).good());

  log::Capture log;
  EXPECT_FALSE(Browser::Spawn({"knifeline-no-such-program"}));
  EXPECT_TRUE(log.Contains("cannot start knifeline-no-such-program"));
}

TEST(Network, ReachableOnlyThroughAnInterfaceThatIsUpRunningAndAddressed) {
  using I = Network::Interface;
  struct Case {
    const char* what;
    std::vector<I> interfaces;
    bool reachable;
  };
  // The flags after the name are up, running, loopback and addressed, in that order.
  const I loopback{"lo", true, true, true, true};
  const I wired{"eth0", true, true, false, true};
  const Case cases[] = {
      {"nothing", {}, false},
      {"loopback only", {loopback}, false},
      {"wired", {loopback, wired}, true},
      {"cable out", {loopback, {"eth0", true, false, false, true}}, false},
      {"switched off", {{"wlan0", false, false, false, true}}, false},
      {"no address yet", {{"wlan0", true, true, false, false}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Network::AnyReachable(c.interfaces), c.reachable) << c.what;
}

TEST(Network, AForcedAnswerHoldsUntilTheNextRun) {
  {
    testing::World world;
    Network::ForceReachable(false);
    EXPECT_FALSE(Network::IsReachable());
    Network::ForceReachable(true);
    EXPECT_TRUE(Network::IsReachable());
  }
  testing::World world;
  // The host may be online or offline, so the expected answer is worked out from its own
  // interfaces.
  EXPECT_EQ(Network::IsReachable(), Network::AnyReachable(Network::Interfaces()));
}

}  // namespace
}  // namespace platform
