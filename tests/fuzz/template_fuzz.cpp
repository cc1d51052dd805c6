// Templates: any text is a template or one clear error, never a crash; a
// template that loads builds, and what the writer makes of the built tree
// reads back.
#include "platform/scene/scene.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  auto loaded = Template::Parse(fuzz::Text(data, size), "fuzz.prefab");
  if (!loaded) return 0;
  SceneObject* root = InstantiateInScene(**loaded, SceneManager::ActiveScene());
  if (!root) fuzz::Fault("a loaded template built nothing", "");
  auto written = ToTemplateJson(*root);
  if (written) {
    const std::string text = written->dump(1);
    auto reread = Template::Parse(text, "written.prefab");
    if (!reread) fuzz::Fault(reread.error().Message(), text);
  }
  FrameLoop::ResetAll();
  return 0;
}
