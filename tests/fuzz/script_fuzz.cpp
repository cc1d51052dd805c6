// Script files: any text is a script or one clear error, before anything runs.
#include "platform/engine/script.h"
#include "platform/ui/ui_script.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (log::SetEchoToStderr(false), RegisterCoreScriptCommands(), RegisterUiScriptCommands(), true);
  (void)ready;
  ScriptRunner runner;
  runner.LoadText(fuzz::Text(data, size), "fuzz.txt");
  return 0;
}
