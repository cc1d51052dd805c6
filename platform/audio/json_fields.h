// Internal: reads fields of the sound data files, collecting errors that
// name the file, the JSON pointer and the reason.
#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/json_text.h"

namespace platform {

class JsonFields {
 public:
  using json = nlohmann::json;

  JsonFields(std::string_view file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

  void Error(std::string_view pointer, std::string_view reason) {
    errors_.push_back(fmt::format("{}: {}: {}", file_, pointer.empty() ? "/" : pointer, reason));
  }
  std::size_t ErrorCount() const { return errors_.size(); }

  /// Parses a whole file's text (comments allowed); null with an error when
  /// it is not JSON.
  json Parse(std::string_view text) {
    JsonTextError syntax;
    auto document = ParseJsonText(text, syntax);
    if (document) return std::move(*document);
    Error(syntax.pointer, fmt::format("not valid JSON: {}", syntax.reason));
    return nullptr;
  }

  /// True when `value` is an object whose keys are all in `allowed`.
  bool Object(const json& value, const std::string& pointer,
              std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) {
      Error(pointer, fmt::format("expected an object, got {}", value.type_name()));
      return false;
    }
    bool ok = true;
    for (const auto& [key, unused] : value.items()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || a == key;
      if (!known) {
        Error(pointer + "/" + key, "unknown field");
        ok = false;
      }
    }
    return ok;
  }

  /// A number in [min, max]; `fallback` when absent (an error when required).
  float Number(const json& object, const std::string& pointer, const char* key, float fallback,
               float min, float max, bool required = false) {
    auto it = object.find(key);
    const std::string at = pointer + "/" + key;
    if (it == object.end()) {
      if (required) Error(at, "missing (required)");
      return fallback;
    }
    if (!it->is_number()) {
      Error(at, fmt::format("expected a number, got {}", it->type_name()));
      return fallback;
    }
    const double v = it->get<double>();
    if (!(v >= min && v <= max)) {
      Error(at, fmt::format("{} is outside {} .. {}", it->dump(), min, max));
      return fallback;
    }
    return static_cast<float>(v);
  }

  bool Bool(const json& object, const std::string& pointer, const char* key, bool fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) {
      Error(pointer + "/" + key, fmt::format("expected true or false, got {}", it->type_name()));
      return fallback;
    }
    return it->get<bool>();
  }

  /// A string; `fallback` when absent (an error when required).
  std::string Text(const json& object, const std::string& pointer, const char* key,
                   std::string fallback = {}, bool required = false) {
    auto it = object.find(key);
    if (it == object.end()) {
      if (required) Error(pointer + "/" + key, "missing (required)");
      return fallback;
    }
    if (!it->is_string()) {
      Error(pointer + "/" + key, fmt::format("expected a string, got {}", it->type_name()));
      return fallback;
    }
    return it->get<std::string>();
  }

  /// The index of the string's value in `names`; `fallback` when absent.
  int Choice(const json& object, const std::string& pointer, const char* key,
             std::initializer_list<std::string_view> names, int fallback, bool required = false) {
    if (object.find(key) == object.end() && !required) return fallback;
    const std::string text = Text(object, pointer, key, {}, required);
    int index = 0;
    for (std::string_view name : names) {
      if (name == text) return index;
      ++index;
    }
    if (object.contains(key) && object[key].is_string())
      Error(pointer + "/" + key, fmt::format("\"{}\" is not one of: {}", text, fmt::join(names, ", ")));
    return fallback;
  }

 private:
  std::string file_;
  std::vector<std::string>& errors_;
};

}  // namespace platform
