// Result<T>: a value, or the error that stopped a load.
//
// Models: the outcome of a fallible asset call. An Error names the file, the
// JSON pointer inside it ("" for the whole document) and the reason;
// Message() puts them in one line, as logged.
// Use: auto r = Resources::Load<Template>("Stages/Stage_1");
//      if (!r) { show(r.error().Message()); return; }  use(*r);
// Does not: throw, or log (the calls that return it log their own failures).
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
  std::string file;     ///< the file being read (full path), may be empty
  std::string pointer;  ///< JSON pointer of the bad value, "" for the document
  std::string reason;

  /// "<file>: at <pointer>: <reason>" (parts left out when empty).
  std::string Message() const {
    std::string m = file;
    if (!pointer.empty()) m += (m.empty() ? "at " : ": at ") + pointer;
    if (!m.empty()) m += ": ";
    return m + reason;
  }
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() { assert(ok()); return std::get<0>(state_); }
  const T& value() const { assert(ok()); return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { assert(!ok()); return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

/// A Result with no value: success, or an Error.
struct Ok {};
using Status = Result<Ok>;

}  // namespace platform
