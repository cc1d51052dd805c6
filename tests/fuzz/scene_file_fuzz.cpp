// Scene files: any text is a scene file or one clear error; one that loads
// builds its roots into a scene.
#include "platform/assets/scene_file.h"
#include "platform/scene/scene.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  auto file = SceneFile::Parse(fuzz::Text(data, size), "fuzz.scene");
  if (!file) return 0;
  BuildScene(**file, SceneManager::ActiveScene());
  FrameLoop::ResetAll();
  return 0;
}
