// Material: a shader by name plus named colour, float and texture values.
//
// Models: the look of a surface. Values not set read the shader's default
// (an unknown name reads 0, black, or no texture). Materials are shared by
// renderers through shared_ptr; a renderer's material() makes its own copy on
// first use (see RenderComponent), so changing it touches only that renderer.
// Every Material has an id of its own (a copy gets a new one): renderers
// drawn with the same material id and mesh are drawn together in one call.
// Use:
//   auto m = std::make_shared<Material>("Standard");
//   m->SetColor("_Color", {1, 0, 0, 1}); m->SetFloat("_Grayscale", 3);
//   auto enemy = MaterialLibrary::Load("Materials/Enemy");   // <root>/Materials/Enemy.mat
// Material files are JSON: {"shader": "Standard", "properties": {"_Color":
// "#FF8040", "_Grayscale": 0, "_MainTex": "Textures/Enemy"}} — numbers are
// floats, "#RRGGBB[AA]" strings or [r, g, b(, a)] lists colours, other
// strings texture resource paths; "renderQueue" optionally overrides the
// shader's draw order (-1: the shader's, up to 5000). Texture paths stay
// inside the resource root.
// Does not: keep vectors or matrices as properties, or animate anything.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/result.h"
#include "platform/math/types.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace platform {

class Material {
 public:
  explicit Material(std::string_view shaderName = "Standard");
  Material(const Material& other);
  Material& operator=(const Material& other);

  std::string name;

  const Shader& shader() const { return *shader_; }
  /// Switches the shader; values are kept. Unknown names log an error and
  /// keep the current shader.
  void SetShader(std::string_view shaderName);

  void SetColor(std::string_view name, const Color& color);
  void SetFloat(std::string_view name, float value);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  Color GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  /// True when the shader declares the property or a value was set for it.
  bool HasProperty(std::string_view name) const;

  // Shorthands for "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  /// The shader's queue unless overridden (values are RenderQueue numbers).
  int renderQueue() const;
  void SetRenderQueue(int queue);

  std::uint64_t id() const { return id_; }
  /// Moves on with every change (backends re-upload values when it moved).
  std::uint32_t version() const { return version_; }
  /// Moves on when any material already made switches shader or queue (what
  /// draw order depends on), so kept draw lists know to sort again.
  static std::uint64_t SortStamp();

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  struct Value {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    Color color{0.0f};
    float value = 0.0f;
    std::shared_ptr<Texture> texture;
  };
  /// The values set so far (not the shader defaults).
  const std::vector<Value>& values() const { return values_; }

 private:
  Value& Slot(std::string_view name, PropertyKind kind);
  static const Shader* FindShader(std::string_view shaderName, const std::string& materialName);
  const Value* FindValue(std::string_view name) const;

  const Shader* shader_;
  std::vector<Value> values_;
  int renderQueue_ = -1;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
};

/// Materials by resource path: ones registered from code first, then files
/// "<root>/<path>.mat", cached.
class MaterialLibrary {
 public:
  /// Default: <source dir>/assets/Resources. Also moves the texture root.
  static void SetRoot(std::string root);
  static void Register(std::string path, std::shared_ptr<const Material> material);
  /// The material at `path`, or nullptr after logging why.
  static std::shared_ptr<const Material> Load(std::string_view path);
  /// Reads a material file's text; `file` names it in errors.
  static Result<std::shared_ptr<Material>> Parse(std::string_view text, const std::string& file);
  /// Forgets registrations and cached files.
  static void Clear();
};

}  // namespace platform
