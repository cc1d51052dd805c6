// Network: whether the device can reach the internet at all.
//
// Models: reachability as the platform reports it: true when some interface
// other than loopback is up, running and holds an IPv4 or IPv6 address
// (getifaddrs). Asked afresh on each call; cheap enough for a few calls per
// screen. Tests can force an answer.
// Use:
//   if (Network::IsReachable()) ...;
//   Network::ForceReachable(false);            // tests: play offline
//   Network::ForceReachable(std::nullopt);     // back to the real answer
// FrameLoop::ResetAll() drops a forced answer.
// Does NOT: contact any server, tell Wi-Fi from mobile data, or notice a
// network that is up but cut off further upstream.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Network {
 public:
  /// One interface as the platform lists it.
  struct Interface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  ///< an IPv4 or IPv6 address
  };

  static bool IsReachable();
  /// The rule applied to a list of interfaces.
  static bool AnyReachable(const std::vector<Interface>& interfaces);
  /// The platform's interfaces, one entry per name.
  static std::vector<Interface> Interfaces();
  static void ForceReachable(std::optional<bool> reachable);
};

}  // namespace platform
