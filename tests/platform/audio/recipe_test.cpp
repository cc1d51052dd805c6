/*
 * Tests the route from JSON sound recipes to audio samples: ParseRecipes turns text into recipes
 * and a list of errors, Synthesize renders a recipe into a clip, and ClipRegistry loads whole sets
 * from an assets root. Since the result is sound, the checks measure it by counting zero crossings
 * for pitch, by RMS for audibility and by the size of steps between samples for smooth loops. The
 * registry is shared by the tests, so the one that changes its root has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/clip_registry.h"
#include "platform/audio/sound_recipe.h"
#include "platform/log/log.h"

namespace platform {
namespace {

// Ends each line with a newline, the last one included, so a single error compares equal to its
// text plus "\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Sign changes per second: twice the frequency of a plain tone.
float CrossingsPerSecond(const AudioClip& clip) {
  // Zero counts as not negative, so a wave that touches zero exactly on a sample is counted once
  // per crossing and not twice. A 100 Hz tone of one second gives about 200.
  int crossings = 0;
  const auto& s = clip.samples();
  for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return static_cast<float>(crossings) / clip.length();
}

// Every bad file or field is reported with the file, where, and why; the
// broken clip is left out and its good neighbour still loads.
TEST(RecipeTest, ErrorsNameTheFileThePlaceAndTheReason) {
  struct Case {
    std::string badClip;  // the JSON of clip "bad"
    std::string expected;
  };
  // Each entry has a single mistake, because the loop demands exactly one error. The expected text
  // may be just the beginning of the message, as it is looked up as a substring.
  const std::vector<Case> cases = {
      {R"({"layers": [{"wave": "sine"}]})", "bad.json: /clips/bad/length: missing (required)"},
      {R"({"length": 1, "layers": [{"wave": "sine", "frequency": "high"}]})",
       "bad.json: /clips/bad/layers/0/frequency: expected a number, got string"},
      {R"({"length": 1, "layers": [{"wave": "sine", "frequncy": 300}]})",
       "bad.json: /clips/bad/layers/0/frequncy: unknown field"},
      {R"({"length": 1, "layers": [{"wave": "sawtooth"}]})",
       "bad.json: /clips/bad/layers/0/wave: \"sawtooth\" is not one of: sine, triangle"},
      {R"({"length": 1, "layers": [{"wave": "sine", "notes": "C4 H4", "step": 0.1}]})",
       "bad.json: /clips/bad/layers/0/notes: \"H4\" is not a note"},
      {R"({"length": 1, "layers": [{"wave": "sine", "notes": "C4"}]})",
       "bad.json: /clips/bad/layers/0/step: missing (required)"},
      {R"({"length": 1, "peak": 2, "layers": [{"wave": "sine"}]})", "bad.json: /clips/bad/peak: 2 is outside 0 .. 1"},
      {R"({"length": 1, "layers": []})", "bad.json: /clips/bad/layers: expected a list of at least one layer"},
      {R"({"length": 1, "layers": [{"wave": "sine", "filter": {"type": "lowpass"}}]})",
       "bad.json: /clips/bad/layers/0/filter/cutoff: missing (required)"},
      {R"({"like": "nothing"})", "bad.json: /clips/bad/like: no clip \"nothing\" to be a variant of"},
      {R"({"like": "good", "layers": [{"wave": "sine"}]})", "bad.json: /clips/bad/layers: a variant takes its layers"},
      {R"({"length": 1, "layers": [{"wave": "sine", "frequency": 1e300}]})",
       "bad.json: /clips/bad/layers/0/frequency: 1e+300 is outside 1 .. 20000"},
      {R"({"length": 1, "layers": [{"wave": "sine", "partials": [[2, 1e300]]}]})",
       "bad.json: /clips/bad/layers/0/partials/0: expected [ratio, gain], two numbers in -100 .. 100"},
      {R"({"length": 1, "layers": [{"wave": "sine", "notes": "C99999999999", "step": 0.1}]})",
       "bad.json: /clips/bad/layers/0/notes: \"C99999999999\" is not a note"},
  };
  for (const Case& c : cases) {
    // The bad clip is spliced in as raw JSON beside a good one, which shows that a clip's error
    // does not spoil the rest of the file and gives the variant cases a "good" clip to build on.
    const std::string text =
        R"({"clips": {"good": {"length": 0.1, "layers": [{"wave": "sine"}]}, "bad": )" + c.badClip + "}}";
    const RecipeBook book = ParseRecipes(text, "bad.json");
    ASSERT_EQ(book.errors.size(), 1u) << c.badClip << "\n" << Joined(book.errors);
    EXPECT_NE(book.errors[0].find(c.expected), std::string::npos) << book.errors[0];
    ASSERT_EQ(book.recipes.size(), 1u) << c.badClip;
    EXPECT_EQ(book.recipes[0].key, "good");
  }
  const RecipeBook notJson = ParseRecipes("{\"clips\": {", "broken.json");
  ASSERT_EQ(notJson.errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // parser's own wording after it is left open.
  EXPECT_EQ(notJson.errors[0].rfind("broken.json: /: not valid JSON", 0), 0u) << notJson.errors[0];
  // 1e400 does not fit a double, so the JSON parser itself refuses it. The 1e300 cases above do
  // fit and get as far as the recipe's range checks.
  const RecipeBook tooLarge = ParseRecipes(R"({"clips": {"a": {"length": 1e400}}})", "big.json");
  ASSERT_EQ(tooLarge.errors.size(), 1u);
  EXPECT_EQ(tooLarge.errors[0].rfind("big.json: /clips/a/length: not valid JSON: number overflow", 0), 0u)
      << tooLarge.errors[0];
  const RecipeBook missing = LoadRecipes("/no/such/effects.json");
  EXPECT_EQ(Joined(missing.errors), "/no/such/effects.json: cannot be read\n");
}

TEST(RecipeTest, PitchesComeOutAsWritten) {
  struct Case {
    const char* clip;
    float hz;
  };
  const char* text = R"({"sampleRate": 8000, "clips": {
      "tone": {"length": 1, "layers": [{"wave": "sine", "frequency": 100}]},
      "octaveUp": {"like": "tone", "transpose": 2},
      "note": {"length": 1, "layers": [{"wave": "triangle", "notes": "A4", "step": 1}]},
      "repeated": {"length": 1, "layers": [{"wave": "sine", "frequency": 200, "duration": 0.5,
                                           "repeat": {"count": 2, "interval": 0.5, "pitchStep": 2}}]}}})";
  const RecipeBook book = ParseRecipes(text, "pitch.json");
  ASSERT_TRUE(book.errors.empty()) << Joined(book.errors);
  // The variant doubles the 100 Hz tone to 200. The last clip plays 200 Hz for half a second and
  // then, with a pitchStep of 2, 400 Hz for the other half: 100 plus 200 cycles in one second, so
  // 300 on average.
  const std::vector<Case> cases = {{"tone", 100}, {"octaveUp", 200}, {"note", 440}, {"repeated", 300}};
  for (const Case& c : cases) {
    auto it = std::find_if(book.recipes.begin(), book.recipes.end(), [&](auto& r) { return r.key == c.clip; });
    ASSERT_NE(it, book.recipes.end()) << c.clip;
    const auto clip = Synthesize(*it);
    EXPECT_EQ(clip->frequency(), 8000);
    // Halves the crossings to get hertz and allows 3 percent, which is 13.2 Hz either way for the
    // 440 Hz note.
    EXPECT_NEAR(CrossingsPerSecond(*clip) / 2.0f, c.hz, c.hz * 0.03f) << c.clip;
  }
}

// Events that would start after the clip's end (far-spaced repeats, long
// note sequences) add nothing and write nothing outside the clip.
TEST(RecipeTest, EventsPastTheClipsEndAreSilent) {
  std::string notes;
  // With a step of 60 s the last of the 1000 notes would start at 59940 s. At 44100 samples a
  // second that is sample 2643354000, more than a signed 32-bit integer can hold, so the start
  // must be checked without overflowing.
  for (int i = 0; i < 1000; ++i) notes += "x ";
  const std::string text = R"({"clips": {
      "repeats": {"length": 0.1, "layers": [{"wave": "sine", "duration": 0.05,
                                            "repeat": {"count": 1000, "interval": 60}}]},
      "notes": {"length": 0.1, "layers": [{"wave": "square", "duration": 0.05, "step": 60, "notes": ")" +
                           notes + R"("}]}}})";
  const RecipeBook book = ParseRecipes(text, "late.json");
  ASSERT_EQ(book.recipes.size(), 2u) << Joined(book.errors);
  for (const SoundRecipe& recipe : book.recipes) {
    const auto clip = Synthesize(recipe);
    // 0.1 s at the default 44100 samples a second. Late events must not lengthen the clip.
    EXPECT_EQ(clip->samples().size(), 4410u) << recipe.key;
    EXPECT_GT(clip->Rms(), 0.05f) << recipe.key;  // the first event still sounds
  }
}

TEST(RecipeTest, SameRecipeSameSamplesAndSeedsVaryNoise) {
  const char* text = R"({"clips": {
      "a": {"length": 0.2, "layers": [{"wave": "noise"}]},
      "b": {"like": "a", "seed": 7}}})";
  const RecipeBook book = ParseRecipes(text, "noise.json");
  ASSERT_EQ(book.recipes.size(), 2u) << Joined(book.errors);
  EXPECT_EQ(Synthesize(book.recipes[0])->samples(), Synthesize(book.recipes[0])->samples());
  // The variant inherits everything but the seed, so any difference in the samples comes from the
  // seed alone.
  EXPECT_NE(Synthesize(book.recipes[0])->samples(), Synthesize(book.recipes[1])->samples());

  // A clip rendered on first use knows its length before and sounds the same.
  const auto later = SynthesizeLater(book.recipes[1]);
  // Read before samples() is first called, so the count has to come from the recipe: 0.2 s times
  // 44100 is 8820. The same check after rendering confirms that the real number agrees.
  EXPECT_EQ(later->sampleCount(), 8820);
  EXPECT_FLOAT_EQ(later->length(), 0.2f);
  EXPECT_EQ(later->samples(), Synthesize(book.recipes[1])->samples());
  EXPECT_EQ(later->sampleCount(), 8820);
}

// The clip keys the game plays sounds by; each must exist and be audible.
TEST(RecipeTest, EveryGameClipLoadsAudibleWithAPlausibleLength) {
  // Captures the log so that a failed load prints its reasons along with the error count.
  log::Capture log;
  ASSERT_EQ(ClipRegistry::Load(), 0) << Joined(log.Lines());
  const std::vector<std::string> keys = {
      "knife_throw_1", "knife_throw_2", "hit_platform", "hit_enemy_1", "hit_enemy_2", "hit_enemy_3",
      "hit_enemy_4", "hit_enemy_5", "dynamite_shoot", "freeze_shoot", "lightning_shoot", "thanos_shoot",
      "dynamite_death", "thanos_death", "freeze_froze", "freeze_death", "lightning_death", "hostage_save",
      "click_button", "fire_start", "fan_start", "spike_end", "hit_ball", "hit_glass", "explosion",
      "UI_Boosters_show", "UI_Boosters_win", "UI_shop_select_slot", "UI_shop_category", "UI_skin_progress",
      "giftJump", "giftOpen", "UI_Exposed_gift_open", "UI_exposed_gift_get", "UI_count_money",
      "heli_rotor", "drone_buzz", "drone_launch", "drone_hit", "drone_destroy", "hit_box1", "hit_box2"};
  // Together with the lookups below, equal sizes make the two sets match: a clip added to the data
  // but not to this list fails here.
  EXPECT_EQ(ClipRegistry::EffectKeys().size(), keys.size());
  for (const std::string& key : keys) {
    const auto clip = ClipRegistry::Effect(key);
    ASSERT_TRUE(clip) << key;
    EXPECT_EQ(clip->name(), key);
    EXPECT_GE(clip->length(), 0.08f) << key;
    EXPECT_LE(clip->length(), 2.5f) << key;
    EXPECT_GT(clip->Rms(), 0.05f) << key;
    // RMS guards against clips that are too quiet, and this guards against samples beyond full
    // scale.
    EXPECT_LE(clip->Peak(), 1.0f) << key;
  }
  EXPECT_EQ(ClipRegistry::Effect("no_such_clip"), nullptr);
  const auto music = ClipRegistry::Music("main");
  ASSERT_TRUE(music);
  EXPECT_GE(music->length(), 4.0f);
  EXPECT_GT(music->Rms(), 0.05f);
}

// Looping clips join without a click: the step from the last sample to the
// first is no bigger than the clip's ordinary steps.
TEST(RecipeTest, LoopingClipsJoinSmoothly) {
  for (const auto& clip : {ClipRegistry::Effect("fire_start"), ClipRegistry::Music("main")}) {
    ASSERT_TRUE(clip);
    const auto& s = clip->samples();
    double sum = 0.0;
    // Sums the squares of all steps between neighbouring samples in double, since a long clip adds
    // up many tiny values.
    for (std::size_t i = 1; i < s.size(); ++i) sum += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    const float rmsStep = static_cast<float>(std::sqrt(sum / double(s.size() - 1)));
    // The limit is four times the typical step, so a clip whose steps average 0.01 may jump by up
    // to 0.04 at the seam.
    EXPECT_LE(std::fabs(s.front() - s.back()), 4.0f * rmsStep) << clip->name();
  }
}

TEST(RecipeTest, AssetsRootIsSettable) {
  const auto dir = std::filesystem::temp_directory_path() / "knifeline_sounds_test";
  std::filesystem::create_directories(dir / "sounds");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it.
  std::ofstream(dir / "sounds" / "effects.json")
      << R"({"clips": {"beep": {"length": 0.1, "layers": [{"wave": "sine"}]}}})";
  // Holds two independent mistakes, a parent group that is not listed and an unknown property, so
  // the mixer must report both and not stop at the first.
  std::ofstream(dir / "sounds" / "mixer.json") << R"({"groups": [{"name": "Sounds", "parent": "Nowhere"}],
      "exposed": {"masterPitch": {"group": "Master", "property": "tempo"}}})";
  // Kept so the registry can be pointed back at the real assets at the end.
  const auto original = ClipRegistry::assetsRoot();
  ClipRegistry::SetAssetsRoot(dir);
  log::Capture log;
  EXPECT_EQ(ClipRegistry::Load(), 3) << Joined(log.Lines());  // no music file, two mixer errors
  EXPECT_TRUE(log.Contains("music.json: cannot be read"));
  EXPECT_TRUE(log.Contains("mixer.json: /groups/0/parent: no group \"Nowhere\" listed before this one"));
  EXPECT_TRUE(log.Contains("mixer.json: /exposed/masterPitch/property: \"tempo\" is not one of: volumeDb, pitch"));
  // The effects still load although the music file is missing and the mixer file has errors, and
  // the mixer keeps a usable master group.
  EXPECT_EQ(ClipRegistry::EffectKeys(), std::vector<std::string>{"beep"});
  EXPECT_TRUE(ClipRegistry::mixer()->master());
  ClipRegistry::SetAssetsRoot(original);
  // Changing the root alone does not bring the old clips back. Without this second load, later
  // users of the registry would find only "beep".
  ClipRegistry::Load();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
