// Reading and writing reflected fields as JSON, with errors that name the
// file, the JSON pointer and the reason.
//
// Use (a tuning file of plain records):
//   FieldReader reader{"/path/tuning.json"};
//   Status s = reader.ReadRecord(json, tuning);   // T has Reflect(FieldVisitor&)
//   nlohmann::json out = FieldWriter{}.WriteRecord(tuning);
// Keys a record does not declare are an error ("unknown field"); fields the
// JSON leaves out keep their value. Formats per kind:
//   numbers, bools, strings as JSON (an infinite float or double as the
//   string "Infinity" or "-Infinity"); enums by name; Vec2/3/4 [x, y(, z, w)];
//   Quat [x, y, z] Euler degrees or [x, y, z, w]; colours "#RRGGBB(AA)" or
//   [r, g, b(, a)]; layer masks an integer bit field or a list of layer
//   numbers/names; curves a list of keys [time, value(, in, out)] or
//   {"time", "value", "inTangent", "outTangent"}, in time order; lists as
//   arrays; records as objects; references {"ref": "Child/Path",
//   "component": "Type"} or "Child/Path" or null; assets "Resource/Path" or null.
// References and assets need a context: the template loader supplies one;
// the plain FieldReader rejects references and loads assets through
// Resources.
// Does not: keep comments or key order when writing.
#pragma once

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <exception>

#include <string>
#include <string_view>

#include "platform/assets/json_text.h"
#include "platform/assets/result.h"
#include "platform/scene/reflect.h"

namespace platform {

/// Parses the JSON text of a data file (see ParseJsonText); the error names
/// `file`, the JSON pointer reached and the reason.
Result<nlohmann::json> ParseJson(std::string_view text, const std::string& file);

/// Reads JSON values into reflected fields. Subclasses decide what
/// references mean. Errors are reported by throwing FieldReader::Failure
/// internally; the public Read* calls turn them into a Status.
class FieldReader {
 public:
  explicit FieldReader(std::string file) : file_(std::move(file)) {}
  virtual ~FieldReader() = default;

  const std::string& file() const { return file_; }

  template <typename T>
  Status ReadRecord(const nlohmann::json& json, T& record) {
    return Guard([&] { ReadObject(json, kFieldType<T>.reflect, &record, "", {}, "record"); });
  }

  // --- for loaders built on this reader -------------------------------
  struct Failure {
    Error error;
  };
  /// Stops the read with an error at `pointer`.
  [[noreturn]] void Fail(const std::string& pointer, std::string reason) const;
  /// Runs `body`, turning a Failure into a Status. Any other exception (the
  /// JSON library's, a setter's, an allocation's) becomes this file's error
  /// at the value being read when it was thrown.
  template <typename F>
  Status Guard(F&& body) {
    try {
      body();
    } catch (Failure& failure) {
      return std::move(failure.error);
    } catch (const std::exception& e) {
      return Error{file_, reading_, fmt::format("cannot read the value: {}", json_text_detail::WithoutPrefix(e.what()))};
    }
    return Ok{};
  }

  /// Reads the fields of `target` (declared by `reflect`) from a JSON object.
  /// Keys listed in `reserved` belong to the caller and are skipped; `what`
  /// names the target in messages ("Mover", "record").
  void ReadObject(const nlohmann::json& json, void (*reflect)(void*, FieldVisitor&), void* target,
                  const std::string& pointer, std::initializer_list<std::string_view> reserved, std::string_view what);
  /// As ReadObject, for a component.
  void ReadComponent(const nlohmann::json& json, Component& component, const std::string& pointer,
                     std::initializer_list<std::string_view> reserved, std::string_view what);
  /// Reads one value of `type` into `field`.
  void ReadValue(const nlohmann::json& json, const FieldType& type, void* field, const std::string& pointer);
  /// A float field's value: a number in float range, or "Infinity" /
  /// "-Infinity" (how the writer stores an infinite value).
  float ReadFloat(const nlohmann::json& json, const std::string& pointer) const;
  /// As ReadFloat, for a double.
  double ReadDouble(const nlohmann::json& json, const std::string& pointer) const;

  /// A layer number 0–31 or a layer name (see LayerNames).
  int ReadLayer(const nlohmann::json& json, const std::string& pointer) const;

  /// Names the JSON value's type for "expected ..., got ..." messages.
  static std::string Describe(const nlohmann::json& json);
  /// `pointer` + "/" + key with JSON pointer escapes.
  static std::string Child(const std::string& pointer, std::string_view key);
  static std::string Child(const std::string& pointer, std::size_t index);

 protected:
  /// A reference field; `path`/`component` as written. Default: an error.
  virtual void ReadRef(void* field, const FieldType& type, std::string path, std::string component,
                       const std::string& pointer);
  /// An asset field. Default: loads through Resources.
  virtual void ReadAsset(void* field, const FieldType& type, const std::string& path, const std::string& pointer);

 private:
  void ReadValueAt(const nlohmann::json& json, const FieldType& type, void* field, const std::string& pointer);

  std::string file_;
  std::string reading_;  ///< pointer of the innermost value being read
};

/// Writes reflected fields as JSON in the format FieldReader reads.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;

  template <typename T>
  nlohmann::json WriteRecord(T& record) {
    return WriteObject(kFieldType<T>.reflect, &record);
  }
  nlohmann::json WriteObject(void (*reflect)(void*, FieldVisitor&), void* target);
  nlohmann::json WriteComponent(Component& component);
  nlohmann::json WriteValue(const FieldType& type, void* field);

 protected:
  /// A reference field. Default: null.
  virtual nlohmann::json WriteRef(ObjectId id, const FieldType& type);
};

}  // namespace platform
