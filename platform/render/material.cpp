/*
 * Keeps each material's own property values on top of the defaults of a shared shader, and loads
 * materials from JSON files by path. Setting a property or shader raises the material's version,
 * while a change of shader or queue moves a stamp shared by all materials. Load tries registered
 * materials, then the cache, then the file, whose text goes through Parse. The shared state is
 * held in plain function statics with no locks, so calls must not overlap across threads.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "platform/assets/json_text.h"
#include "platform/assets/resource_path.h"
#include "platform/log/log.h"
#include "knifeline_source_dir.h"

namespace platform {
namespace {

// Copies draw a fresh id too, so an id is not reused within a run.
std::uint64_t NextMaterialId() {
  static std::uint64_t next = 1;
  return next++;
}

// The two maps are separate because cached entries depend on root and are dropped when it changes,
// while registered ones have no file behind them and stay.
struct LibraryState {
  std::string root = KNIFELINE_SOURCE_DIR "/assets/Resources";
  std::unordered_map<std::string, std::shared_ptr<const Material>> registered;
  std::unordered_map<std::string, std::shared_ptr<const Material>> cache;
};
LibraryState& Lib() {
  static LibraryState state;
  return state;
}

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
// A JSON number that fits in a float.
bool IsFloat(const nlohmann::json& j) {
  // Rejects a value such as 1e39, which a double holds but a float cannot.
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// Writes out only on success, so a caller can try this first and go on to another reading of the
// value.
bool ParseColor(const nlohmann::json& j, Color& out) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (const auto& v : j)
      if (!IsFloat(v)) return false;
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
    return true;
  }
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form, which fills only three channels, comes out opaque.
  unsigned channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    const std::string pair = s.substr(1 + i * 2, 2);
    // The digits are checked first because stoul would accept a pair like "+1" and throw on one
    // like "zz".
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    channels[i] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
  }
  out = Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
  return true;
}

// One counter for all materials: a holder of a sorted draw list can compare it with the value it
// last saw instead of checking every material.
std::uint64_t& SortStampValue() {
  static std::uint64_t stamp = 1;
  return stamp;
}

}  // namespace

std::uint64_t Material::SortStamp() { return SortStampValue(); }

// Logs and returns null for an unknown name; the constructor then stays on the default shader and
// SetShader on the current one.
const Shader* Material::FindShader(std::string_view shaderName, const std::string& materialName) {
  const Shader* s = Shader::Find(shaderName);
  if (!s) log::Error("Material {}: no shader named \"{}\"", materialName, shaderName);
  return s;
}

// A new material is in no draw list yet: its shader moves no sort stamp.
Material::Material(std::string_view shaderName) : shader_(&Shader::Default()), id_(NextMaterialId()) {
  if (const Shader* s = FindShader(shaderName, name)) shader_ = s;
}

// The version is not copied, because the new id already marks this as a different material.
// Textures are shared with the source, not duplicated.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      values_(other.values_),
      renderQueue_(other.renderQueue_),
      id_(NextMaterialId()) {}

// Keeps this material's id, so the version has to rise to show that its contents changed. The
// stamp moves even when shader and queue turn out equal.
Material& Material::operator=(const Material& other) {
  name = other.name;
  shader_ = other.shader_;
  values_ = other.values_;
  renderQueue_ = other.renderQueue_;
  ++version_;
  ++SortStampValue();
  return *this;
}

void Material::SetShader(std::string_view shaderName) {
  const Shader* s = FindShader(shaderName, name);
  if (!s) return;
  if (s != shader_) ++SortStampValue();
  shader_ = s;
  ++version_;
}

// Leaves the version alone, since the queue affects the drawing order and not the property values.
void Material::SetRenderQueue(int queue) {
  if (queue != renderQueue_) ++SortStampValue();
  renderQueue_ = queue;
}

// The pointer is good only until Slot adds another value, which may reallocate the vector.
const Material::Value* Material::FindValue(std::string_view n) const {
  for (const auto& v : values_)
    if (v.name == n) return &v;
  return nullptr;
}

// Finds or adds the entry and counts the change before the caller writes it, so setting the same
// value again still raises the version. Reusing a name with another kind leaves the old field in
// place, but the getters check kind and ignore it. Use the returned reference before the next
// call.
Material::Value& Material::Slot(std::string_view n, PropertyKind kind) {
  ++version_;
  for (auto& v : values_) {
    if (v.name == n) {
      v.kind = kind;
      return v;
    }
  }
  Value value;
  value.name = std::string(n);
  value.kind = kind;
  values_.push_back(std::move(value));
  return values_.back();
}

void Material::SetColor(std::string_view n, const Color& c) { Slot(n, PropertyKind::Color).color = c; }
void Material::SetFloat(std::string_view n, float value) { Slot(n, PropertyKind::Float).value = value; }
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
  Slot(n, PropertyKind::Texture).texture = std::move(texture);
}

// A value stored under another kind counts as unset, so the shader's default is read next, and
// transparent black if that has no match either.
Color Material::GetColor(std::string_view n) const {
  if (const Value* v = FindValue(n); v && v->kind == PropertyKind::Color) return v->color;
  if (const ShaderProperty* p = shader_->FindProperty(n); p && p->kind == PropertyKind::Color) return p->color;
  return Color(0.0f);
}

float Material::GetFloat(std::string_view n) const {
  if (const Value* v = FindValue(n); v && v->kind == PropertyKind::Float) return v->value;
  if (const ShaderProperty* p = shader_->FindProperty(n); p && p->kind == PropertyKind::Float) return p->value;
  return 0.0f;
}

// Unlike colours and floats, a missing texture does not consult the shader; the caller gets null.
std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
  if (const Value* v = FindValue(n); v && v->kind == PropertyKind::Texture) return v->texture;
  return nullptr;
}

// Also true for a value that was set although the shader declares no such property.
bool Material::HasProperty(std::string_view n) const {
  return shader_->FindProperty(n) != nullptr || FindValue(n) != nullptr;
}

// Any negative number means the shader's own queue; 0 is a real override.
int Material::renderQueue() const {
  return renderQueue_ >= 0 ? renderQueue_ : static_cast<int>(shader_->queue);
}

// --- library -------------------------------------------------------------------

void MaterialLibrary::SetRoot(std::string root) {
  // Comes first because the next line moves root away.
  TextureLibrary::SetRoot(root);
  Lib().root = std::move(root);
  Lib().cache.clear();
}

void MaterialLibrary::Register(std::string path, std::shared_ptr<const Material> material) {
  Lib().registered[std::move(path)] = std::move(material);
}

// Failures are not cached, so a missing or broken file is read and logged again on each call.
std::shared_ptr<const Material> MaterialLibrary::Load(std::string_view path) {
  auto& lib = Lib();
  const std::string key(path);
  // Registered names are looked up before the path check, so they need not be valid resource paths
  // and they hide a file of the same name.
  if (auto it = lib.registered.find(key); it != lib.registered.end()) return it->second;
  if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
  if (Status inside = CheckResourcePath(key); !inside) {
    log::Error("Material \"{}\": {}", key, inside.error().reason);
    return nullptr;
  }
  const std::string file = lib.root + "/" + key + ".mat";
  std::ifstream in(file);
  if (!in) {
    log::Error("Material \"{}\": no file {}", key, file);
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = Parse(text.str(), file);
  if (!parsed) {
    log::Error("{}", parsed.error().Message());
    return nullptr;
  }
  (*parsed)->name = key;
  // Handed out as const because everyone loading this path shares the one object; changing it
  // takes a copy.
  std::shared_ptr<const Material> material = *parsed;
  lib.cache.emplace(key, material);
  return material;
}

namespace {

Result<std::shared_ptr<Material>> ParseMaterial(std::string_view text, const std::string& file) {
  JsonTextError syntax;
  auto document = ParseJsonText(text, syntax);
  if (!document) return Error{file, syntax.pointer, "not valid JSON: " + syntax.reason};
  const nlohmann::json& j = *document;
  if (!j.is_object()) return Error{file, "", "a material is a JSON object"};
  std::string shaderName = "Standard";
  if (j.contains("shader")) {
    if (!j["shader"].is_string()) return Error{file, "/shader", "the shader is a name"};
    shaderName = j["shader"].get<std::string>();
    // Checked here because the Material constructor would only log the bad name and carry on with
    // the default shader.
    if (!Shader::Find(shaderName)) return Error{file, "/shader", "no shader named \"" + shaderName + "\""};
  }
  auto material = std::make_shared<Material>(shaderName);
  if (j.contains("renderQueue")) {
    const auto& queue = j["renderQueue"];
    if (!queue.is_number_integer()) return Error{file, "/renderQueue", "the render queue is a whole number"};
    // Large positive numbers are compared as unsigned: 18446744073709551615 read as a signed
    // 64-bit value would turn into -1 and pass.
    if (queue.is_number_unsigned() ? queue.get<std::uint64_t>() > 5000u : queue.get<std::int64_t>() < -1)
      return Error{file, "/renderQueue", fmt::format("the render queue {} is outside -1..5000", queue.dump())};
    material->SetRenderQueue(queue.get<int>());
  }
  if (j.contains("properties")) {
    const auto& props = j["properties"];
    if (!props.is_object()) return Error{file, "/properties", "properties are an object of names"};
    for (auto it = props.begin(); it != props.end(); ++it) {
      const std::string pointer = "/properties/" + it.key();
      const auto& v = it.value();
      // Strings are tried as colours first, so "#FF8000" becomes (1, 0.502, 0, 1), while text that
      // is no valid colour goes on to be read as a texture path.
      Color c;
      if (v.is_number()) {
        if (!IsFloat(v)) return Error{file, pointer, fmt::format("{} is out of range for a float", v.dump())};
        material->SetFloat(it.key(), v.get<float>());
      } else if (ParseColor(v, c)) {
        material->SetColor(it.key(), c);
      } else if (v.is_string()) {
        if (Status inside = CheckResourcePath(v.get_ref<const std::string&>()); !inside)
          return Error{file, pointer, inside.error().reason};
        auto texture = TextureLibrary::Load(v.get<std::string>());
        if (!texture) return Error{file, pointer, "no texture \"" + v.get<std::string>() + "\""};
        material->SetTexture(it.key(), std::move(texture));
      } else {
        return Error{file, pointer, "a property is a number, a colour or a texture path"};
      }
    }
  }
  return material;
}

}  // namespace

// Turns anything thrown while reading into an Error, so callers have one way to fail; the position
// inside the document is lost in that case.
Result<std::shared_ptr<Material>> MaterialLibrary::Parse(std::string_view text, const std::string& file) {
  try {
    return ParseMaterial(text, file);
  } catch (const std::exception& e) {
    return Error{file, "", std::string("cannot read the file: ") + e.what()};
  }
}

// Materials still held elsewhere live on, and the root stays as it was set.
void MaterialLibrary::Clear() {
  Lib().registered.clear();
  Lib().cache.clear();
}

}  // namespace platform
