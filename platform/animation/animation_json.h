// Small checks shared by the clip and controller readers (internal to
// platform/animation): each stops the FieldReader with an error at the JSON
// pointer of the offending value.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "platform/assets/field_json.h"

namespace platform::animation_json {

/// `json` must be an object.
inline void RequireObject(const FieldReader& reader, const nlohmann::json& json, const std::string& pointer,
                          std::string_view what) {
  if (!json.is_object()) reader.Fail(pointer, fmt::format("expected {} as an object, got {}", what, FieldReader::Describe(json)));
}

/// `json` must be an object whose keys are all in `allowed`.
inline void CheckObject(const FieldReader& reader, const nlohmann::json& json, const std::string& pointer,
                        std::initializer_list<std::string_view> allowed, std::string_view what) {
  RequireObject(reader, json, pointer, what);
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == key;
    if (!known)
      reader.Fail(FieldReader::Child(pointer, key),
                  fmt::format("unknown key \"{}\" in {} (expected {})", key, what, fmt::join(allowed, ", ")));
  }
}

/// A string of at least one character.
inline std::string ReadName(const FieldReader& reader, const nlohmann::json& json, const std::string& pointer,
                            std::string_view what) {
  if (!json.is_string() || json.get_ref<const std::string&>().empty())
    reader.Fail(pointer, fmt::format("expected {} as a non-empty string, got {}", what, FieldReader::Describe(json)));
  return json.get<std::string>();
}

/// A finite number of at least `min`.
inline float ReadNumber(const FieldReader& reader, const nlohmann::json& json, const std::string& pointer,
                        std::string_view what, float min) {
  if (!json.is_number()) reader.Fail(pointer, fmt::format("expected {} as a number, got {}", what, FieldReader::Describe(json)));
  const float value = reader.ReadFloat(json, pointer);
  if (!std::isfinite(value) || value < min) reader.Fail(pointer, fmt::format("{} must be a finite number of at least {}", what, min));
  return value;
}

/// A JSON list (possibly empty).
inline const nlohmann::json& RequireList(const FieldReader& reader, const nlohmann::json& json,
                                         const std::string& pointer, std::string_view what) {
  if (!json.is_array()) reader.Fail(pointer, fmt::format("expected {} as a list, got {}", what, FieldReader::Describe(json)));
  return json;
}

}  // namespace platform::animation_json
