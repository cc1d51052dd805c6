/*
 * Tells the resource store how to load controller and clip files and makes Animator known to the
 * component registry. Both file kinds share one loader template, which works for a type with a
 * static Parse taking the text and the file name.
 */
#include "platform/animation/animation_components.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/resources.h"

namespace platform {
namespace {

// A loader that reads the file and hands its text to T::Parse.
template <typename T>
Resources::Loader<T> ParsedFile() {
  // A file that cannot be read returns its error before Parse is tried.
  return [](const AssetSource& source) -> Result<std::shared_ptr<const T>> {
    auto text = Resources::ReadFile(source.file);
    if (!text) return text.error();
    return T::Parse(*text, source.file);
  };
}

}  // namespace

void RegisterAnimationComponents() {
  Resources::RegisterLoader<AnimatorController>("animator controller", ".controller", ParsedFile<AnimatorController>());
  Resources::RegisterLoader<AnimationClip>("animation clip", ".anim", ParsedFile<AnimationClip>());
  ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace platform
