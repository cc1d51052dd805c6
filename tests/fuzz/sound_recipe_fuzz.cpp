// Sound recipes: any text gives recipes and errors, never a crash; the
// recipes that are short enough to render quickly are synthesised too.
#include "platform/audio/sound_recipe.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

namespace {

// Samples the synthesis would write, roughly: events times the clip's length.
double Work(const SoundRecipe& r) {
  double events = 0.0;
  for (const SoundRecipe::Layer& l : r.layers) {
    double chords = 1.0;
    for (const SoundRecipe::Note& n : l.notes) chords += static_cast<double>(n.ratios.size());
    events += chords * l.repeat.count;
  }
  return events * (r.length + r.tail) * r.sampleRate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (log::SetEchoToStderr(false), true);
  (void)ready;
  const RecipeBook book = ParseRecipes(fuzz::Text(data, size), "fuzz.json");
  for (const SoundRecipe& recipe : book.recipes)
    if (Work(recipe) < 2e5) Synthesize(recipe);
  return 0;
}
