// Sound recipes: small descriptions from which effect and music clips are
// synthesised at start-up, so no recorded sound files ship with the game.
//
// Models: a clip is a sum of layers. A layer is a waveform (sine, triangle,
// square, saw, white/pink/brown noise, crackle) played as one or more events
// (a single hit, a repeat pattern, or a sequence of notes), each shaped by an
// envelope, with optional pitch sweep, vibrato, random pitch wander, tremolo
// and extra partials, then a swept filter and saturation. The sum is
// normalised to a peak, and either faded at the end or made into a seamless
// loop. The same recipe always gives the same samples (seeded noise).
// Format (JSON; every field optional unless marked; times in seconds, Hz):
//   { "sampleRate": 44100,
//     "clips": { "key": {
//        "length": 0.4 (required), "peak": 0.9, "seed": 1,
//        "loop": false, "loopMode": "crossfade" | "wrap", "tail": 0.1,
//        "like": "other key", "transpose": 1.0,      // a variant of a clip
//        "layers": [ {
//          "wave": "sine" (required), "frequency": 440, "to": 220,
//          "sweep": "exp" | "linear", "sweepTime": 0.2,
//          "start": 0, "duration": (to the clip's end), "gain": 1,
//          "partials": [[2.0, 0.5], ...],               // ratio, gain (within ±100)
//          "vibrato": {"rate": 6, "depth": 0.02}, "jitter": 0.05,
//          "tremolo": {"rate": 30, "to": 10, "depth": 1},
//          "density": 40,                               // crackle pops per second
//          "envelope": {"attack": 0.005, "hold": 0, "decay": 0.3, "curve": 2},
//          "filter": {"type": "lowpass" | "highpass" | "bandpass",
//                     "cutoff": 2000, "to": 500, "q": 0.707},
//          "drive": 0,
//          "repeat": {"count": 3, "interval": 0.1, "jitter": 0,
//                     "pitchStep": 1, "gainStep": 1},
//          "notes": "C5 E5 . G5+C6", "step": 0.1 } ] } } }
//   A decay of 0 holds the level to the event's end. Note tokens are names
//   with octave 0-10 (C4, F#3, Bb2), "x" for the layer's frequency, "." for a rest,
//   and "+" joins a chord. A variant ("like") copies the other clip's recipe;
//   its own length, peak and seed replace the copied ones, and "transpose"
//   multiplies every frequency (filters included).
// Use: RecipeBook book = ParseRecipes(text, "effects.json");
//      for (auto& e : book.errors) log::Error("{}", e);
//      auto clip = Synthesize(book.recipes[0]);
// Errors name the file, the JSON pointer and the reason; a clip with an
// error is left out, the others load. Unknown fields are errors (typos).
// Does NOT: read audio files, or synthesise while the game runs (only at
// load: a second of sound takes a few milliseconds).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

struct SoundRecipe {
  enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink, Brown, Crackle };
  enum class FilterType { None, Lowpass, Highpass, Bandpass };
  enum class LoopMode { Crossfade, Wrap };

  struct Envelope {
    float attack = 0.005f;
    float hold = 0.0f;
    float decay = 0.0f;  ///< 0: hold the level to the event's end
    float curve = 2.0f;  ///< decay shape: level = (1 - t)^curve
  };
  struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;
    float to = 0.0f;  ///< 0: no sweep
    float q = 0.707f;
  };
  struct Modulation {
    float rate = 0.0f;
    float to = 0.0f;  ///< rate at the layer's end (0: constant)
    float depth = 0.0f;
  };
  struct Repeat {
    int count = 1;
    float interval = 0.1f;
    float jitter = 0.0f;  ///< random shift of each start, ± seconds
    float pitchStep = 1.0f;
    float gainStep = 1.0f;
  };
  /// One chord of a note sequence: frequency multipliers of the layer's base
  /// pitch, sounding from `start` seconds into the layer.
  struct Note {
    float start = 0.0f;
    std::vector<float> ratios;
  };
  struct Layer {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float to = 0.0f;  ///< sweep end (0: no sweep)
    bool linearSweep = false;
    float sweepTime = 0.0f;  ///< 0: the event's duration
    float start = 0.0f;
    float duration = 0.0f;  ///< 0: to the clip's end
    float gain = 1.0f;
    std::vector<std::pair<float, float>> partials;  ///< (ratio, gain)
    Modulation vibrato;
    float jitter = 0.0f;
    Modulation tremolo;
    float density = 30.0f;
    Envelope envelope;
    Filter filter;
    float drive = 0.0f;
    Repeat repeat;
    std::vector<Note> notes;  ///< empty: one event at the layer's start
    float step = 0.0f;        ///< seconds per note token
  };

  std::string key;
  int sampleRate = 44100;
  float length = 0.0f;
  float peak = 0.9f;
  std::uint64_t seed = 1;
  bool loop = false;
  LoopMode loopMode = LoopMode::Crossfade;
  float tail = 0.1f;
  std::vector<Layer> layers;
};

struct RecipeBook {
  std::vector<SoundRecipe> recipes;  ///< in key order
  std::vector<std::string> errors;   ///< "file: /json/pointer: reason"
};

/// Parses a recipe file's text; `file` names it in the errors.
RecipeBook ParseRecipes(std::string_view text, std::string_view file);
/// Reads and parses a file (a missing or unreadable file is an error).
RecipeBook LoadRecipes(const std::string& path);
/// Renders a recipe into a clip named by its key.
std::shared_ptr<AudioClip> Synthesize(const SoundRecipe& recipe);
/// The same clip, rendered when its samples are first read.
std::shared_ptr<AudioClip> SynthesizeLater(const SoundRecipe& recipe);

}  // namespace platform
