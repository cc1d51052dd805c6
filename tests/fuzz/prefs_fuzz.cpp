// Preference store files: any bytes on disk are read, inspected and salvaged
// without a fault. Each input is written as the store of a fresh folder, then
// opened read-only (the inspection) and for real (the game's open, which keeps
// a damaged file aside and carries its readable rows into a fresh store).
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/prefs.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (log::SetEchoToStderr(false), true);
  (void)ready;
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("knifeline-fuzz-prefs-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / PrefStore::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    PrefStore store;
    (void)store.OpenReadOnly(dir);
    (void)store.DumpJson();
  }
  {
    PrefStore store;
    (void)store.Open(dir);
    (void)store.DumpJson();
  }
  std::filesystem::remove_all(dir);
  return 0;
}
