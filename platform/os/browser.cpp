/*
 * Screens a web address, builds the argument vector for it and hands that to a spawner. Open calls
 * Refusal first, so Command and the spawner get only addresses that passed. One function-local
 * static holds the replaceable spawner for the whole process; while it is empty, Open falls back
 * to Spawn.
 */
#include "platform/os/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "platform/log/log.h"

extern char** environ;

namespace platform {

bool Browser::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers borrow argv's strings, which outlive the call; posix_spawnp does not write
  // through them.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so the message uses that and not errno.
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    log::Error("browser: cannot start {}: {}", argv[0], std::strerror(error));
    return false;
  }
  // Reaped in the background so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

namespace {

Browser::Spawner& CurrentSpawner() {
  static Browser::Spawner spawner;
  return spawner;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::string Browser::Refusal(std::string_view address) {
  // The cast keeps bytes from 0x80 up, as in UTF-8, from comparing as negative where char is
  // signed.
  for (const char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "it contains spaces or control characters";
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"}) {
    if (StartsWithNoCase(address, scheme)) {
      rest = address.substr(scheme.size());
      // Catches a bare scheme and a third slash.
      if (rest.empty() || rest.front() == '/') return "it names no host";
      return {};
    }
  }
  return "only http and https addresses are opened";
}

std::vector<std::string> Browser::Command(std::string_view address) { return {"xdg-open", std::string(address)}; }

bool Browser::Open(std::string_view address) {
  const std::string refusal = Refusal(address);
  if (!refusal.empty()) {
    log::Error("browser: refused to open {:?}: {}", address, refusal);
    return false;
  }
  const std::vector<std::string> argv = Command(address);
  const bool started = CurrentSpawner() ? CurrentSpawner()(argv) : Spawn(argv);
  if (started) log::Info("browser: opening {}", address);
  return started;
}

void Browser::SetSpawner(Spawner spawner) { CurrentSpawner() = std::move(spawner); }

}  // namespace platform
