// JSON text of a data file to a document, with errors that say where.
//
// Models: the one parse every reader of outside data goes through
// (templates, scene files, mesh and sound recipes, settings, materials).
// Comments (// and /* */) are allowed. Any failure of the JSON library
// becomes a JsonTextError: bad syntax at the document ("") with the line and
// column in the reason; a number too large for a double ("1e400") or nesting
// deeper than kMaxJsonDepth at the JSON pointer of the value being read.
// Header-only so that libraries below the resource store (audio) can use it.
// Use: JsonTextError e; auto doc = ParseJsonText(text, e);
//      if (!doc) report(file, e.pointer, e.reason);
// Does not: throw, or know which file it reads (callers name it).
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Deepest nesting of objects and lists a data file may use.
inline constexpr int kMaxJsonDepth = 64;

struct JsonTextError {
  std::string pointer;  ///< "" for the document
  std::string reason;   ///< the library's message, without its prefix
};

namespace json_text_detail {

// Follows the parser's position as a JSON pointer.
class PointerTracker {
 public:
  void OnEvent(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start: frames_.push_back({false, 0, {}, false}); break;
      case E::array_start: frames_.push_back({true, 0, {}, false}); break;
      case E::key:
        if (!frames_.empty() && parsed.is_string()) {
          frames_.back().key = parsed.get<std::string>();
          frames_.back().open = true;
        }
        break;
      case E::object_end:
      case E::array_end:
        if (!frames_.empty()) frames_.pop_back();
        Completed();
        break;
      case E::value: Completed(); break;
    }
  }

  std::string Pointer() const {
    std::string out;
    for (const Frame& f : frames_) {
      if (f.array) {
        out += "/" + std::to_string(f.index);
        continue;
      }
      if (!f.open) break;
      out += '/';
      for (char c : f.key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
      }
    }
    return out;
  }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
    bool open;  ///< a key was read and its value is not finished
  };
  void Completed() {
    if (frames_.empty()) return;
    if (frames_.back().array) ++frames_.back().index;
    else frames_.back().open = false;
  }
  std::vector<Frame> frames_;
};

struct TooDeep {};

inline std::string WithoutPrefix(std::string what) {
  if (auto end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
    what = what.substr(end + 2);
  return what;
}

}  // namespace json_text_detail

/// Parses `text`; on failure returns nullopt and fills `error`.
inline std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error) {
  json_text_detail::PointerTracker tracker;
  auto callback = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (depth > kMaxJsonDepth) throw json_text_detail::TooDeep{};
    tracker.OnEvent(event, parsed);
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/true);
  } catch (const json_text_detail::TooDeep&) {
    error = {tracker.Pointer(), "objects and lists are nested more than " + std::to_string(kMaxJsonDepth) + " deep"};
  } catch (const nlohmann::json::parse_error& e) {
    // Bad syntax belongs to the text, not to a value: the reason gives the
    // line and column.
    error = {"", json_text_detail::WithoutPrefix(e.what())};
  } catch (const std::exception& e) {
    error = {tracker.Pointer(), json_text_detail::WithoutPrefix(e.what())};
  }
  return std::nullopt;
}

}  // namespace platform
