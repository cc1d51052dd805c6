/*
 * Decides reachability from a forced answer when one is set, else from a fresh interface listing.
 * IsReachable passes what Interfaces gathers to AnyReachable, which needs one entry to meet every
 * condition. The forced answer is process-wide state, changed by ForceReachable and cleared by a
 * reset hook.
 */
#include "platform/os/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

#include "platform/time/frame_loop.h"

namespace platform {
namespace {

std::optional<bool>& Forced() {
  static std::optional<bool> forced;
  // Static, so the hook is added once, on first use.
  static const bool hooked = (FrameLoop::AddResetHook([] { forced.reset(); }), true);
  (void)hooked;
  return forced;
}

}  // namespace

bool Network::AnyReachable(const std::vector<Interface>& interfaces) {
  return std::any_of(interfaces.begin(), interfaces.end(), [](const Interface& i) {
    return i.up && i.running && !i.loopback && i.hasAddress;
  });
}

std::vector<Network::Interface> Network::Interfaces() {
  std::vector<Interface> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    // getifaddrs can list a name once per address, so entries sharing a name merge and a flag set
    // by one stays set.
    auto it = std::find_if(out.begin(), out.end(), [&](const Interface& i) { return i.name == a->ifa_name; });
    if (it == out.end()) it = out.insert(out.end(), Interface{a->ifa_name});
    it->up = it->up || (a->ifa_flags & IFF_UP);
    it->running = it->running || (a->ifa_flags & IFF_RUNNING);
    it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
    const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
    it->hasAddress = it->hasAddress || family == AF_INET || family == AF_INET6;
  }
  ::freeifaddrs(list);
  return out;
}

bool Network::IsReachable() {
  // The condition tests for presence, so a forced false is returned too.
  if (const std::optional<bool>& forced = Forced()) return *forced;
  return AnyReachable(Interfaces());
}

void Network::ForceReachable(std::optional<bool> reachable) { Forced() = reachable; }

}  // namespace platform
