/*
 * Turns a controller's JSON text into a checked AnimatorController. Parse hands the parsed
 * document to a ControllerReader, which reads parameters, then states, then the default state and
 * transitions, so that a name is looked up only after the list that declares it is complete. State
 * names become indices on the way, and a last pass merges the paths the clips move into shared
 * bindings. Faults go to FieldReader's Fail with the JSON pointer of the value; the code after
 * such a call counts on not being reached, and Guard hands the fault back to Parse as an error.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_json.h"
#include "platform/assets/field_json.h"
#include "platform/scene/reflect.h"

namespace platform {
namespace {

using nlohmann::json;
using namespace animation_json;
using Type = AnimatorController::ParameterType;
using Test = AnimatorController::Condition::Test;

// Same order as ParameterType: a key's index is cast to the enum when reading, and the enum is
// cast back to an index for error texts. "float" at index 2 is Type::Float, so a change to either
// list must be made in both.
constexpr std::string_view kTypeKeys[] = {"trigger", "int", "float", "bool"};
constexpr std::string_view kAnyState = "*";
// Integers beyond this lose their exactness as the floats parameters are kept in.
constexpr double kIntLimit = 16777216.0;

// The one key of `keys` that `object` holds; an error when none or several.
std::string_view OnlyKey(const FieldReader& reader, const json& object, const std::string& pointer,
                         std::span<const std::string_view> keys, std::string_view what) {
  // Empty doubles as "nothing found yet", so the keys passed in must not be empty strings. The
  // view returned points at an entry of `keys`, not into the JSON, and lives as long as that
  // entry's text.
  std::string_view found;
  for (std::string_view k : keys) {
    if (!object.contains(k)) continue;
    if (!found.empty())
      reader.Fail(FieldReader::Child(pointer, k), fmt::format("{} takes one of {}, not both \"{}\" and \"{}\"", what,
                                                              fmt::join(keys, ", "), found, k));
    found = k;
  }
  if (found.empty()) reader.Fail(pointer, fmt::format("{} needs one of {}", what, fmt::join(keys, ", ")));
  return found;
}

float ReadInt(const FieldReader& reader, const json& j, const std::string& pointer, std::string_view what) {
  // The whole-number test comes first, so 2.0 is refused even though its value is whole. The limit
  // itself passes: 16777216 is accepted and 16777217, which a float cannot hold, is not.
  if (!j.is_number_integer() || std::abs(j.get<double>()) > kIntLimit)
    reader.Fail(pointer, fmt::format("expected {} as a whole number within ±{}, got {}", what, kIntLimit,
                                     FieldReader::Describe(j)));
  return static_cast<float>(j.get<double>());
}

bool ReadBool(const FieldReader& reader, const json& j, const std::string& pointer, std::string_view what) {
  if (!j.is_boolean()) reader.Fail(pointer, fmt::format("expected {} as true or false, got {}", what, FieldReader::Describe(j)));
  return j.get<bool>();
}

// Close to the lowest finite float (about -3.4e38). It is the bound given to ReadNumber for float
// defaults and compared values, where speeds, exit times and fades give 0.
constexpr float kLowest = -3.0e38f;

class ControllerReader {
 public:
  ControllerReader(FieldReader& reader, AnimatorController& c) : r_(reader), c_(c) {}

  void Read(const json& doc) {
    // Sections are fetched by key, so the file may list them in any order; only the order of the
    // steps below matters.
    CheckObject(r_, doc, "", {"parameters", "defaultState", "states", "transitions"}, "a controller");
    if (auto p = doc.find("parameters"); p != doc.end()) {
      RequireList(r_, *p, "/parameters", "the parameters");
      for (std::size_t i = 0; i < p->size(); ++i) ReadParameter((*p)[i], FieldReader::Child("/parameters", i));
    }
    auto states = doc.find("states");
    if (states == doc.end()) r_.Fail("", "a controller needs \"states\"");
    RequireList(r_, *states, "/states", "the states");
    // defaultState stays 0 when the file does not give one, so this check is what makes that index
    // valid.
    if (states->empty()) r_.Fail("/states", "a controller needs at least one state");
    for (std::size_t i = 0; i < states->size(); ++i) ReadState((*states)[i], FieldReader::Child("/states", i));
    if (auto d = doc.find("defaultState"); d != doc.end()) c_.defaultState = StateIndex(*d, "/defaultState", false);
    if (auto t = doc.find("transitions"); t != doc.end()) {
      RequireList(r_, *t, "/transitions", "the transitions");
      for (std::size_t i = 0; i < t->size(); ++i) ReadTransition((*t)[i], FieldReader::Child("/transitions", i));
    }
    Bind();
  }

 private:
  // The pointer goes into c_.parameters and is invalidated by the next push_back, so use it at
  // once and do not keep it.
  const AnimatorController::Parameter* FindParameter(std::string_view name) const {
    for (const auto& p : c_.parameters)
      if (p.name == name) return &p;
    return nullptr;
  }

  void ReadParameter(const json& j, const std::string& at) {
    CheckObject(r_, j, at, {"trigger", "int", "float", "bool", "default"}, "a parameter");
    const std::string_view key = OnlyKey(r_, j, at, kTypeKeys, "a parameter");
    const std::string keyAt = FieldReader::Child(at, key);
    AnimatorController::Parameter p;
    p.name = ReadName(r_, j[std::string(key)], keyAt, "a parameter's name");
    // Names are compared without their type: an int "Speed" and a float "Speed" clash, because
    // conditions and speed parameters find a parameter by name alone and check its type
    // afterwards.
    if (FindParameter(p.name)) r_.Fail(keyAt, fmt::format("the parameter \"{}\" is declared twice", p.name));
    p.type = static_cast<Type>(std::find(std::begin(kTypeKeys), std::end(kTypeKeys), key) - std::begin(kTypeKeys));
    if (auto d = j.find("default"); d != j.end()) {
      const std::string dAt = FieldReader::Child(at, "default");
      // The trigger case has no break because Fail does not come back; the other types end up as a
      // float, with true stored as 1 and false as 0.
      switch (p.type) {
        case Type::Trigger: r_.Fail(dAt, "a trigger has no default (it starts unset)");
        case Type::Int: p.defaultValue = ReadInt(r_, *d, dAt, "an int's default"); break;
        case Type::Float: p.defaultValue = ReadNumber(r_, *d, dAt, "a float's default", kLowest); break;
        case Type::Bool: p.defaultValue = ReadBool(r_, *d, dAt, "a bool's default") ? 1.0f : 0.0f; break;
      }
    }
    c_.parameters.push_back(std::move(p));
  }

  void ReadState(const json& j, const std::string& at) {
    CheckObject(r_, j, at, {"name", "clip", "speed", "speedParameter", "loop"}, "a state");
    AnimatorController::State s;
    if (!j.contains("name")) r_.Fail(at, "a state needs a \"name\"");
    const std::string nameAt = FieldReader::Child(at, "name");
    s.name = ReadName(r_, j["name"], nameAt, "a state's name");
    // A state called "*" could never be told apart from the any-state mark in a transition's
    // "from".
    if (s.name == kAnyState) r_.Fail(nameAt, "\"*\" stands for any state in transitions; name the state otherwise");
    if (c_.FindState(s.name) >= 0) r_.Fail(nameAt, fmt::format("the state \"{}\" is declared twice", s.name));
    // The presence check must precede j["clip"]: operator[] on a const json requires the key to
    // exist. The same holds for the other keys read this way.
    if (!j.contains("clip")) r_.Fail(at, "a state needs a \"clip\" (a clip file's path, or a clip)");
    const std::string clipAt = FieldReader::Child(at, "clip");
    const json& clip = j["clip"];
    // A string is a path to a clip asset; anything else is read in place as a clip, with the same
    // reader, so its errors carry pointers within this controller file. Either way s.clip must end
    // up non-null, because Bind dereferences it without a check.
    if (clip.is_string()) {
      AssetRef<AnimationClip> ref;
      r_.ReadValue(clip, kFieldType<AssetRef<AnimationClip>>, &ref, clipAt);
      if (!ref) r_.Fail(clipAt, "a state needs a clip");
      s.clip = ref.shared();
    } else {
      s.clip = AnimationClip::Read(r_, clip, clipAt);
    }
    if (auto v = j.find("speed"); v != j.end()) s.speed = ReadNumber(r_, *v, FieldReader::Child(at, "speed"), "a state's speed", 0.0f);
    if (auto v = j.find("speedParameter"); v != j.end()) {
      const std::string pAt = FieldReader::Child(at, "speedParameter");
      s.speedParameter = ReadName(r_, *v, pAt, "a speed parameter");
      RequireParameter(s.speedParameter, Type::Float, pAt);
    }
    if (auto v = j.find("loop"); v != j.end()) s.loop = ReadBool(r_, *v, FieldReader::Child(at, "loop"), "loop");
    c_.states.push_back(std::move(s));
  }

  // Gives the index of the state named by `j`, or -1 for "*" where `anyAllowed` is set. Only a
  // transition's "from" sets it; for "to" and the default state "*" is looked up like other names
  // and fails, since no state may bear it.
  int StateIndex(const json& j, const std::string& at, bool anyAllowed) {
    const std::string name = ReadName(r_, j, at, "a state's name");
    if (anyAllowed && name == kAnyState) return -1;
    const int index = c_.FindState(name);
    if (index < 0) {
      std::vector<std::string_view> names;
      for (const auto& s : c_.states) names.push_back(s.name);
      r_.Fail(at, fmt::format("no state \"{}\" (the states are {})", name, fmt::join(names, ", ")));
    }
    return index;
  }

  // Also protects the caller from a type mix-up: all non-trigger values are kept as floats, so a
  // wrong type would not show up later.
  void RequireParameter(const std::string& name, Type type, const std::string& at) {
    const auto* p = FindParameter(name);
    if (!p) r_.Fail(at, fmt::format("no parameter \"{}\" is declared", name));
    if (p->type != type)
      r_.Fail(at, fmt::format("\"{}\" is declared as a {}, not a {}", name, kTypeKeys[static_cast<int>(p->type)],
                              kTypeKeys[static_cast<int>(type)]));
  }

  void ReadTransition(const json& j, const std::string& at) {
    CheckObject(r_, j, at, {"from", "to", "when", "exitTime", "fade"}, "a transition");
    AnimatorController::Transition t;
    if (!j.contains("from") || !j.contains("to")) r_.Fail(at, "a transition needs \"from\" (a state or \"*\") and \"to\"");
    t.from = StateIndex(j["from"], FieldReader::Child(at, "from"), true);
    t.to = StateIndex(j["to"], FieldReader::Child(at, "to"), false);
    if (auto w = j.find("when"); w != j.end()) {
      const std::string wAt = FieldReader::Child(at, "when");
      RequireList(r_, *w, wAt, "the conditions");
      for (std::size_t i = 0; i < w->size(); ++i) t.conditions.push_back(ReadCondition((*w)[i], FieldReader::Child(wAt, i)));
    }
    if (auto e = j.find("exitTime"); e != j.end()) {
      // A separate flag is needed because 0 is a valid exit time and so cannot mean "none given".
      t.hasExitTime = true;
      t.exitTime = ReadNumber(r_, *e, FieldReader::Child(at, "exitTime"), "an exit time", 0.0f);
    }
    if (auto f = j.find("fade"); f != j.end()) t.fade = ReadNumber(r_, *f, FieldReader::Child(at, "fade"), "a fade", 0.0f);
    // Without either, nothing would hold the transition back and it would pass on every try. An
    // empty "when" list counts as no condition.
    if (t.conditions.empty() && !t.hasExitTime)
      r_.Fail(at, "a transition needs a condition (\"when\") or an \"exitTime\"");
    // One trigger among the conditions is enough. The flag is worked out here once so that it need
    // not be searched for during play.
    for (const auto& c : t.conditions) t.usesTrigger = t.usesTrigger || c.type == Type::Trigger;
    c_.transitions.push_back(std::move(t));
  }

  AnimatorController::Condition ReadCondition(const json& j, const std::string& at) {
    CheckObject(r_, j, at, {"trigger", "int", "float", "bool", "equals", "greater", "less", "is"}, "a condition");
    const std::string_view key = OnlyKey(r_, j, at, kTypeKeys, "a condition");
    AnimatorController::Condition c;
    c.type = static_cast<Type>(std::find(std::begin(kTypeKeys), std::end(kTypeKeys), key) - std::begin(kTypeKeys));
    const std::string nameAt = FieldReader::Child(at, key);
    c.parameter = ReadName(r_, j[std::string(key)], nameAt, "a parameter's name");
    RequireParameter(c.parameter, c.type, nameAt);

    // The comparisons each type takes.
    static constexpr std::string_view kInt[] = {"equals", "greater", "less"};
    static constexpr std::string_view kFloat[] = {"greater", "less"};
    static constexpr std::string_view kBool[] = {"is"};
    // Stays empty for a trigger, so the loop below refuses every comparison key on it. For a bool,
    // {"bool": "Armed", "equals": 1} fails at its "equals" key.
    std::span<const std::string_view> allowed;
    if (c.type == Type::Int) allowed = kInt;
    if (c.type == Type::Float) allowed = kFloat;
    if (c.type == Type::Bool) allowed = kBool;
    for (std::string_view k : {"equals", "greater", "less", "is"})
      if (j.contains(k) && std::find(allowed.begin(), allowed.end(), k) == allowed.end())
        r_.Fail(FieldReader::Child(at, k), fmt::format("a {} condition does not take \"{}\"", key, k));
    if (c.type == Type::Trigger) return c;

    // Exactly one comparison per condition: "greater" and "less" together are refused. A range
    // such as 2 to 4 takes two int conditions in the same "when", greater 1 and less 5.
    const std::string_view test = OnlyKey(r_, j, at, allowed, fmt::format("a {} condition", key));
    const std::string testAt = FieldReader::Child(at, test);
    const json& v = j[std::string(test)];
    if (c.type == Type::Bool) {
      c.test = ReadBool(r_, v, testAt, "\"is\"") ? Test::IsTrue : Test::IsFalse;
      return c;
    }
    c.test = test == "equals" ? Test::Equals : test == "greater" ? Test::Greater : Test::Less;
    c.value = c.type == Type::Int ? ReadInt(r_, v, testAt, "the value compared") : ReadNumber(r_, v, testAt, "the value compared", kLowest);
    return c;
  }

  // One binding per path the clips move, with the channels moved.
  void Bind() {
    // Tracks with equal paths share one binding, in order of first appearance over all states. If
    // a clip moves position and rotation of "Arm" and then position of "Leg", its trackBindings
    // are 0, 0, 1 and binding 0 has two channels set. Run this once only, since it appends to
    // trackBindings, which must stay parallel to the clip's tracks.
    for (auto& s : c_.states) {
      for (const auto& track : s.clip->tracks) {
        int index = 0;
        while (index < static_cast<int>(c_.bindings.size()) && c_.bindings[index].path != track.path) ++index;
        if (index == static_cast<int>(c_.bindings.size())) c_.bindings.push_back({track.path, {false, false, false}});
        c_.bindings[index].channels[static_cast<int>(track.channel)] = true;
        s.trackBindings.push_back(index);
      }
    }
  }

  FieldReader& r_;
  AnimatorController& c_;
};

}  // namespace

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::Parse(std::string_view text, const std::string& file) {
  auto document = ParseJson(text, file);
  if (!document) return document.error();
  FieldReader reader(file);
  auto controller = std::make_shared<AnimatorController>();
  ControllerReader read(reader, *controller);
  // The controller is local until reading succeeds, so after a fault the half-filled one is
  // dropped and callers never see it.
  if (Status s = reader.Guard([&] { read.Read(*document); }); !s) return s.error();
  return std::shared_ptr<const AnimatorController>(std::move(controller));
}

}  // namespace platform
