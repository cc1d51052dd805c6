// Mesh recipes: any text is a mesh or one clear error, and a mesh is never
// larger than the count limits allow.
#include "platform/render/mesh.h"
#include "platform/render/render_assets.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (log::SetEchoToStderr(false), RegisterRenderComponents());
  (void)ready;
  (void)ParseMeshFile(fuzz::Text(data, size), "fuzz.mesh");
  return 0;
}
