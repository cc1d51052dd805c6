#include "platform/prefs/prefs.h"

#include "platform/log/log.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Layout version kept in PRAGMA user_version; a file with another is foreign.
constexpr int kSchemaVersion = 1;

// STRICT with an ANY value column keeps each value's storage class exactly as
// bound (INTEGER, REAL, TEXT), so a float written as REAL reads back bit-exact.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value ANY) STRICT";

constexpr const char* kTypeNames[] = {"int", "float", "string"};

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

/// What went wrong while opening or writing, with SQLite's code so the caller
/// can tell a damaged file from one that is merely busy.
struct Failure {
  int code = SQLITE_ERROR;
  std::string reason;
};

Failure LastFailure(sqlite3* db, int code) { return {code, sqlite3_errmsg(db)}; }

std::optional<Failure> Exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return LastFailure(db, rc);
  return std::nullopt;
}

std::optional<Failure> Prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  out.reset(raw);
  if (rc != SQLITE_OK) return LastFailure(db, rc);
  return std::nullopt;
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

/// Runs a query whose rows are one column of text each and collects them.
std::optional<Failure> QueryStrings(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  Statement statement;
  if (auto failure = Prepare(db, sql, statement)) return failure;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    out.push_back(ColumnString(statement.get(), 0));
  }
  if (rc != SQLITE_DONE) return LastFailure(db, rc);
  return std::nullopt;
}

/// A file that fails to open for these reasons is fine but unavailable right
/// now; anything else means it cannot be used and is moved aside.
bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

/// Renames `file` (and any journal SQLite keeps beside it) to a free
/// "<file>.damaged-<UTC time>[-n]" name. Returns the new name, empty on failure.
fs::path MoveAside(const fs::path& file, std::string& error) {
  std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-journal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // Companions keep their suffix so the moved file still opens with its journal.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
  }
  return target;
}

/// The values of a store file by key, as read from its rows.
using Rows = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

/// Checks that `db` is sound and laid out as our store. `empty` is set when
/// it holds nothing at all yet (a new file), which is not a failure.
std::optional<Failure> CheckFile(sqlite3* db, bool& empty) {
  std::vector<std::string> check;
  auto failure = QueryStrings(db, "PRAGMA quick_check", check);
  if (!failure && (check.size() != 1 || check[0] != "ok")) {
    failure = Failure{SQLITE_CORRUPT, check.empty() ? "integrity check failed" : check[0]};
  }
  std::vector<std::string> version, tables, columns;
  if (!failure) failure = QueryStrings(db, "PRAGMA user_version", version);
  if (!failure) failure = QueryStrings(db, "SELECT name FROM sqlite_schema", tables);
  if (!failure) {
    failure = QueryStrings(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns);
  }
  empty = !failure && tables.empty() && version == std::vector<std::string>{"0"};
  if (!failure && !empty &&
      (version != std::vector<std::string>{std::to_string(kSchemaVersion)} ||
       columns != std::vector<std::string>{"key", "type", "value"})) {
    failure = Failure{SQLITE_FORMAT, "not a preference store of this game"};
  }
  return failure;
}

/// Reads rows in one direction of the table until the end or the first
/// page that cannot be read. A row whose value does not fit its type is
/// logged and skipped (it stays in the file).
std::optional<Failure> Scan(sqlite3* db, const std::string& file, const char* sql, Rows& out) {
  Statement statement;
  if (auto failure = Prepare(db, sql, statement)) return failure;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = statement.get();
    std::string key = ColumnString(row, 0);
    std::string type = ColumnString(row, 1);
    int storage = sqlite3_column_type(row, 2);
    std::optional<Rows::mapped_type> value;
    if (type == "int" && storage == SQLITE_INTEGER) {
      sqlite3_int64 number = sqlite3_column_int64(row, 2);
      if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        value = static_cast<int>(number);
      }
    } else if (type == "float" && storage == SQLITE_FLOAT) {
      double number = sqlite3_column_double(row, 2);
      if (std::isinf(number) || std::fabs(number) <= std::numeric_limits<float>::max()) {
        value = static_cast<float>(number);
      }
    } else if (type == "float" && storage == SQLITE_NULL) {
      value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
    } else if (type == "string" && storage == SQLITE_TEXT) {
      value = ColumnString(row, 2);
    }
    if (value) {
      out[std::move(key)] = std::move(*value);
    } else {
      log::Error("Preference store \"{}\": ignoring key \"{}\", its value does not fit type \"{}\"",
                 file, key, type);
    }
  }
  if (rc != SQLITE_DONE) return LastFailure(db, rc);
  return std::nullopt;
}

/// Reads every row it can. When a page cannot be read, the scan goes on from
/// the other end of the table, so one bad page costs only the rows on it;
/// the failure is returned all the same.
std::optional<Failure> ReadRows(sqlite3* db, const std::string& file, Rows& out) {
  auto failure = Scan(db, file, "SELECT key, type, value FROM prefs ORDER BY rowid", out);
  if (failure) Scan(db, file, "SELECT key, type, value FROM prefs ORDER BY rowid DESC", out);
  return failure;
}

/// Opens `file` read-only (nothing in it or beside it is changed) and reads
/// every row it can, whatever is wrong with it. Returns what is wrong.
std::optional<Failure> ReadFileOnly(const fs::path& file, Rows& out) {
  sqlite3* db = nullptr;
  std::optional<Failure> failure;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    failure = LastFailure(db, rc);
  } else {
    bool empty = false;
    failure = CheckFile(db, empty);
    if (!empty) {
      auto unreadable = ReadRows(db, file.string(), out);
      if (!failure) failure = unreadable;
    }
  }
  sqlite3_close_v2(db);
  return failure;
}

}  // namespace

fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "knifeline";
  }
  fs::path home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* user = getpwuid(getuid())) {
    home = user->pw_dir;
  } else {
    home = ".";
  }
  return home / ".local" / "share" / "knifeline";
}

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() { Close(); }

void PrefStore::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
  entries_.clear();
}

bool PrefStore::Open(const fs::path& dataDir) {
  Close();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    log::Error("Cannot create the data folder \"{}\" ({}); preferences are kept in memory only",
               dataDir.string(), ec.message());
    return false;
  }
  path_ = dataDir / kFileName;
  if (OpenFile()) {
    log::Info("Preferences: {} keys loaded from \"{}\"", entries_.size(), path_.string());
    return true;
  }
  path_.clear();
  return false;
}

// Opens path_, checks it is one of our stores and loads it. A damaged file is
// moved aside once; every row still readable in it is salvaged into the fresh
// store that replaces it. Leaves db_ null on failure.
bool PrefStore::OpenFile() {
  const std::string file = path_.string();
  Rows salvaged;
  std::optional<std::string> damage;  // why the previous file was moved aside
  fs::path aside;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    std::optional<Failure> failure;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) failure = LastFailure(db, rc);

    // Rollback journal at rest leaves a single file; EXTRA also syncs the
    // folder after the journal is removed, so a commit survives power loss
    // and not only a killed process.
    if (!failure) failure = Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA");

    bool empty = false;
    if (!failure) failure = CheckFile(db, empty);
    if (!failure && empty) {
      // A new (or empty) file: give it our layout.
      std::string create = fmt::format("BEGIN; {}; PRAGMA user_version={}; COMMIT", kCreateTable,
                                       kSchemaVersion);
      failure = Exec(db, create.c_str());
    }
    Rows loaded;
    if (!failure) {
      if (auto unreadable = ReadRows(db, file, loaded)) {
        failure = Failure{SQLITE_CORRUPT, "stored rows cannot be read: " + unreadable->reason};
      }
    }

    if (!failure) {
      db_ = db;
      for (auto& [key, value] : loaded) entries_[key] = Entry{std::move(value), false};
      if (damage) {
        // Salvaged rows go into the fresh file at once, not at the next save.
        for (auto& [key, value] : salvaged) entries_[key] = Entry{std::move(value), true};
        Flush();
        log::Error("The preference store \"{}\" is damaged ({}); kept it as \"{}\" and recovered "
                   "{} keys from it into a fresh store",
                   file, *damage, aside.string(), salvaged.size());
      }
      return true;
    }
    sqlite3_close_v2(db);

    std::error_code ec;
    if (attempt > 0 || IsTransient(failure->code) || !fs::exists(path_, ec)) {
      log::Error("Cannot use the preference store \"{}\" ({}); preferences are kept in memory only",
                 file, failure->reason);
      return false;
    }
    std::string moveError;
    aside = MoveAside(path_, moveError);
    if (aside.empty()) {
      log::Error("The preference store \"{}\" is damaged ({}) and cannot be moved aside ({}); "
                 "preferences are kept in memory only",
                 file, failure->reason, moveError);
      return false;
    }
    damage = failure->reason;
    ReadFileOnly(aside, salvaged);
  }
  return false;
}

std::optional<std::string> PrefStore::OpenReadOnly(const fs::path& dataDir) {
  Close();
  const fs::path file = dataDir / kFileName;
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;  // nothing stored yet
  Rows rows;
  auto failure = ReadFileOnly(file, rows);
  for (auto& [key, value] : rows) entries_[key] = Entry{std::move(value), false};
  if (failure) return failure->reason;
  return std::nullopt;
}

template <typename T>
const T* PrefStore::Find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

bool PrefStore::HasKey(std::string_view key) const { return entries_.contains(key); }

void PrefStore::Set(std::string_view key, Value value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  it->second = Entry{std::move(value), true};
}

void PrefStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool PrefStore::Flush() {
  bool pending = false;
  for (const auto& [key, entry] : entries_) pending = pending || entry.dirty;
  if (!pending) return true;
  if (!db_) {
    log::Error("Preferences not saved: no preference store file is open");
    return false;
  }

  Statement upsert;
  auto failure = Exec(db_, "BEGIN IMMEDIATE");
  if (!failure) {
    failure = Prepare(db_,
                      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                      upsert);
  }
  for (auto it = entries_.begin(); !failure && it != entries_.end(); ++it) {
    const auto& [key, entry] = *it;
    if (!entry.dirty) continue;
    sqlite3_stmt* s = upsert.get();
    sqlite3_reset(s);
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(s, 2, kTypeNames[entry.value.index()], -1, SQLITE_STATIC);
    int rc;
    if (const int* i = std::get_if<int>(&entry.value)) {
      rc = sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
      rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));  // exact: every float is a double
    } else {
      const std::string& text = std::get<std::string>(entry.value);
      rc = sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) failure = LastFailure(db_, rc);
  }
  upsert.reset();
  if (!failure) failure = Exec(db_, "COMMIT");
  if (failure) {
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    log::Error("Preferences not saved to \"{}\" ({}); will retry at the next save",
               path_.string(), failure->reason);
    return false;
  }
  for (auto& [key, entry] : entries_) entry.dirty = false;
  return true;
}

nlohmann::json PrefStore::DumpJson() const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, entry] : entries_) {
    nlohmann::json value;
    std::visit([&value](const auto& v) { value = v; }, entry.value);
    out[key] = {{"type", kTypeNames[entry.value.index()]}, {"value", std::move(value)}};
  }
  return out;
}

PrefStore& Prefs::Store() {
  static PrefStore store;
  return store;
}

}  // namespace platform
