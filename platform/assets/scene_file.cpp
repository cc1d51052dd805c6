/*
 * Compiles scene text into a shared template whose node 0 is a nameless holder, and copies the
 * other nodes into a scene each time the registered builder runs.
 */
#include "platform/assets/scene_file.h"

#include "platform/assets/template_data.h"

namespace platform {

Result<std::shared_ptr<const SceneFile>> SceneFile::Parse(std::string_view text, const std::string& file) {
  auto document = ParseJson(text, file);
  if (!document) return document.error();
  auto impl = CompileTemplate(*document, file, "", /*sceneFile=*/true);
  if (!impl) return impl.error();
  return std::make_shared<const SceneFile>(std::make_shared<const Template>(std::move(*impl)));
}

void RegisterSceneFileLoader() {
  Resources::RegisterLoader<SceneFile>("Scene", ".scene", [](const AssetSource& source) -> Result<std::shared_ptr<const SceneFile>> {
    auto text = Resources::ReadFile(source.file);
    if (!text) return text.error();
    return SceneFile::Parse(*text, source.file);
  });
}

void BuildScene(const SceneFile& file, Scene& scene) {
  const Template::Impl& impl = file.objects().impl();
  IdMap map(impl.keyCount);
  // Starts at node 1 to leave out the holder. Nodes with parent 0 lie below that start, so
  // BuildNodes gives them the null parent.
  BuildNodes(impl.nodes, 1, scene, nullptr, map);
}

Status RegisterSceneFile(int buildIndex, std::string name, std::string_view resourcePath) {
  auto file = Resources::Load<SceneFile>(resourcePath);
  if (!file) return file.error();
  // The lambda holds a shared pointer to the file, so the builder still works after the resource
  // cache is cleared.
  SceneManager::RegisterScene(buildIndex, std::move(name),
                              [asset = file->shared()](Scene& scene) { BuildScene(*asset, scene); });
  return Ok{};
}

}  // namespace platform
