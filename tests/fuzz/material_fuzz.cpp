// Material files: any text is a material or one clear error.
#include "platform/render/material.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (log::SetEchoToStderr(false), true);
  (void)ready;
  (void)MaterialLibrary::Parse(fuzz::Text(data, size), "fuzz.mat");
  return 0;
}
