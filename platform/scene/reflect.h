// Stored-field reflection: a component (or any record) declares its stored
// fields once, and templates, clones and data files all read them from there.
//
// Use, inside a component:
//   void Reflect(FieldVisitor& v) override {
//     Field(v, "speed", speed);        // numbers, bools, strings, vectors, Quat
//     Field(v, "mode", mode);          // enum with KNIFELINE_ENUM_NAMES
//     Field(v, "target", target);      // Ref<T> to an object/component of the template
//     Field(v, "points", points);      // std::vector<any of these>
//     Field(v, "spawn", enemyTemplate);// AssetRef<Template>, AssetRef<Material>, ...
//     ColorField(v, "tint", tint);     // Color is the same type as Vec4: say so
//   }
// A nested record is any struct with a `void Reflect(FieldVisitor&)` member.
// Enum names, once, at namespace scope in the enum's own namespace:
//   KNIFELINE_ENUM_NAMES(Fighter::WeaponMode, "Knife", "Dynaite", "Shuriken")
// (names in value order from 0; for other values write KnifelineEnumNames by
// hand, returning an EnumInfo over your own EnumEntry table).
//
// Rules for Reflect: visit the same fields in the same order every time, and
// bind members, not locals: a clone copies member to member after Reflect has
// returned. (Transform is the one exception; it is cloned through its setters.)
// Field names "type" and "enabled" are taken by the template format. A
// Ref<T> field needs T complete where Reflect is defined (it is checked with
// dynamic_cast), so define Reflect in the .cpp when T is only declared.
//
// Does not: read or write any file format (platform/assets does, on top of the
// FieldVisitor interface), load assets (AssetRef only holds what a loader gave
// it), or reflect methods or properties with setters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace platform {

class FieldVisitor;

/// One name of an enum and the value it stands for.
struct EnumEntry {
  std::int64_t value = 0;
  std::string_view name;
};
/// What KnifelineEnumNames(const T*) returns for an enum T.
struct EnumInfo {
  std::string_view typeName;
  std::span<const EnumEntry> entries;
};

enum class FieldKind : std::uint8_t {
  Bool, Int, UInt, Float, Double, String, Enum,
  Vec2, Vec3, Vec4, Quat, Color, LayerMask, Curve,
  List, Record, ObjectRef, AssetRef,
};

/// Untyped base of AssetRef<T>: the resource path and the loaded asset.
class AssetRefBase {
 public:
  const std::string& path() const { return path_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<const void>& untyped() const { return asset_; }
  void SetUntyped(std::string path, std::shared_ptr<const void> asset) {
    path_ = std::move(path);
    asset_ = std::move(asset);
  }
  friend bool operator==(const AssetRefBase& a, const AssetRefBase& b) {
    return a.asset_ == b.asset_ && a.path_ == b.path_;
  }

 private:
  std::string path_;
  std::shared_ptr<const void> asset_;
};

/// A reference to a loaded asset (template, material, mesh, sprite, clip...)
/// by resource path. Holding one keeps the asset loaded.
template <typename T>
class AssetRef : public AssetRefBase {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<const T> asset) { SetUntyped(std::move(path), std::move(asset)); }

  const T* get() const { return static_cast<const T*>(untyped().get()); }
  const T* operator->() const { return get(); }
  const T& operator*() const { return *get(); }
  std::shared_ptr<const T> shared() const { return std::static_pointer_cast<const T>(untyped()); }
};

/// Identifies an asset type T (the key loaders are registered under).
template <typename T>
inline constexpr char kAssetKind = 0;
template <typename T>
constexpr const void* AssetKindOf() { return &kAssetKind<T>; }

/// Describes one C++ type of stored field; built at compile time per type.
/// Kinds with a fixed C++ type (Bool, Float, Double, String, Vec*, Quat,
/// Color, LayerMask, Curve) are read through that type directly; the others
/// go through the functions here.
struct FieldType {
  FieldKind kind = FieldKind::Bool;
  const char* typeName = "";
  /// Copy-assigns a value of this type.
  void (*assign)(void* dst, const void* src) = nullptr;
  // Int and Enum (as int64), UInt (as uint64), with the type's range.
  std::int64_t (*getInt)(const void*) = nullptr;
  void (*setInt)(void*, std::int64_t) = nullptr;
  std::uint64_t (*getUInt)(const void*) = nullptr;
  void (*setUInt)(void*, std::uint64_t) = nullptr;
  std::int64_t minInt = 0;
  std::uint64_t maxUInt = 0;
  EnumInfo (*enumInfo)() = nullptr;
  // List (std::vector of `element`).
  const FieldType* element = nullptr;
  std::size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, std::size_t) = nullptr;
  void* (*listAt)(void*, std::size_t) = nullptr;
  // Record.
  void (*reflect)(void*, FieldVisitor&) = nullptr;
  // ObjectRef: the handle, and which targets the Ref's type accepts.
  ObjectId (*getRef)(const void*) = nullptr;
  void (*setRef)(void*, ObjectId) = nullptr;
  bool (*refAccepts)(Object*) = nullptr;
  bool refToObject = false;     ///< a SceneObject fits
  bool refToTransform = false;  ///< a Transform fits
  // AssetRef: the asset type key (AssetKindOf<T>()) and the untyped base.
  const void* assetKind = nullptr;
  AssetRefBase* (*assetBase)(void*) = nullptr;
};

/// Receives each stored field of a component or record in turn.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(std::string_view name, const FieldType& type, void* value) = 0;
};

namespace detail {

template <typename T> struct IsVector : std::false_type {};
template <typename E, typename A> struct IsVector<std::vector<E, A>> : std::true_type { using Element = E; };
template <typename T> struct IsRef : std::false_type {};
template <typename U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <typename T> struct IsAssetRef : std::false_type {};
template <typename U> struct IsAssetRef<AssetRef<U>> : std::true_type { using Asset = U; };

template <typename T>
concept HasEnumNames = std::is_enum_v<T> && requires { KnifelineEnumNames(static_cast<const T*>(nullptr)); };
template <typename T>
concept IsRecord = std::is_class_v<T> && requires(T& t, FieldVisitor& v) { t.Reflect(v); };

template <typename T>
void Assign(void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); }

template <typename V>
constexpr FieldType ListOf(const FieldType* element) {
  FieldType t{};
  t.kind = FieldKind::List;
  t.typeName = "list";
  t.assign = &Assign<V>;
  t.element = element;
  t.listSize = [](const void* p) { return static_cast<const V*>(p)->size(); };
  t.listResize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
  t.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
  return t;
}

template <typename T>
constexpr FieldType Simple(FieldKind kind, const char* name) {
  FieldType t{};
  t.kind = kind;
  t.typeName = name;
  t.assign = &Assign<T>;
  return t;
}

template <typename T>
constexpr FieldType MakeFieldType();

}  // namespace detail

/// The field description of C++ type T.
template <typename T>
inline constexpr FieldType kFieldType = detail::MakeFieldType<T>();

/// Colours share Vec4's C++ type, so they are declared with ColorField.
inline constexpr FieldType kColorFieldType = detail::Simple<Color>(FieldKind::Color, "colour");
inline constexpr FieldType kColorListFieldType = detail::ListOf<std::vector<Color>>(&kColorFieldType);

namespace detail {

template <typename T>
constexpr FieldType MakeFieldType() {
  if constexpr (std::is_same_v<T, bool>) {
    return Simple<T>(FieldKind::Bool, "bool");
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(HasEnumNames<T>, "declare the enum's names with KNIFELINE_ENUM_NAMES in its namespace");
    FieldType t = Simple<T>(FieldKind::Enum, "enum");
    t.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
    t.setInt = [](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
    t.enumInfo = [] { return KnifelineEnumNames(static_cast<const T*>(nullptr)); };
    return t;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    static_assert(sizeof(T) <= sizeof(std::int64_t));
    FieldType t = Simple<T>(FieldKind::Int, "integer");
    t.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
    t.setInt = [](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
    t.minInt = std::numeric_limits<T>::min();
    t.maxUInt = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    return t;
  } else if constexpr (std::is_integral_v<T>) {
    FieldType t = Simple<T>(FieldKind::UInt, "unsigned integer");
    t.getUInt = [](const void* p) { return static_cast<std::uint64_t>(*static_cast<const T*>(p)); };
    t.setUInt = [](void* p, std::uint64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
    t.maxUInt = std::numeric_limits<T>::max();
    return t;
  } else if constexpr (std::is_same_v<T, float>) {
    return Simple<T>(FieldKind::Float, "number");
  } else if constexpr (std::is_same_v<T, double>) {
    return Simple<T>(FieldKind::Double, "number");
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Simple<T>(FieldKind::String, "string");
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return Simple<T>(FieldKind::Vec2, "Vec2");
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return Simple<T>(FieldKind::Vec3, "Vec3");
  } else if constexpr (std::is_same_v<T, Vec4>) {
    return Simple<T>(FieldKind::Vec4, "Vec4");
  } else if constexpr (std::is_same_v<T, Quat>) {
    return Simple<T>(FieldKind::Quat, "rotation");
  } else if constexpr (std::is_same_v<T, LayerMask>) {
    return Simple<T>(FieldKind::LayerMask, "layer mask");
  } else if constexpr (std::is_same_v<T, AnimationCurve>) {
    return Simple<T>(FieldKind::Curve, "curve");
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    FieldType t = Simple<T>(FieldKind::ObjectRef, "reference");
    t.getRef = [](const void* p) { return static_cast<const T*>(p)->Id(); };
    t.setRef = [](void* p, ObjectId id) { *static_cast<T*>(p) = T::FromId(id); };
    t.refAccepts = [](Object* o) { return dynamic_cast<U*>(o) != nullptr; };
    t.refToObject = std::is_convertible_v<SceneObject*, U*>;
    t.refToTransform = std::is_convertible_v<Transform*, U*>;
    return t;
  } else if constexpr (IsAssetRef<T>::value) {
    FieldType t = Simple<T>(FieldKind::AssetRef, "asset");
    t.assetKind = AssetKindOf<typename IsAssetRef<T>::Asset>();
    t.assetBase = [](void* p) -> AssetRefBase* { return static_cast<T*>(p); };
    return t;
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no element references; use std::vector<char>");
    return ListOf<T>(&kFieldType<E>);
  } else if constexpr (IsRecord<T>) {
    FieldType t = Simple<T>(FieldKind::Record, "record");
    t.reflect = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Reflect(v); };
    return t;
  } else {
    static_assert(sizeof(T) == 0, "no field kind for this type: give it a Reflect member or enum names");
    return {};
  }
}

template <std::size_t N>
constexpr std::array<EnumEntry, N> SequentialEnum(const std::string_view (&names)[N]) {
  std::array<EnumEntry, N> entries{};
  for (std::size_t i = 0; i < N; ++i) entries[i] = {static_cast<std::int64_t>(i), names[i]};
  return entries;
}

}  // namespace detail

/// A transform's stored fields, as Transform::Reflect declares them; the
/// template loader reads an object's "transform" into one of these.
struct TransformFields {
  Vec3 localPosition{0.0f};
  Quat localRotation = QuatIdentity();
  Vec3 localScale{1.0f};
  void Reflect(FieldVisitor& v);
};

/// Declares a stored field (see the top of this file for the kinds).
template <typename T>
void Field(FieldVisitor& v, std::string_view name, T& value) {
  v.Visit(name, kFieldType<T>, &value);
}
/// A colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
inline void ColorField(FieldVisitor& v, std::string_view name, Color& value) {
  v.Visit(name, kColorFieldType, &value);
}
inline void ColorField(FieldVisitor& v, std::string_view name, std::vector<Color>& value) {
  v.Visit(name, kColorListFieldType, &value);
}

}  // namespace platform

/// Names an enum's values 0, 1, 2... in order. Use at namespace scope, in
/// the namespace that declares the enum (found by argument-dependent lookup).
#define KNIFELINE_ENUM_NAMES(Type, ...)                                                   \
  inline ::platform::EnumInfo KnifelineEnumNames(const Type*) {                            \
    static constexpr std::string_view kNames[] = {__VA_ARGS__};                            \
    static constexpr auto kEntries = ::platform::detail::SequentialEnum(kNames);           \
    return {#Type, kEntries};                                                              \
  }
