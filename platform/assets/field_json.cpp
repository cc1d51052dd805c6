/*
 * Converts between JSON and reflected fields in both directions. Reading goes from ReadObject
 * through a visitor to ReadValue and ReadValueAt, which switches on the field's kind and recurses
 * for lists and records; writing mirrors this with WriteObject and WriteValue. A failed check
 * throws, so the code after it does not run, while fields read earlier keep their new values.
 * During the recursion reading_ follows the value in progress, which lets Guard locate exceptions
 * that carry no JSON pointer.
 */
#include "platform/assets/field_json.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/assets/layer_names.h"
#include "platform/assets/resources.h"
#include "platform/math/functions.h"

namespace platform {

using nlohmann::json;

namespace {

/// Visits a record's fields, reading each from the JSON object, then checks
/// that every key of the object was a field (or reserved).
class ObjectReadVisitor final : public FieldVisitor {
 public:
  ObjectReadVisitor(FieldReader& reader, const json& object, const std::string& pointer)
      : reader_(reader), object_(object), pointer_(pointer) {}

  void Visit(std::string_view name, const FieldType& type, void* value) override {
    // Noted before the lookup, so a field the JSON leaves out still counts as known and appears in
    // the field list of CheckKeys's message.
    names_.push_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) return;
    reader_.ReadValue(*it, type, value, FieldReader::Child(pointer_, name));
  }

  // Needs names_ to be complete, so it may run only after reflect has visited the fields. Reserved
  // keys pass, but the message does not list them.
  void CheckKeys(std::initializer_list<std::string_view> reserved, std::string_view what) const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      const std::string& key = it.key();
      bool known = false;
      for (std::string_view r : reserved) known = known || r == key;
      for (std::string_view n : names_) known = known || n == key;
      if (known) continue;
      std::string list;
      for (std::string_view n : names_) list += (list.empty() ? "" : ", ") + std::string(n);
      reader_.Fail(FieldReader::Child(pointer_, key),
                   fmt::format("unknown field '{}' on {} (fields: {})", key, what, list.empty() ? "none" : list));
    }
  }

 private:
  // Held by reference: reader, object and pointer must outlive the visitor. ReadObject meets this
  // by keeping the visitor on its own stack.
  FieldReader& reader_;
  const json& object_;
  const std::string& pointer_;
  std::vector<std::string_view> names_;
};

class ObjectWriteVisitor final : public FieldVisitor {
 public:
  explicit ObjectWriteVisitor(FieldWriter& writer) : writer_(writer) {}
  void Visit(std::string_view name, const FieldType& type, void* value) override {
    // A nested record comes back through WriteObject, which makes a new visitor for it, so each
    // level fills its own object.
    out[std::string(name)] = writer_.WriteValue(type, value);
  }
  json out = json::object();

 private:
  FieldWriter& writer_;
};

// Gives 0 to 15, so 'f' is 'f' - 'a' + 10 = 15, or -1 for any other character, which ReadColor
// uses to refuse the string.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void FieldReader::Fail(const std::string& pointer, std::string reason) const {
  throw Failure{Error{file_, pointer, std::move(reason)}};
}

std::string FieldReader::Describe(const json& j) {
  std::string text = j.dump();
  // Keeps messages short: 37 characters plus the dots make 40. Lists and objects report only their
  // size or type, not this text.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool " + text;
    case json::value_t::string: return "string " + text;
    case json::value_t::array: return fmt::format("a list of {} item{}", j.size(), j.size() == 1 ? "" : "s");
    case json::value_t::object: return "an object";
    default: return "number " + text;
  }
}

std::string FieldReader::Child(const std::string& pointer, std::string_view key) {
  std::string out = pointer;
  out += '/';
  // A single pass, so the '~' of an inserted escape is not escaped again: under "/a", the key
  // "x/y~z" gives "/a/x~1y~0z".
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string FieldReader::Child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

void FieldReader::ReadObject(const json& j, void (*reflect)(void*, FieldVisitor&), void* target,
                             const std::string& pointer, std::initializer_list<std::string_view> reserved,
                             std::string_view what) {
  if (!j.is_object()) Fail(pointer, fmt::format("expected an object for {}, got {}", what, Describe(j)));
  ObjectReadVisitor visitor(*this, j, pointer);
  // Fields are read before keys are checked because the visitor learns the valid names only by
  // being visited. An unknown key is therefore reported after the known fields have been written
  // to target.
  reflect(target, visitor);
  visitor.CheckKeys(reserved, what);
}

void FieldReader::ReadComponent(const json& j, Component& component, const std::string& pointer,
                                std::initializer_list<std::string_view> reserved, std::string_view what) {
  // A lambda without captures converts to the plain function pointer ReadObject takes. The void*
  // is made from a Component* and must be cast back to exactly that type.
  ReadObject(
      j, [](void* c, FieldVisitor& v) { static_cast<Component*>(c)->Reflect(v); }, &component, pointer, reserved,
      what);
}

// ReadValueAt handles null before it gets here, so with this default a reference field can only be
// null or left out.
void FieldReader::ReadRef(void*, const FieldType&, std::string, std::string, const std::string& pointer) {
  Fail(pointer, "references to objects are only allowed in templates");
}

void FieldReader::ReadAsset(void* field, const FieldType& type, const std::string& path, const std::string& pointer) {
  auto asset = Resources::LoadUntyped(type.assetKind, path);
  if (!asset) {
    Error e = asset.error();
    // An error without a file is placed at this field. One that names a file keeps its own
    // location and only gains a note saying which file and field asked for the asset.
    if (e.file.empty()) Fail(pointer, e.reason);
    e.reason += fmt::format(" (loaded for {} at {})", file_, pointer);
    throw Failure{std::move(e)};
  }
  type.assetBase(field)->SetUntyped(path, *asset);
}

namespace {

// Reads N numbers from a JSON list into `out`.
template <std::size_t N>
void ReadNumbers(const FieldReader& reader, const json& j, float* out, const std::string& pointer, const char* what) {
  // The count is checked before anything is written, but the numbers are then stored one by one,
  // so a bad third entry leaves the first two in `out`. Callers pass the address of a first member
  // and rely on the N floats lying next to each other.
  if (!j.is_array() || j.size() != N)
    reader.Fail(pointer, fmt::format("expected {} as a list of {} numbers, got {}", what, N, FieldReader::Describe(j)));
  for (std::size_t i = 0; i < N; ++i) out[i] = reader.ReadFloat(j[i], FieldReader::Child(pointer, i));
}

constexpr std::string_view kInfinityText = "Infinity";
constexpr std::string_view kNegativeInfinityText = "-Infinity";

// A float or double as the reader takes it back.
template <typename T>
json WriteNumber(T value) {
  // JSON has no infinite number, so infinity is stored as one of the two texts that ReadDouble
  // compares against.
  if (std::isinf(value)) return std::string(value > 0 ? kInfinityText : kNegativeInfinityText);
  return value;
}

}  // namespace

double FieldReader::ReadDouble(const json& j, const std::string& pointer) const {
  // Only the two infinity texts are taken as strings; any other, even "1.5", falls through to the
  // number check and fails there.
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == kInfinityText) return std::numeric_limits<double>::infinity();
    if (s == kNegativeInfinityText) return -std::numeric_limits<double>::infinity();
  }
  if (!j.is_number())
    Fail(pointer, fmt::format("expected a number, got {}", Describe(j)));
  return j.get<double>();
}

float FieldReader::ReadFloat(const json& j, const std::string& pointer) const {
  const double d = ReadDouble(j, pointer);
  // Infinity is let through, while a finite value such as 1e39, beyond float's maximum of about
  // 3.4e38, is refused before the cast, whose result would be undefined.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
    Fail(pointer, fmt::format("{} is out of range for a float", j.dump()));
  return static_cast<float>(d);
}

int FieldReader::ReadLayer(const json& j, const std::string& pointer) const {
  const FieldReader& reader = *this;
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    if (auto layer = LayerNames::Find(name)) return *layer;
    reader.Fail(pointer, fmt::format("unknown layer name '{}'", name));
  }
  if (!j.is_number_integer())
    reader.Fail(pointer, fmt::format("expected a layer number or name, got {}", FieldReader::Describe(j)));
  const std::int64_t layer = j.get<std::int64_t>();
  // Tested in its unsigned type so that the message shows the number as written:
  // 18446744073709551615 has already become -1 in `layer`. The next line catches real negatives.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > 31u) reader.Fail(pointer, fmt::format("layer {} is out of range 0-31", j.dump()));
  if (layer < 0 || layer > 31) reader.Fail(pointer, fmt::format("layer {} is out of range 0-31", layer));
  return static_cast<int>(layer);
}

namespace {

Color ReadColor(const FieldReader& reader, const json& j, const std::string& pointer) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    Color c{0.0f, 0.0f, 0.0f, 1.0f};
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // Each pair of digits fills one channel, with i = 1, 3, 5, 7 giving index 0 to 3. "#FF8000"
    // becomes 1, 128/255 (about 0.502) and 0, and alpha keeps its initial 1. A bad digit can put a
    // meaningless value into c, but ok then ends the loop and c is not returned.
    for (std::size_t i = 1; ok && i < s.size(); i += 2) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      ok = hi >= 0 && lo >= 0;
      c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (ok) return c;
    reader.Fail(pointer, fmt::format("bad colour '{}': expected \"#RRGGBB\" or \"#RRGGBBAA\"", s));
  }
  // List channels are stored as given, with no division by 255 and no clamping to 0..1. Three of
  // them imply alpha 1.
  if (j.is_array() && j.size() == 3) {
    Vec3 rgb;
    ReadNumbers<3>(reader, j, &rgb.x, pointer, "a colour");
    return Color(rgb, 1.0f);
  }
  if (!j.is_array() || j.size() != 4)
    reader.Fail(pointer, fmt::format("expected a colour \"#RRGGBB(AA)\" or [r, g, b(, a)], got {}", FieldReader::Describe(j)));
  Color c;
  ReadNumbers<4>(reader, j, &c.x, pointer, "a colour");
  return c;
}

Keyframe ReadKey(const FieldReader& reader, const json& j, const std::string& pointer) {
  Keyframe k;
  if (j.is_object()) {
    // These two arrays run in parallel: the index found in names selects the member in slots. A
    // new key field has to be added to both, and to the loop bound and the message below.
    float* slots[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    const char* names[] = {"time", "value", "inTangent", "outTangent"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      int found = -1;
      for (int i = 0; i < 4; ++i)
        if (it.key() == names[i]) found = i;
      if (found < 0)
        reader.Fail(FieldReader::Child(pointer, it.key()),
                    fmt::format("unknown field '{}' on a curve key (fields: time, value, inTangent, outTangent)", it.key()));
      *slots[found] = reader.ReadFloat(*it, FieldReader::Child(pointer, it.key()));
    }
    // Only the tangents are optional; when left out they keep Keyframe's defaults.
    if (!j.contains("time") || !j.contains("value")) reader.Fail(pointer, "a curve key needs \"time\" and \"value\"");
    return k;
  }
  // Both list forms write straight across the struct from time onwards, so Keyframe must keep
  // time, value, inTangent and outTangent as adjacent floats in this order. The short form fills
  // the first two.
  if (j.is_array() && j.size() == 2) {
    ReadNumbers<2>(reader, j, &k.time, pointer, "a curve key");
    return k;
  }
  if (!j.is_array() || j.size() != 4)
    reader.Fail(pointer, fmt::format("expected a curve key [time, value(, inTangent, outTangent)], got {}",
                                     FieldReader::Describe(j)));
  ReadNumbers<4>(reader, j, &k.time, pointer, "a curve key");
  return k;
}

}  // namespace

// Keeps reading_ in step with the nesting: inside a list at "/a", element 2 sets it to "/a/2", and
// a normal return puts "/a" back, so an exception raised later in the list itself is located at
// the list.
void FieldReader::ReadValue(const json& j, const FieldType& type, void* field, const std::string& pointer) {
  // Left at the innermost value when something throws, for Guard's message.
  std::string outer = std::exchange(reading_, pointer);
  ReadValueAt(j, type, field, pointer);
  reading_ = std::move(outer);
}

void FieldReader::ReadValueAt(const json& j, const FieldType& type, void* field, const std::string& pointer) {
  // Fail throws, so after an expect call the code may rely on the JSON type it asked for.
  auto expect = [&](bool ok, std::string_view what) {
    if (!ok) Fail(pointer, fmt::format("expected {}, got {}", what, Describe(j)));
  };
  switch (type.kind) {
    case FieldKind::Bool:
      expect(j.is_boolean(), "true or false");
      *static_cast<bool*>(field) = j.get<bool>();
      return;
    case FieldKind::Int:
    case FieldKind::UInt: {
      expect(j.is_number(), "a whole number");
      // A number spelled with a fraction or exponent arrives as floating point: 3.0 and 1e3 are
      // accepted as whole numbers, 3.5 is not. The range is tested before the value is cast for
      // the setter, since casting a double that does not fit is undefined.
      if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d != std::floor(d)) Fail(pointer, fmt::format("expected a whole number, got {}", j.dump()));
        // Compared as integers once the value is known to fit in 64 bits:
        // a double cannot hold the 64-bit limits exactly.
        const bool inRange = d >= 0.0 ? d < 18446744073709551616.0 && static_cast<std::uint64_t>(d) <= type.maxUInt
                                      : d >= -9223372036854775808.0 && static_cast<std::int64_t>(d) >= type.minInt;
        if (!inRange) Fail(pointer, fmt::format("{} is out of range {}..{}", j.dump(), type.minInt, type.maxUInt));
        if (type.kind == FieldKind::Int) type.setInt(field, static_cast<std::int64_t>(d));
        else type.setUInt(field, static_cast<std::uint64_t>(d));
        return;
      }
      // The sign picks the limit: a negative value is compared with minInt, any other with
      // maxUInt, so signed and unsigned values are not mixed in one comparison. With limits
      // 0..255, -1 fails the first test and 256 the second.
      const bool negative = j.is_number_integer() && !j.is_number_unsigned() && j.get<std::int64_t>() < 0;
      const bool inRange = negative ? j.get<std::int64_t>() >= type.minInt : j.get<std::uint64_t>() <= type.maxUInt;
      if (!inRange) Fail(pointer, fmt::format("{} is out of range {}..{}", j.dump(), type.minInt, type.maxUInt));
      if (type.kind == FieldKind::Int) type.setInt(field, j.get<std::int64_t>());
      else type.setUInt(field, j.get<std::uint64_t>());
      return;
    }
    case FieldKind::Float:
      *static_cast<float*>(field) = ReadFloat(j, pointer);
      return;
    case FieldKind::Double:
      *static_cast<double*>(field) = ReadDouble(j, pointer);
      return;
    case FieldKind::String:
      expect(j.is_string(), "a string");
      *static_cast<std::string*>(field) = j.get<std::string>();
      return;
    case FieldKind::Enum: {
      const EnumInfo info = type.enumInfo();
      std::string names;
      // Joined up front because both failures below list the accepted names. Matching is exact,
      // including case.
      for (const EnumEntry& e : info.entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
      if (!j.is_string()) Fail(pointer, fmt::format("expected a {} name ({}), got {}", info.typeName, names, Describe(j)));
      const std::string& name = j.get_ref<const std::string&>();
      for (const EnumEntry& e : info.entries) {
        if (e.name == name) {
          type.setInt(field, e.value);
          return;
        }
      }
      Fail(pointer, fmt::format("unknown {} name '{}' (expected one of: {})", info.typeName, name, names));
    }
    case FieldKind::Vec2:
      ReadNumbers<2>(*this, j, &static_cast<Vec2*>(field)->x, pointer, "a Vec2");
      return;
    case FieldKind::Vec3:
      ReadNumbers<3>(*this, j, &static_cast<Vec3*>(field)->x, pointer, "a Vec3");
      return;
    case FieldKind::Vec4:
      ReadNumbers<4>(*this, j, &static_cast<Vec4*>(field)->x, pointer, "a Vec4");
      return;
    case FieldKind::Quat: {
      Quat& q = *static_cast<Quat*>(field);
      // The length of the list selects the form: three numbers are Euler angles, four a
      // quaternion. ReadFloat accepts "Infinity", so each form needs its own finite check.
      if (j.is_array() && j.size() == 3) {
        Vec3 euler;
        ReadNumbers<3>(*this, j, &euler.x, pointer, "a rotation");
        if (!std::isfinite(euler.x) || !std::isfinite(euler.y) || !std::isfinite(euler.z)) Fail(pointer, "a rotation's angles must be finite");
        q = QuatFromEuler(euler);
        return;
      }
      if (!j.is_array() || j.size() != 4)
        Fail(pointer, fmt::format("expected a rotation as Euler degrees [x, y, z] or a quaternion [x, y, z, w], got {}",
                                  Describe(j)));
      Vec4 v;
      ReadNumbers<4>(*this, j, &v.x, pointer, "a rotation");
      const float length = glm::length(v);
      // Written as a negated comparison so that a NaN length fails too. It also keeps the division
      // below away from zero.
      if (!(length > 1e-6f)) Fail(pointer, "a quaternion of zero length is not a rotation");
      if (!std::isfinite(length)) Fail(pointer, "a quaternion's parts must be finite");
      // Input need not be normalised: [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. Quat's
      // constructor takes w first, whereas the JSON has it last.
      v /= length;
      q = Quat(v.w, v.x, v.y, v.z);
      return;
    }
    case FieldKind::Color:
      *static_cast<Color*>(field) = ReadColor(*this, j, pointer);
      return;
    case FieldKind::LayerMask: {
      LayerMask& mask = *static_cast<LayerMask*>(field);
      if (j.is_number_integer()) {
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 0xFFFFFFFFu : j.get<std::int64_t>() < 0)
          Fail(pointer, fmt::format("layer mask {} does not fit in 32 bits", j.dump()));
        mask.value = static_cast<std::uint32_t>(j.get<std::uint64_t>());
        return;
      }
      expect(j.is_array(), "a layer mask (a bit field, or a list of layer numbers or names)");
      // Collected in a local mask and stored last, so a bad entry leaves the field as it was. The
      // list replaces the old layers instead of adding to them.
      LayerMask m;
      for (std::size_t i = 0; i < j.size(); ++i) m = m | LayerMask::Of(ReadLayer(j[i], Child(pointer, i)));
      mask = m;
      return;
    }
    case FieldKind::Curve: {
      expect(j.is_array(), "a curve (a list of keys)");
      // The keys are gathered in a local curve, and the field is replaced only once the whole list
      // has been read and found in order.
      AnimationCurve curve;
      curve.keys.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        curve.keys.push_back(ReadKey(*this, j[i], Child(pointer, i)));
        // Only a step back in time fails, so equal times are allowed: 0, 1, 1 passes, while 0, 1,
        // 0.5 is refused at index 2.
        if (i > 0 && curve.keys[i].time < curve.keys[i - 1].time)
          Fail(Child(pointer, i), "curve keys must be in time order");
      }
      *static_cast<AnimationCurve*>(field) = std::move(curve);
      return;
    }
    case FieldKind::List: {
      expect(j.is_array(), "a list");
      // Emptying the list first drops the old elements. Otherwise a record element whose JSON
      // omits a key would keep the value that previously sat at that index.
      type.listResize(field, 0);
      type.listResize(field, j.size());
      for (std::size_t i = 0; i < j.size(); ++i) ReadValue(j[i], *type.element, type.listAt(field, i), Child(pointer, i));
      return;
    }
    case FieldKind::Record:
      // No keys are reserved here, so every key of a nested record must be one of its fields.
      ReadObject(j, type.reflect, field, pointer, {}, "record");
      return;
    case FieldKind::ObjectRef: {
      if (j.is_null()) {
        type.setRef(field, {});
        return;
      }
      if (j.is_string()) {
        // A plain string is short for an object with only "ref"; the empty component tells ReadRef
        // that no type was named.
        ReadRef(field, type, j.get<std::string>(), "", pointer);
        return;
      }
      expect(j.is_object(), R"(a reference {"ref": "Child/Path", "component": "Type"}, a path or null)");
      std::string path, component;
      // Tracked apart from path because "" is a valid ref, so an empty path cannot stand for a
      // missing key.
      bool hasRef = false;
      for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = Child(pointer, it.key());
        if (it.key() != "ref" && it.key() != "component")
          Fail(at, fmt::format("unknown key '{}' in a reference (keys: ref, component)", it.key()));
        if (!it->is_string()) Fail(at, fmt::format("expected a string, got {}", Describe(*it)));
        (it.key() == "ref" ? path : component) = it->get<std::string>();
        hasRef = hasRef || it.key() == "ref";
      }
      if (!hasRef) Fail(pointer, "a reference needs a \"ref\" path (\"\" for the template's root)");
      ReadRef(field, type, std::move(path), std::move(component), pointer);
      return;
    }
    case FieldKind::AssetRef: {
      if (j.is_null()) {
        // Null clears path and asset together without calling ReadAsset, so a subclass that
        // overrides it does not see null.
        type.assetBase(field)->SetUntyped("", nullptr);
        return;
      }
      expect(j.is_string(), "a resource path or null");
      ReadAsset(field, type, j.get<std::string>(), pointer);
      return;
    }
  }
}

// --- writing ----------------------------------------------------------------

json FieldWriter::WriteObject(void (*reflect)(void*, FieldVisitor&), void* target) {
  ObjectWriteVisitor visitor(*this);
  reflect(target, visitor);
  return std::move(visitor.out);
}

json FieldWriter::WriteComponent(Component& component) {
  return WriteObject([](void* c, FieldVisitor& v) { static_cast<Component*>(c)->Reflect(v); }, &component);
}

// The base writer has no way to name an object, so it drops the id; reading the output back gives
// an empty reference.
json FieldWriter::WriteRef(ObjectId, const FieldType&) { return nullptr; }

json FieldWriter::WriteValue(const FieldType& type, void* field) {
  // The counterpart of ReadNumbers: it takes n adjacent floats starting at the first member, and
  // infinite ones go through WriteNumber.
  auto numbers = [](const float* v, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back(WriteNumber(v[i]));
    return out;
  };
  switch (type.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(field);
    case FieldKind::Int: return type.getInt(field);
    case FieldKind::UInt: return type.getUInt(field);
    case FieldKind::Float: return WriteNumber(*static_cast<float*>(field));
    case FieldKind::Double: return WriteNumber(*static_cast<double*>(field));
    case FieldKind::String: return *static_cast<std::string*>(field);
    case FieldKind::Enum: {
      const std::int64_t value = type.getInt(field);
      for (const EnumEntry& e : type.enumInfo().entries)
        if (e.value == value) return std::string(e.name);
      return value;  // a value without a name: readers will report it
    }
    case FieldKind::Vec2: return numbers(&static_cast<Vec2*>(field)->x, 2);
    case FieldKind::Vec3: return numbers(&static_cast<Vec3*>(field)->x, 3);
    case FieldKind::Vec4:
    // Colours go out as four floats, not as hex text, which would round each channel to steps of
    // 1/255 and could not hold values outside 0..1.
    case FieldKind::Color: return numbers(&static_cast<Vec4*>(field)->x, 4);
    case FieldKind::Quat: {
      const Quat& q = *static_cast<Quat*>(field);
      return json::array({WriteNumber(q.x), WriteNumber(q.y), WriteNumber(q.z), WriteNumber(q.w)});  // exact; Euler would round
    }
    case FieldKind::LayerMask: {
      // Written as a list, not as the bit field the reader also accepts. Names and numbers may
      // mix, since ReadLayer takes both, but a written name must still be known to LayerNames when
      // the file is read back.
      json out = json::array();
      const LayerMask mask = *static_cast<LayerMask*>(field);
      for (int layer = 0; layer < 32; ++layer) {
        if (!mask.Contains(layer)) continue;
        const std::string_view name = LayerNames::Name(layer);
        if (name.empty()) out.push_back(layer);
        else out.push_back(std::string(name));
      }
      return out;
    }
    case FieldKind::Curve: {
      json out = json::array();
      // Uses the four-number form even when the tangents hold their defaults, so the result does
      // not depend on those defaults when read back.
      for (const Keyframe& k : static_cast<AnimationCurve*>(field)->keys)
        out.push_back(json::array({WriteNumber(k.time), WriteNumber(k.value), WriteNumber(k.inTangent), WriteNumber(k.outTangent)}));
      return out;
    }
    case FieldKind::List: {
      json out = json::array();
      const std::size_t n = type.listSize(field);
      // Calls WriteValue again for each element, so lists of lists and lists of records need no
      // code of their own.
      for (std::size_t i = 0; i < n; ++i) out.push_back(WriteValue(*type.element, type.listAt(field, i)));
      return out;
    }
    case FieldKind::Record: return WriteObject(type.reflect, field);
    case FieldKind::ObjectRef: return WriteRef(type.getRef(field), type);
    case FieldKind::AssetRef: {
      const AssetRefBase& asset = *type.assetBase(field);
      // A reference that tests false is written as null, whatever its path holds.
      if (!asset) return nullptr;
      return asset.path();
    }
  }
  // Reached only for a kind that none of the cases above handles.
  return nullptr;
}

}  // namespace platform
