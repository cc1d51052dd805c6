// Preference store: the player's progress and settings across restarts.
//
// Models: a map from string keys to one int, float or string each, kept in
// memory and backed by one SQLite file, DATA_DIR/prefs.sqlite. Reads name a
// default returned when the key is absent or holds another type. Writes
// replace the value in memory only; Flush() writes every key changed since
// the last flush in one transaction, and a flush that returned true survives
// the process being killed (rollback journal, synchronous=EXTRA). Booleans
// are stored as int 1/0 by the caller.
//
// Use:
//   Prefs::Open(DefaultDataDir());           // once at start-up (or --data-dir)
//   int coins = Prefs::GetInt("moneys", 50);
//   Prefs::SetInt("moneys", coins + 10);
//   Prefs::Flush();                          // at save points: win, loss, pause, quit
// Tests make their own PrefStore instead of touching the process-wide one.
//
// A file that is not a database, is corrupted or has a foreign layout is
// renamed to "prefs.sqlite.damaged-<UTC time>" (kept, never deleted) and a
// fresh file takes its place, holding at once every row that could still be
// read from the damaged one (one bad page costs only the rows on it); the
// error is logged with both names and the number of keys recovered, and play
// goes on from those keys and the defaults. A single stored row with a bad
// value is logged and ignored.
// OpenReadOnly() is for inspection: it reads what it can and reports damage
// without changing any file.
// Without a usable file (folder cannot be created, file in use) the store
// keeps working in memory and Flush() logs and returns false.
//
// Does NOT: delete keys, flush on its own (Close() and the destructor drop
// unflushed writes), lock (main thread only), or share one file between two
// open stores safely.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace platform {

/// $XDG_DATA_HOME/knifeline when that variable holds an absolute path,
/// otherwise ~/.local/share/knifeline. Does not create the folder (Open does).
std::filesystem::path DefaultDataDir();

class PrefStore {
 public:
  /// Name of the store's file inside the data folder.
  static constexpr const char* kFileName = "prefs.sqlite";

  PrefStore();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// Closes any open file (dropping unflushed writes), creates `dataDir` if
  /// missing and loads its store file. Returns true when a file backs the
  /// store; false means memory only (the reason is logged). A damaged file is
  /// moved aside and a fresh one used, which counts as success.
  bool Open(const std::filesystem::path& dataDir);
  /// Reads the store file of `dataDir` without changing anything: the file is
  /// opened read-only and never created, moved or repaired; the folder is not
  /// created. Every row that can be read is loaded, and the store then works
  /// in memory only (Flush() fails). Returns what is wrong with the file, or
  /// nullopt when it is sound or absent.
  std::optional<std::string> OpenReadOnly(const std::filesystem::path& dataDir);
  /// Closes the file and empties the store. Unflushed writes are dropped.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  /// The backing file, empty when memory only.
  const std::filesystem::path& FilePath() const { return path_; }

  /// The stored value, or `defaultValue` when absent or of another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// True when the key holds a value of any type.
  bool HasKey(std::string_view key) const;

  /// Replace the value (and its type) in memory; storage follows at Flush().
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// Writes every key changed since the last flush in one transaction.
  /// True when there was nothing to write or the transaction committed; on
  /// failure the error is logged and the changes stay pending for the next try.
  bool Flush();

  /// Every key in memory (stored or pending), sorted by key:
  /// {"moneys": {"type": "int", "value": 50}, ...}. Types are "int", "float"
  /// and "string". Strings come from the file as they are; dump with
  /// nlohmann::json::error_handler_t::replace if they might not be UTF-8.
  nlohmann::json DumpJson() const;

 private:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    Value value;
    bool dirty = false;  // changed since the last successful flush
  };

  void Set(std::string_view key, Value value);
  template <typename T>
  const T* Find(std::string_view key) const;
  bool OpenFile();

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  std::map<std::string, Entry, std::less<>> entries_;
};

/// The process-wide store the game reads and writes. Before Open() it works
/// in memory only.
class Prefs {
 public:
  static bool Open(const std::filesystem::path& dataDir) { return Store().Open(dataDir); }
  static void Close() { Store().Close(); }

  static int GetInt(std::string_view key, int defaultValue = 0) {
    return Store().GetInt(key, defaultValue);
  }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }

  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
  }

  static bool Flush() { return Store().Flush(); }
  static nlohmann::json DumpJson() { return Store().DumpJson(); }

  static PrefStore& Store();
};

}  // namespace platform
