/*
 * Turns JSON descriptions of sounds into audio clips by computing their samples. ParseRecipes
 * checks each clip through JsonFields, keeps those that added no error, then resolves variants, so
 * a variant may stand before its base. Rendering goes layer by layer: a layer becomes a list of
 * timed events, these are added into one buffer, and that buffer is filtered, saturated and mixed
 * into the clip. Looping and peak scaling come last, on the whole mix. A layer's random draws come
 * from one generator in a fixed order, so adding or reordering draws changes how existing recipes
 * sound.
 */
#include "platform/audio/sound_recipe.h"

#include <algorithm>
#include <exception>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

#include "platform/audio/json_fields.h"
#include "platform/math/random.h"

namespace platform {
namespace {

using json = nlohmann::json;
using Recipe = SoundRecipe;

// --- parsing -----------------------------------------------------------------

// Frequency of a note name such as "A4", "F#3" or "Bb2"; nullopt if malformed.
constexpr int kMaxOctave = 10;

// Counts semitones as MIDI notes, where A4 is 69 and 440 Hz: "C4" gives 12 * 5 + 0 = 60, about
// 261.6 Hz. An accidental may cross the octave, so "Cb4" is 59, the B below.
std::optional<float> NoteFrequency(std::string_view token) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return std::nullopt;
  int semitone = kSemitone[token[0] - 'A'];
  std::size_t i = 1;
  if (token[i] == '#') ++semitone, ++i;
  else if (token[i] == 'b') --semitone, ++i;
  if (i >= token.size()) return std::nullopt;
  int octave = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
    octave = octave * 10 + (token[i] - '0');
    if (octave > kMaxOctave) return std::nullopt;
  }
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// "C4 . E4+G4 x": one chord per token, `step` seconds apart.
std::vector<Recipe::Note> ParseNotes(JsonFields& in, const std::string& at, const std::string& text,
                                     float step, float baseFrequency) {
  std::vector<Recipe::Note> notes;
  std::istringstream words(text);
  std::string token;
  // The index counts rests too, so they take up time: with step 0.1, "C4 . E4" starts its notes at
  // 0 and 0.2.
  for (int index = 0; words >> token; ++index) {
    if (token == ".") continue;
    Recipe::Note note{static_cast<float>(index) * step, {}};
    std::size_t begin = 0;
    // The <= lets the empty name after a trailing "+" reach the error below, so "C4+" is rejected.
    while (begin <= token.size()) {
      const std::size_t end = std::min(token.find('+', begin), token.size());
      const std::string name = token.substr(begin, end - begin);
      if (name == "x") {
        note.ratios.push_back(1.0f);
      } else if (auto f = NoteFrequency(name)) {
        // Kept relative to the layer's frequency, so a variant that scales the frequency moves the
        // notes with it.
        note.ratios.push_back(*f / baseFrequency);
      } else {
        in.Error(at, fmt::format("\"{}\" is not a note (like C4, F#3, Bb2, x or .)", name));
        return {};
      }
      begin = end + 1;
    }
    notes.push_back(std::move(note));
  }
  return notes;
}

Recipe::Modulation ParseModulation(JsonFields& in, const json& layer, const std::string& at,
                                   const char* key, float maxDepth) {
  Recipe::Modulation m;
  if (!layer.contains(key)) return m;
  const std::string p = at + "/" + key;
  const json& v = layer[key];
  if (!in.Object(v, p, {"rate", "to", "depth"})) return m;
  m.rate = in.Number(v, p, "rate", 0.0f, 0.0f, 2000.0f, true);
  m.to = in.Number(v, p, "to", 0.0f, 0.0f, 2000.0f);
  m.depth = in.Number(v, p, "depth", 0.0f, 0.0f, maxDepth, true);
  return m;
}

Recipe::Layer ParseLayer(JsonFields& in, const json& v, const std::string& at) {
  Recipe::Layer l;
  if (!in.Object(v, at, {"wave", "frequency", "to", "sweep", "sweepTime", "start", "duration", "gain",
                         "partials", "vibrato", "jitter", "tremolo", "density", "envelope", "filter",
                         "drive", "repeat", "notes", "step"}))
    return l;
  // The index is cast to the enum, so the names must stand in the order of Wave.
  l.wave = static_cast<Recipe::Wave>(in.Choice(
      v, at, "wave", {"sine", "triangle", "square", "saw", "noise", "pink", "brown", "crackle"}, 0, true));
  l.frequency = in.Number(v, at, "frequency", 440.0f, 1.0f, 20000.0f);
  // An absent "to" stays 0, which means no sweep; a written one must be at least 1, so the two
  // cannot be confused.
  l.to = in.Number(v, at, "to", 0.0f, 1.0f, 20000.0f);
  l.linearSweep = in.Choice(v, at, "sweep", {"exp", "linear"}, 0) == 1;
  l.sweepTime = in.Number(v, at, "sweepTime", 0.0f, 0.0f, 60.0f);
  l.start = in.Number(v, at, "start", 0.0f, 0.0f, 600.0f);
  l.duration = in.Number(v, at, "duration", 0.0f, 0.0f, 600.0f);
  l.gain = in.Number(v, at, "gain", 1.0f, 0.0f, 10.0f);
  l.jitter = in.Number(v, at, "jitter", 0.0f, 0.0f, 1.0f);
  l.density = in.Number(v, at, "density", 30.0f, 0.1f, 10000.0f);
  l.drive = in.Number(v, at, "drive", 0.0f, 0.0f, 100.0f);
  l.vibrato = ParseModulation(in, v, at, "vibrato", 1.0f);
  l.tremolo = ParseModulation(in, v, at, "tremolo", 1.0f);
  if (v.contains("partials")) {
    const std::string p = at + "/partials";
    if (!v["partials"].is_array()) in.Error(p, "expected a list of [ratio, gain] pairs");
    else
      for (std::size_t i = 0; i < v["partials"].size(); ++i) {
        const json& pair = v["partials"][i];
        auto fits = [](const json& n) { return n.is_number() && std::fabs(n.get<double>()) <= 100.0; };
        if (!pair.is_array() || pair.size() != 2 || !fits(pair[0]) || !fits(pair[1]))
          in.Error(fmt::format("{}/{}", p, i), "expected [ratio, gain], two numbers in -100 .. 100");
        else
          l.partials.emplace_back(pair[0].get<float>(), pair[1].get<float>());
      }
  }
  if (v.contains("envelope")) {
    const std::string p = at + "/envelope";
    const json& e = v["envelope"];
    if (in.Object(e, p, {"attack", "hold", "decay", "curve"})) {
      l.envelope.attack = in.Number(e, p, "attack", 0.005f, 0.0f, 60.0f);
      l.envelope.hold = in.Number(e, p, "hold", 0.0f, 0.0f, 60.0f);
      l.envelope.decay = in.Number(e, p, "decay", 0.0f, 0.0f, 60.0f);
      l.envelope.curve = in.Number(e, p, "curve", 2.0f, 0.1f, 20.0f);
    }
  }
  if (v.contains("filter")) {
    const std::string p = at + "/filter";
    const json& f = v["filter"];
    if (in.Object(f, p, {"type", "cutoff", "to", "q"})) {
      // None is 0 in FilterType and cannot be written in a file, so the three names start at 1.
      l.filter.type = static_cast<Recipe::FilterType>(
          1 + in.Choice(f, p, "type", {"lowpass", "highpass", "bandpass"}, 0, true));
      l.filter.cutoff = in.Number(f, p, "cutoff", 1000.0f, 10.0f, 22000.0f, true);
      l.filter.to = in.Number(f, p, "to", 0.0f, 10.0f, 22000.0f);
      l.filter.q = in.Number(f, p, "q", 0.707f, 0.1f, 50.0f);
    }
  }
  if (v.contains("repeat")) {
    const std::string p = at + "/repeat";
    const json& r = v["repeat"];
    if (in.Object(r, p, {"count", "interval", "jitter", "pitchStep", "gainStep"})) {
      l.repeat.count = static_cast<int>(in.Number(r, p, "count", 1.0f, 1.0f, 1000.0f, true));
      l.repeat.interval = in.Number(r, p, "interval", 0.1f, 0.0f, 60.0f, true);
      l.repeat.jitter = in.Number(r, p, "jitter", 0.0f, 0.0f, 10.0f);
      l.repeat.pitchStep = in.Number(r, p, "pitchStep", 1.0f, 0.01f, 100.0f);
      l.repeat.gainStep = in.Number(r, p, "gainStep", 1.0f, 0.0f, 10.0f);
    }
  }
  // Required just when notes are given. It must be read, like the frequency, before ParseNotes
  // uses both.
  l.step = in.Number(v, at, "step", 0.0f, 0.001f, 60.0f, v.contains("notes"));
  const std::string notes = in.Text(v, at, "notes");
  if (!notes.empty()) l.notes = ParseNotes(in, at + "/notes", notes, l.step, l.frequency);
  return l;
}

// A clip as written, before variants take their base's layers.
struct Parsed {
  Recipe recipe;
  std::string like;
  float transpose = 1.0f;
  bool hasLength = false, hasPeak = false, hasSeed = false;
};

// Reads one clip without looking at the others. After an error it still returns what it has;
// ParseBook sees the raised error count and drops the clip.
Parsed ParseClip(JsonFields& in, const json& v, const std::string& at, std::string key, int sampleRate) {
  Parsed c;
  Recipe& r = c.recipe;
  r.key = std::move(key);
  r.sampleRate = sampleRate;
  if (!in.Object(v, at, {"length", "peak", "seed", "loop", "loopMode", "tail", "like", "transpose", "layers"}))
    return c;
  c.like = in.Text(v, at, "like");
  c.hasLength = v.contains("length");
  c.hasPeak = v.contains("peak");
  c.hasSeed = v.contains("seed");
  r.length = in.Number(v, at, "length", 0.0f, 0.01f, 600.0f, c.like.empty());
  r.peak = in.Number(v, at, "peak", 0.9f, 0.0f, 1.0f);
  r.seed = static_cast<std::uint64_t>(in.Number(v, at, "seed", 1.0f, 0.0f, 1e9f));
  r.loop = in.Bool(v, at, "loop", false);
  r.loopMode = static_cast<Recipe::LoopMode>(in.Choice(v, at, "loopMode", {"crossfade", "wrap"}, 0));
  r.tail = in.Number(v, at, "tail", 0.1f, 0.0f, 10.0f);
  c.transpose = in.Number(v, at, "transpose", 1.0f, 0.01f, 100.0f);
  if (!c.like.empty()) {
    if (v.contains("layers")) in.Error(at + "/layers", fmt::format("a variant takes its layers from \"{}\"", c.like));
    return c;
  }
  if (!v.contains("layers") || !v["layers"].is_array() || v["layers"].empty()) {
    in.Error(at + "/layers", "expected a list of at least one layer");
    return c;
  }
  for (std::size_t i = 0; i < v["layers"].size(); ++i)
    r.layers.push_back(ParseLayer(in, v["layers"][i], fmt::format("{}/layers/{}", at, i)));
  return c;
}

// Escapes a key for a JSON pointer ("~" and "/").
std::string PointerToken(std::string_view key) {
  std::string out;
  for (char ch : key) {
    if (ch == '~') out += "~0";
    else if (ch == '/') out += "~1";
    else out += ch;
  }
  return out;
}

// --- synthesis ---------------------------------------------------------------

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Phase counts cycles, and only its fraction is used. Subtracting the floor also handles negative
// phases, which partials with a negative ratio produce. The triangle starts at its top: p = 0
// gives 1, p = 0.5 gives -1.
float Oscillator(Recipe::Wave wave, double phase) {
  const float p = static_cast<float>(phase - std::floor(phase));
  switch (wave) {
    case Recipe::Wave::Sine: return std::sin(kTwoPi * p);
    case Recipe::Wave::Triangle: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    case Recipe::Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
    case Recipe::Wave::Saw: return 2.0f * p - 1.0f;
    default: return 0.0f;
  }
}

// Relies on Noise and the waves after it in the enum being the noise kinds; a new pitched wave
// must go before Noise.
bool IsNoise(Recipe::Wave wave) { return wave >= Recipe::Wave::Noise; }

// Noise generators keep a little state between samples.
struct NoiseState {
  float b0 = 0, b1 = 0, b2 = 0;  // pink filter
  float brown = 0;
  float pop = 0;  // crackle: the current pop's level
};

// Shapes one white value per sample. Pink sums three low-pass filters of differing speed, brown is
// a running sum whose leak keeps it from drifting off, and crackle is white noise under a level
// that jumps at random and dies away.
float NoiseSample(Recipe::Wave wave, NoiseState& s, Random& rng, float popChance, float popDecay) {
  const float white = rng.Range(-1.0f, 1.0f);
  switch (wave) {
    case Recipe::Wave::Pink:
      s.b0 = 0.99765f * s.b0 + white * 0.0990460f;
      s.b1 = 0.96300f * s.b1 + white * 0.2965164f;
      s.b2 = 0.57000f * s.b2 + white * 1.0526913f;
      return (s.b0 + s.b1 + s.b2 + white * 0.1848f) * 0.25f;
    case Recipe::Wave::Brown:
      s.brown = (s.brown + 0.02f * white) / 1.02f;
      return s.brown * 3.5f;
    case Recipe::Wave::Crackle:
      if (rng.Value() < popChance) s.pop = rng.Range(0.3f, 1.0f);
      s.pop *= popDecay;
      return s.pop * white;
    default:
      return white;
  }
}

float EnvelopeAt(const Recipe::Envelope& e, float t, float duration) {
  float level = 1.0f;
  if (t < e.attack) level = t / e.attack;
  else if (e.decay > 0.0f && t >= e.attack + e.hold) {
    const float u = (t - e.attack - e.hold) / e.decay;
    level = u >= 1.0f ? 0.0f : std::pow(1.0f - u, e.curve);
  }
  // A short fade where the event is cut, so it ends without a click.
  return level * std::min(1.0f, (duration - t) / 0.005f);
}

// Value from `from` towards `to` (when set) at u in [0, 1].
float Sweep(float from, float to, float u, bool linear) {
  if (to <= 0.0f) return from;
  u = std::clamp(u, 0.0f, 1.0f);
  // The exponential path moves by equal ratios and needs a `from` above 0: 440 to 110 at u = 0.5
  // gives 220, where linear gives 275.
  return linear ? from + (to - from) * u : from * std::pow(to / from, u);
}

struct Event {
  float start;
  float duration;
  float ratio;
  float gain;
};

// Builds the layer's pattern once, with one event per note of each chord, then copies it for each
// repeat. With count 3, interval 0.1 and pitchStep 2, a single hit lands at 0, 0.1 and 0.2 after
// the layer's start with ratios 1, 2 and 4.
std::vector<Event> ExpandEvents(const Recipe::Layer& l, float clipEnd, Random& rng) {
  std::vector<Event> base;
  if (l.notes.empty()) base.push_back({0.0f, l.duration, 1.0f, 1.0f});
  for (const Recipe::Note& note : l.notes)
    for (float ratio : note.ratios) base.push_back({note.start, l.duration > 0 ? l.duration : l.step, ratio, 1.0f});
  std::vector<Event> events;
  for (int k = 0; k < l.repeat.count; ++k) {
    // Jitter is drawn once per repeat, so a whole pattern shifts together; no jitter means no
    // draw.
    const float shift = l.start + static_cast<float>(k) * l.repeat.interval +
                        (l.repeat.jitter > 0 ? rng.Range(-l.repeat.jitter, l.repeat.jitter) : 0.0f);
    const float ratio = std::pow(l.repeat.pitchStep, static_cast<float>(k));
    const float gain = std::pow(l.repeat.gainStep, static_cast<float>(k));
    for (Event e : base) {
      e.start = std::max(0.0f, e.start + shift);
      if (e.start >= clipEnd) continue;  // would sound after the clip ends
      // Worked out after the shift, so each repeat gets the time that is left from its own start.
      if (e.duration <= 0.0f) e.duration = clipEnd - e.start;
      e.ratio *= ratio;
      e.gain *= gain;
      if (e.duration > 0.0f) events.push_back(e);
    }
  }
  return events;
}

// Adds one event to the layer's buffer, where events may overlap. It divides by the duration,
// which must be above 0; ExpandEvents drops events that break this.
void RenderEvent(const Recipe::Layer& l, const Event& e, int sampleRate, Random& rng,
                 std::vector<float>& out) {
  const float sr = static_cast<float>(sampleRate);
  const int first = static_cast<int>(std::lround(e.start * sr));
  // Cutting the count to the room left keeps out[first + j] in range when an event runs past the
  // buffer.
  const int count = std::min(static_cast<int>(e.duration * sr), static_cast<int>(out.size()) - first);
  const float f0 = l.frequency * e.ratio;
  const float f1 = l.to > 0 ? l.to * e.ratio : 0.0f;
  const float sweepTime = l.sweepTime > 0 ? l.sweepTime : e.duration;
  // Phase 0 is the main wave and k + 1 is partial k. Each adds up its frequency / sr per sample,
  // so a changing pitch bends the wave without a jump, which a phase computed from t would not do.
  std::vector<double> phases(1 + l.partials.size(), 0.0);
  double vibratoPhase = 0.0, tremoloPhase = 0.0;
  NoiseState noise;
  // At 44100 Hz a density of 30 gives a chance of about 0.00068 per sample, and a pop falls to 1/e
  // of its level in 2 ms, about 88 samples.
  const float popChance = l.density / sr;
  const float popDecay = std::exp(-1.0f / (0.002f * sr));
  float wander = 0.0f, wanderTarget = 0.0f;
  // A new pitch target comes about 60 times a second, every 735 samples at 44100 Hz. Wander closes
  // 1% of the gap per sample, so the pitch drifts rather than steps.
  const int wanderEvery = std::max(1, sampleRate / 60);
  for (int j = 0; j < count; ++j) {
    const float t = static_cast<float>(j) / sr;
    const float u = t / e.duration;
    float freq = Sweep(f0, f1, t / sweepTime, l.linearSweep);
    if (l.vibrato.depth > 0) {
      vibratoPhase += Sweep(l.vibrato.rate, l.vibrato.to, u, true) / sr;
      freq *= 1.0f + l.vibrato.depth * std::sin(kTwoPi * static_cast<float>(vibratoPhase));
    }
    if (l.jitter > 0) {
      if (j % wanderEvery == 0) wanderTarget = rng.Range(-1.0f, 1.0f);
      wander += (wanderTarget - wander) * 0.01f;
      freq *= 1.0f + l.jitter * wander;
    }
    float sample;
    if (IsNoise(l.wave)) {
      sample = NoiseSample(l.wave, noise, rng, popChance, popDecay);
    } else {
      sample = Oscillator(l.wave, phases[0]);
      phases[0] += freq / sr;
      for (std::size_t k = 0; k < l.partials.size(); ++k) {
        sample += l.partials[k].second * Oscillator(l.wave, phases[k + 1]);
        phases[k + 1] += freq * l.partials[k].first / sr;
      }
    }
    if (l.tremolo.depth > 0) {
      tremoloPhase += Sweep(l.tremolo.rate, l.tremolo.to, u, true) / sr;
      // The bracket swings between 0 and 1 starting from 0, so tremolo only lowers the level:
      // depth 1 dips to silence, depth 0.4 to 0.6 of the level.
      sample *= 1.0f - l.tremolo.depth * (0.5f - 0.5f * std::cos(kTwoPi * static_cast<float>(tremoloPhase)));
    }
    out[first + j] += sample * EnvelopeAt(l.envelope, t, e.duration) * e.gain;
  }
}

// A biquad whose cutoff may glide from `cutoff` to `to` over [begin, end).
void ApplyFilter(const Recipe::Filter& f, int begin, int end, int sampleRate, std::vector<float>& buffer) {
  // None has to leave here, as the switch below would treat it as the default case, the band-pass.
  if (f.type == Recipe::FilterType::None) return;
  float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  const float span = static_cast<float>(std::max(1, end - begin));
  // Runs over the whole buffer, not just the events' range, so the filter can ring on after the
  // last event; begin and end only time the glide.
  for (int i = 0; i < static_cast<int>(buffer.size()); ++i) {
    if (i % 32 == 0) {
      const float u = static_cast<float>(i - begin) / span;
      // The ceiling stays below half the sample rate, the highest frequency the samples can hold:
      // at 8000 Hz a cutoff of 22000 becomes 3600.
      const float fc = std::clamp(Sweep(f.cutoff, f.to, u, false), 10.0f, 0.45f * static_cast<float>(sampleRate));
      const float w0 = kTwoPi * fc / static_cast<float>(sampleRate);
      const float cosw = std::cos(w0), alpha = std::sin(w0) / (2.0f * f.q);
      const float a0 = 1.0f + alpha;
      switch (f.type) {
        case Recipe::FilterType::Lowpass: b0 = b2 = (1 - cosw) / 2; b1 = 1 - cosw; break;
        case Recipe::FilterType::Highpass: b0 = b2 = (1 + cosw) / 2; b1 = -(1 + cosw); break;
        default: b0 = alpha; b1 = 0; b2 = -alpha; break;
      }
      b0 /= a0, b1 /= a0, b2 /= a0;
      a1 = -2.0f * cosw / a0;
      a2 = (1.0f - alpha) / a0;
    }
    const float x = buffer[i];
    const float y = b0 * x + z1;
    // z1 and z2 carry what past samples add to later outputs. z1 is updated first because it needs
    // the old z2.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    buffer[i] = y;
  }
}

void ParseBook(JsonFields& in, RecipeBook& book, std::string_view text) {
  const json doc = in.Parse(text);
  if (doc.is_null()) return;
  if (!in.Object(doc, "", {"sampleRate", "clips"})) return;
  const int sampleRate = static_cast<int>(in.Number(doc, "", "sampleRate", 44100.0f, 8000.0f, 96000.0f));
  if (!doc.contains("clips") || !doc["clips"].is_object()) {
    in.Error("/clips", "expected an object of clips by key");
    return;
  }
  // All clips are parsed before variants are resolved, so the order in the file does not matter.
  // The sorted map gives the book its key order.
  std::map<std::string, Parsed> parsed;
  for (const auto& [key, value] : doc["clips"].items()) {
    // An error added while parsing drops this clip only; a variant of a dropped clip is then
    // reported as having no base.
    const std::size_t before = in.ErrorCount();
    Parsed clip = ParseClip(in, value, "/clips/" + PointerToken(key), key, sampleRate);
    if (in.ErrorCount() == before) parsed.emplace(key, std::move(clip));
  }
  for (auto& [key, clip] : parsed) {
    if (!clip.like.empty()) {
      auto base = parsed.find(clip.like);
      const std::string at = "/clips/" + PointerToken(key) + "/like";
      if (base == parsed.end()) {
        in.Error(at, fmt::format("no clip \"{}\" to be a variant of", clip.like));
        continue;
      }
      // Only one level of copying is allowed, which also rules out a clip naming itself or two
      // clips naming each other.
      if (!base->second.like.empty()) {
        in.Error(at, fmt::format("\"{}\" is itself a variant; name its base", clip.like));
        continue;
      }
      Recipe variant = base->second.recipe;
      variant.key = key;
      if (clip.hasLength) variant.length = clip.recipe.length;
      if (clip.hasPeak) variant.peak = clip.recipe.peak;
      if (clip.hasSeed) variant.seed = clip.recipe.seed;
      // Notes need no change, as they are ratios of the frequency. A sweep end of 0 stays 0, so no
      // sweep appears.
      for (Recipe::Layer& l : variant.layers) {
        l.frequency *= clip.transpose;
        l.to *= clip.transpose;
        l.filter.cutoff *= clip.transpose;
        l.filter.to *= clip.transpose;
      }
      book.recipes.push_back(std::move(variant));
    } else {
      book.recipes.push_back(clip.recipe);
    }
  }
}

}  // namespace

RecipeBook ParseRecipes(std::string_view text, std::string_view file) {
  RecipeBook book;
  JsonFields in(file, book.errors);
  try {
    ParseBook(in, book, text);
  } catch (const std::exception& e) {
    // Nothing half-read is kept: the file is one error.
    book.recipes.clear();
    book.errors.clear();
    in.Error("", fmt::format("cannot read the file: {}", e.what()));
  }
  return book;
}

RecipeBook LoadRecipes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    RecipeBook book;
    book.errors.push_back(fmt::format("{}: cannot be read", path));
    return book;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseRecipes(text.str(), path);
}

namespace {

// The renderer and SynthesizeLater share this count, so the length given before rendering matches
// the samples made. 0.4 s at 44100 Hz gives 17640.
int SampleCount(const Recipe& r) { return static_cast<int>(std::lround(r.length * static_cast<float>(r.sampleRate))); }

std::vector<float> RenderSamples(const Recipe& r) {
  const int n = SampleCount(r);
  // A loop is rendered past its end by the tail, which is later blended into the start and cut
  // off.
  const int extra = r.loop ? static_cast<int>(std::lround(r.tail * static_cast<float>(r.sampleRate))) : 0;
  const float end = static_cast<float>(n + extra) / static_cast<float>(r.sampleRate);
  std::vector<float> mix(static_cast<std::size_t>(n + extra), 0.0f);
  std::vector<float> layer(mix.size());
  for (std::size_t li = 0; li < r.layers.size(); ++li) {
    const Recipe::Layer& l = r.layers[li];
    // Each layer has its own random stream, so editing one layer leaves the noise of the others as
    // it was.
    Random rng(r.seed, 0x5eedULL + 2 * li);
    std::fill(layer.begin(), layer.end(), 0.0f);
    int first = static_cast<int>(layer.size()), last = 0;
    for (const Event& e : ExpandEvents(l, end, rng)) {
      RenderEvent(l, e, r.sampleRate, rng, layer);
      first = std::min(first, static_cast<int>(e.start * static_cast<float>(r.sampleRate)));
      last = std::max(last, static_cast<int>((e.start + e.duration) * static_cast<float>(r.sampleRate)));
    }
    ApplyFilter(l.filter, first, last, r.sampleRate, layer);
    const float drive = 1.0f + l.drive;
    // Scaled so that an input of 1 comes out as 1: a drive of 1 gives tanh(2x) / tanh(2), which
    // lifts 0.5 to about 0.79.
    const float driveNorm = l.drive > 0 ? 1.0f / std::tanh(drive) : 1.0f;
    for (std::size_t i = 0; i < mix.size(); ++i) {
      const float x = l.drive > 0 ? std::tanh(layer[i] * drive) * driveNorm : layer[i];
      mix[i] += x * l.gain;
    }
  }
  if (extra > 0) {
    // The sound past the loop point carries on at the start: crossfaded in
    // for steady sounds, added for music whose notes ring over the bar line.
    for (int i = 0; i < extra; ++i) {
      // At i = 0 the crossfade plays the tail alone, the sample that would have followed the last
      // one kept, so the wave carries on across the jump back. The square roots keep the two
      // weights' summed power at 1. Wrap holds the tail at full level for the first 80%, then
      // fades it: w = 0.9 gives 0.5.
      const float w = static_cast<float>(i) / static_cast<float>(extra);
      const float tail = mix[n + i];
      if (r.loopMode == Recipe::LoopMode::Crossfade)
        mix[i] = mix[i] * std::sqrt(w) + tail * std::sqrt(1.0f - w);
      else
        mix[i] += tail * std::min(1.0f, (1.0f - w) * 5.0f);
    }
    mix.resize(static_cast<std::size_t>(n));
  } else {
    // About 5 ms, or 220 samples at 44100 Hz, with the last sample brought to 0. A loop with no
    // tail comes this way too.
    const int fade = std::min(n, r.sampleRate / 200);
    for (int i = 0; i < fade; ++i) mix[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  // Scaling comes after blending and fading, so the final samples reach the wanted peak. Silence
  // is skipped to avoid dividing by 0, and a wanted peak of 0 leaves the mix at its own level.
  if (peak > 0.0f && r.peak > 0.0f)
    for (float& s : mix) s *= r.peak / peak;
  return mix;
}

}  // namespace

std::shared_ptr<AudioClip> Synthesize(const Recipe& r) {
  return std::make_shared<AudioClip>(r.key, RenderSamples(r), r.sampleRate);
}

std::shared_ptr<AudioClip> SynthesizeLater(const Recipe& r) {
  // The recipe is captured by value, as the caller's may be gone when the samples are rendered.
  return std::make_shared<AudioClip>(r.key, [r] { return RenderSamples(r); }, SampleCount(r), r.sampleRate);
}

}  // namespace platform
