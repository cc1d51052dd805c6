// Browser: opens a web address in the system browser.
//
// Models: the desktop's opener program, started as "xdg-open ADDRESS" from an
// argument vector (posix_spawnp: no shell ever reads the address). Only
// http:// and https:// addresses with something after the "//" are opened;
// anything else (file:, javascript:, data:, ftp:, no scheme, an address that
// would read as an option, spaces or control characters) is refused with a
// logged error. The opener runs on its own; nothing waits for it.
// Use:
//   Browser::Open(privacyPolicyAddress);   // false when refused or not started
// Tests install a fake spawner so nothing really opens:
//   Browser::SetSpawner([&](const std::vector<std::string>& argv) { seen = argv; return true; });
// Does NOT: check that the address exists, follow redirects, report whether
// the browser itself came up, or open anything but web addresses.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Browser {
 public:
  /// Starts a program from an argument vector (argv[0] looked up on PATH);
  /// true when it was started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  /// Opens `address` when it is a web address; false (logged) otherwise.
  static bool Open(std::string_view address);
  /// Why `address` may not be opened, or empty when it may.
  static std::string Refusal(std::string_view address);
  /// The argument vector Open starts for an accepted address.
  static std::vector<std::string> Command(std::string_view address);

  /// The real spawner: posix_spawnp with this process's environment; the
  /// child is reaped in the background. False (logged) when it cannot start.
  static bool Spawn(const std::vector<std::string>& argv);
  /// Replaces the spawner (nullptr: the real one).
  static void SetSpawner(Spawner spawner);
};

}  // namespace platform
