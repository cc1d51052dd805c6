/*
 * Checks a key-value store that keeps typed values in memory and saves them to an SQLite file when
 * flushed. Most cases follow one path: open a store in a fresh temporary folder, set values,
 * flush, close, then open the folder again and compare what comes back. Others go round the store,
 * writing raw bytes or SQL into its file or killing a process in mid-flush, and then look at what
 * a new open returns, logs and leaves on disk. The fixtures own the folder and the raw file
 * access, so the file has to be flushed before a helper reads or damages it.
 */
#include "platform/prefs/prefs.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, so files set aside as damaged in one test are not counted
// in another.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and dir_ can
    // take the path only after the call. A failure here is fatal and the test body does not run.
    std::string pattern = (fs::temp_directory_path() / "knifeline-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File() const { return dir_ / PrefStore::kFileName; }

  // Finds the files set aside by the marker in their names. Directory order is unspecified, so the
  // result is sorted to be repeatable.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir_)) {
      if (item.path().filename().string().find(".damaged-") != std::string::npos) {
        found.push_back(item.path());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  /// Runs SQL straight on the store's file, bypassing the store.
  void RunSql(const std::string& sql) const {
    // sqlite3_open creates the file when it is missing, which the tests that start from an empty
    // folder rely on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the result is asserted only after
    // closing, so a failing statement leaves no open handle behind.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  /// The first column of the first row of a query run straight on the file.
  long long QueryInt(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // Stays -1 when the open, the prepare or the step fails, or when there is no row. Finalizing a
    // null statement does nothing, so the cleanup below fits every path.
    long long result = -1;
    if (sqlite3_open(File().c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
  }

  fs::path dir_;
};

std::string ReadBytes(const fs::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes, std::streamoff at = 0) {
  // Opening for both reading and writing keeps the existing content, so the bytes replace a
  // stretch in place and whatever lies beyond them stays. That mode fails on a missing file, and
  // the second open then creates it.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PrefStoreTest, FreshStoreCreatesFolderAndReturnsDefaults) {
  // Neither level exists yet, so opening has to create both.
  fs::path nested = dir_ / "a" / "b";
  PrefStore store;
  ASSERT_TRUE(store.Open(nested));
  EXPECT_EQ(store.FilePath(), nested / PrefStore::kFileName);
  EXPECT_TRUE(fs::is_regular_file(nested / PrefStore::kFileName));

  EXPECT_FALSE(store.HasKey("moneys"));
  EXPECT_EQ(store.GetInt("moneys", 50), 50);
  // Without a default argument the readers fall back to 0, 0.0 or an empty string.
  EXPECT_EQ(store.GetInt("Stage"), 0);
  EXPECT_EQ(store.GetFloat("UISkinProgress"), 0.0f);
  EXPECT_EQ(store.GetString("nickname", "Player"), "Player");
  EXPECT_EQ(store.GetString("booster"), "");
  EXPECT_EQ(store.DumpJson(), nlohmann::json::object());
}

// Every reader against every stored type: a value only comes back through the
// reader of its own type, otherwise the reader's default does. Checked in
// memory, after a reopen, and after each key has been rewritten with another type.
TEST_F(PrefStoreTest, ValuesComeBackOnlyThroughTheirOwnType) {
  struct Writer {
    const char* type;
    std::function<void(PrefStore&, const std::string&)> write;
  };
  // The values written here are repeated in expectOnly below; change both together.
  const std::vector<Writer> writers = {
      {"int", [](PrefStore& s, const std::string& k) { s.SetInt(k, 7); }},
      {"float", [](PrefStore& s, const std::string& k) { s.SetFloat(k, 2.5f); }},
      {"string", [](PrefStore& s, const std::string& k) { s.SetString(k, "seven"); }},
  };
  // The defaults passed in differ from the stored values, so a reader of the wrong type shows up
  // as -1 or "none" and cannot be mistaken for a hit.
  auto expectOnly = [](const PrefStore& s, const std::string& key, const std::string& type) {
    SCOPED_TRACE(key + " holds " + type);
    EXPECT_TRUE(s.HasKey(key));
    EXPECT_EQ(s.GetInt(key, -1), type == "int" ? 7 : -1);
    EXPECT_EQ(s.GetFloat(key, -1.0f), type == "float" ? 2.5f : -1.0f);
    EXPECT_EQ(s.GetString(key, "none"), type == "string" ? "seven" : "none");
  };

  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  for (const auto& w : writers) w.write(store, std::string("key_") + w.type);
  for (const auto& w : writers) expectOnly(store, std::string("key_") + w.type, w.type);
  ASSERT_TRUE(store.Flush());

  // The first store is still open here, so this one reads the file beside it and sees what the
  // flush put there.
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(dir_));
  for (const auto& w : writers) expectOnly(reopened, std::string("key_") + w.type, w.type);

  // Rewrite each key with the next type: the new type replaces the old one.
  for (size_t i = 0; i < writers.size(); ++i) {
    // The index wraps round: key_int gets the float 2.5, key_float gets "seven" and key_string
    // gets the int 7.
    writers[(i + 1) % writers.size()].write(reopened, std::string("key_") + writers[i].type);
  }
  ASSERT_TRUE(reopened.Flush());
  reopened.Close();
  ASSERT_TRUE(reopened.Open(dir_));
  for (size_t i = 0; i < writers.size(); ++i) {
    expectOnly(reopened, std::string("key_") + writers[i].type,
               writers[(i + 1) % writers.size()].type);
  }
}

TEST_F(PrefStoreTest, ValuesRoundTripExactly) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The extremes of the type, a denormal, both infinities and negative zero. The last literal,
  // 2^24 + 1, has no float of its own and is already rounded to 16777216 before it is stored.
  const std::vector<float> floats = {0.1f,
                                     1e-30f,
                                     3.4e38f,
                                     -0.0f,
                                     1.0f / 3.0f,
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     inf,
                                     -inf,
                                     16777217.0f};
  const std::vector<int> ints = {0, -1, 1, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max()};
  std::string megabyte(1 << 20, 'x');
  // Marks every 997th byte with a changing letter, 'a' at 0, 'j' at 997, 's' at 1994, so a lost or
  // shifted stretch makes the comparison fail where plain x's could hide it.
  for (size_t i = 0; i < megabyte.size(); i += 997) megabyte[i] = static_cast<char>('a' + i % 26);
  // Quotes, line breaks and SQL text must be stored as data and not run as part of a statement.
  // The empty string must come back as a stored value, not as the default.
  const std::vector<std::string> strings = {
      "",
      megabyte,
      "it's \"quoted\" `twice`",
      "line one\nline two\r\nline three\ttabbed\n",
      "Ünïcödé ✓ 日本語 🗡️ ﷽",
      "'); DROP TABLE prefs; --",
      "shield+120+1718000000.25/magnet+5+1718000001/",
  };
  // Keys are outside input as much as values are.
  const std::vector<std::string> keys = {"", "ShopData_Knives", "a'b\"c", "key with\nnewline",
                                         "ключ 🔑", "x'); DELETE FROM prefs; --"};

  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < strings.size(); ++i) store.SetString("s" + std::to_string(i), strings[i]);
  for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
  ASSERT_TRUE(store.Flush());
  store.Close();

  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(dir_));
  for (size_t i = 0; i < floats.size(); ++i) {
    // The defaults used while reading back occur nowhere in the lists, so a missing key cannot
    // pass as a match.
    float back = reopened.GetFloat("f" + std::to_string(i), 12345.0f);
    // Compares bits because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << floats[i] << " came back as " << back;
  }
  for (size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(reopened.GetInt("i" + std::to_string(i), 12345), ints[i]);
  }
  for (size_t i = 0; i < strings.size(); ++i) {
    std::string back = reopened.GetString("s" + std::to_string(i), "absent");
    // Compared inside EXPECT_TRUE so that a failure reports sizes instead of printing a megabyte
    // of text.
    EXPECT_TRUE(back == strings[i]) << "string " << i << " came back with " << back.size()
                                    << " bytes instead of " << strings[i].size();
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(reopened.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key \"" << keys[i] << '"';
  }
  // 12 floats, 5 ints, 7 strings and 6 odd keys make 30 entries. No two share a name, so a smaller
  // count means that keys were merged or lost.
  EXPECT_EQ(reopened.DumpJson().size(), floats.size() + ints.size() + strings.size() + keys.size());
}

TEST_F(PrefStoreTest, WritesReachTheFileOnlyAtFlush) {
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  store.SetInt("moneys", 60);
  store.SetString("nickname", "Ace");
  ASSERT_TRUE(store.Flush());
  store.SetInt("moneys", 999);     // changed after the flush
  store.SetFloat("UISkinProgress", 0.5f);  // new after the flush
  EXPECT_EQ(store.GetInt("moneys"), 999);  // memory has it at once
  // Close drops what was not flushed: the 999 and the new float existed in memory only, and the
  // reopened store goes back to 60.
  store.Close();

  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("moneys"), 60);
  EXPECT_EQ(store.GetString("nickname"), "Ace");
  EXPECT_FALSE(store.HasKey("UISkinProgress"));
}

TEST_F(PrefStoreTest, DumpJsonListsEveryKeySortedWithTypeAndValue) {
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  store.SetString("nickname", "Player \"one\"");
  store.SetInt("moneys", 50);
  store.SetFloat("UISkinProgress", 0.25f);
  ASSERT_TRUE(store.Flush());
  store.SetInt("Stage", 3);  // pending writes are part of the store too

  // Keys sort by character code, so capitals come first: Stage and UISkinProgress stand before
  // moneys and nickname. 0.25 is exact in binary, which keeps its printed form short.
  EXPECT_EQ(store.DumpJson().dump(),
            R"({"Stage":{"type":"int","value":3},)"
            R"("UISkinProgress":{"type":"float","value":0.25},)"
            R"("moneys":{"type":"int","value":50},)"
            R"("nickname":{"type":"string","value":"Player \"one\""}})");
}

// A child process flushes and is killed with SIGKILL the moment Flush returns;
// everything flushed is there afterwards, nothing written after the flush is.
TEST_F(PrefStoreTest, FlushedValuesSurviveAKilledProcess) {
  const std::string big(200'000, 'k');
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit or the signal, so it does not return into the test runner or
  // run TearDown, which would delete the folder the parent is about to read. The exit codes tell
  // which step failed.
  if (child == 0) {
    PrefStore store;
    if (!store.Open(dir_)) _exit(2);
    store.SetInt("moneys", 75);
    store.SetInt("Stage", 4);
    if (!store.Flush()) _exit(3);
    store.SetInt("Stage", 5);
    store.SetFloat("UISkinProgress", 0.1f);
    store.SetString("UICounters", big);
    if (!store.Flush()) _exit(3);
    store.SetInt("moneys", 1);  // never flushed
    store.SetInt("Keys", 2);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save the pending
    // values.
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "child ended with status " << status;

  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  // Comes from the first flush; the second one did not touch this key and must not lose it.
  EXPECT_EQ(store.GetInt("moneys"), 75);
  EXPECT_EQ(store.GetInt("Stage"), 5);
  EXPECT_EQ(store.GetFloat("UISkinProgress"), 0.1f);
  EXPECT_EQ(store.GetString("UICounters"), big);
  EXPECT_FALSE(store.HasKey("Keys"));
  EXPECT_TRUE(DamagedCopies().empty());
}

// Killed at an arbitrary moment while flushing over and over, the store holds
// one whole flush: never half of one, never less than the last acknowledged.
TEST_F(PrefStoreTest, AKillDuringFlushLeavesOneWholeFlush) {
  constexpr int kKeys = 40;
  // Carries the number of each finished round from the child to the parent.
  int ack[2];
  ASSERT_EQ(pipe(ack), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ack[0]);
    PrefStore store;
    if (!store.Open(dir_)) _exit(2);
    for (int round = 1;; ++round) {
      // All 80 values of a round derive from its number, so a mix of two rounds is visible. Round
      // 25 writes 25 and strings of 'z', round 26 writes 26 and strings of 'a'.
      for (int k = 0; k < kKeys; ++k) {
        store.SetInt("k" + std::to_string(k), round);
        store.SetString("s" + std::to_string(k), std::string(2000, static_cast<char>('a' + round % 26)));
      }
      if (!store.Flush()) _exit(3);
      // Sent after Flush has returned, so a number in the pipe means that this round is already
      // stored.
      if (write(ack[1], &round, sizeof round) != sizeof round) _exit(5);
    }
  }
  // The parent must give up its own write end. Otherwise reading would not meet the end of the
  // pipe once the child is dead, and the loop that drains it would wait for ever.
  close(ack[1]);
  // Waits for 25 rounds so that the kill hits a store that has been rewritten many times. If the
  // child ends early, read returns 0, the loop stops, and the status check below reports the exit
  // code.
  int lastAcked = 0, round = 0;
  while (lastAcked < 25 && read(ack[0], &round, sizeof round) == sizeof round) lastAcked = round;
  usleep(1500);  // land somewhere inside a later flush
  // Acknowledgements written before the kill remain in the pipe. They are read out afterwards, as
  // the bounds below need the last round that was really acknowledged.
  kill(child, SIGKILL);
  while (read(ack[0], &round, sizeof round) == sizeof round) lastAcked = round;
  close(ack[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
  ASSERT_GE(lastAcked, 25);

  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  int stored = store.GetInt("k0", -1);
  // The kill may fall between a completed flush and its acknowledgement, so one round more is
  // allowed. With 31 acknowledged last, the file may hold 31 or 32, but not 30.
  EXPECT_GE(stored, lastAcked);
  EXPECT_LE(stored, lastAcked + 1);
  for (int k = 0; k < kKeys; ++k) {
    EXPECT_EQ(store.GetInt("k" + std::to_string(k), -1), stored) << "key " << k;
    EXPECT_EQ(store.GetString("s" + std::to_string(k)),
              std::string(2000, static_cast<char>('a' + stored % 26)));
  }
  EXPECT_TRUE(DamagedCopies().empty());
}

// Each unusable file is kept aside untouched, the log names it, reads give
// defaults, and the fresh store that replaces it saves normally.
TEST_F(PrefStoreTest, UnusableFileIsKeptAsideAndPlayStartsFromDefaults) {
  // The store goes out of scope before its file is damaged. An ASSERT in here leaves just the
  // lambda, which is why the loop checks for fatal failures after calling make.
  auto validStore = [this](int keys) {
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    for (int i = 0; i < keys; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'v'));
    store.SetInt("moneys", 500);
    ASSERT_TRUE(store.Flush());
  };
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"text file", [&] { WriteBytes(File(), std::string(3000, '#') + "\nnot a database\n"); }},
      {"scribbled header",
       [&] {
         validStore(3);
         // These 16 characters cover exactly the signature at the start of an SQLite file.
         WriteBytes(File(), "garbage garbage!", 0);
       }},
      {"scribbled table page",
       [&] {
         validStore(100);
         // Starting at byte 4096 leaves the file header intact, so the file still looks like a
         // database from its first bytes and the damage shows further in.
         WriteBytes(File(), std::string(4096, '\xee'), 4096);
       }},
      {"foreign database", [&] { RunSql("CREATE TABLE scores(name TEXT, points INTEGER)"); }},
      {"other layout",
       [&] { RunSql("CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('moneys', 500)"); }},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make();
    if (::testing::Test::HasFatalFailure()) return;
    // Taken before Open, which moves this file aside and puts a new one in its place.
    const std::string original = ReadBytes(File());

    log::Capture capture;
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    // 50 is the default given here; 500 would mean that a value came out of the unusable file.
    EXPECT_EQ(store.GetInt("moneys", 50), 50);
    EXPECT_FALSE(store.HasKey("key0"));

    auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the damaged file was altered";
    EXPECT_TRUE(capture.Contains(File().string()));
    EXPECT_TRUE(capture.Contains(copies[0].string()));

    store.SetInt("moneys", 60);
    ASSERT_TRUE(store.Flush());
    store.Close();
    // Forgets the messages of the first open, so the count below covers just the reopening of the
    // replacement file.
    capture.Clear();
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("moneys"), 60);
    EXPECT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(capture.Count("damaged"), 0);
  }
}

// A store of 200 keys whose values are spread over many pages, with garbage
// written over the page that holds "key100": the rows on every other page
// can still be read.
class DamagedPageTest : public PrefStoreTest {
 protected:
  static constexpr int kKeys = 200;
  // Three digits keep the names equally long and in numeric order: key007, key100.
  static std::string Key(int i) { return fmt::format("key{:03}", i); }
  // The number makes each value unique, so it can be searched for in the raw file and a row
  // returned under the wrong key is noticed. At 190 characters each, the 200 values fill many
  // pages.
  static std::string Value(int i) { return fmt::format("value-{:03}-", i) + std::string(180, 'v'); }

  void SetUp() override {
    PrefStoreTest::SetUp();
    {
      PrefStore store;
      ASSERT_TRUE(store.Open(dir_));
      for (int i = 0; i < kKeys; ++i) store.SetString(Key(i), Value(i));
      ASSERT_TRUE(store.Flush());
    }
    const std::string bytes = ReadBytes(File());
    // SQLite keeps this short text as plain, unbroken bytes, so its position tells which page
    // holds the row.
    const auto at = bytes.find(Value(100));
    ASSERT_NE(at, std::string::npos);
    const auto pageSize = static_cast<std::size_t>(QueryInt("PRAGMA page_size"));
    // Rounds down to the start of the page: with pages of 4096 bytes, position 21000 gives 5 *
    // 4096 = 20480. If the query failed, its -1 becomes a huge size, the result is 0 and the next
    // check stops the test.
    const std::size_t page = at / pageSize * pageSize;
    // The first page holds the file header and the schema; damage there would cost the whole store
    // and not just some rows.
    ASSERT_GT(page, 0u);
    // Half a page is enough, because a page's own header and the start of its row index lie at its
    // beginning.
    WriteBytes(File(), std::string(pageSize / 2, '\xee'), static_cast<std::streamoff>(page));
    damaged_ = ReadBytes(File());
  }

  /// Every key readable in `store` holds its own value; returns how many.
  static int CheckReadable(const PrefStore& store) {
    // Absent keys are skipped without failing, since how many rows are lost depends on how they
    // fall on the pages. A key that is present with a wrong value does fail.
    int readable = 0;
    for (int i = 0; i < kKeys; ++i) {
      if (!store.HasKey(Key(i))) continue;
      EXPECT_EQ(store.GetString(Key(i)), Value(i)) << Key(i);
      ++readable;
    }
    return readable;
  }

  // The file's bytes right after the damage, to prove later that neither kind of open altered
  // them.
  std::string damaged_;
};

// Inspection reads what it can, names the damage and changes nothing on disk.
TEST_F(DamagedPageTest, ReadOnlyInspectionListsReadableRowsAndChangesNothing) {
  // Compared with the same listing at the end, to catch helper files or copies left in the folder.
  const auto before = std::vector<fs::path>(fs::directory_iterator(dir_), {});
  PrefStore store;
  // The result is empty for a sound store and otherwise holds a description of the damage.
  const auto damage = store.OpenReadOnly(dir_);
  ASSERT_TRUE(damage.has_value());
  EXPECT_FALSE(damage->empty());
  EXPECT_FALSE(store.HasKey(Key(100)));
  EXPECT_TRUE(store.HasKey(Key(0)));
  EXPECT_TRUE(store.HasKey(Key(kKeys - 1)));
  const int readable = CheckReadable(store);
  // The exact number depends on how many rows share the damaged page, so it is only bounded: more
  // than 100 of the 200 and fewer than all.
  EXPECT_GT(readable, kKeys / 2);
  EXPECT_LT(readable, kKeys);
  EXPECT_EQ(store.DumpJson().size(), static_cast<std::size_t>(readable));
  store.Close();

  EXPECT_TRUE(ReadBytes(File()) == damaged_) << "inspection altered the file";
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir_), {}), before);
}

// The game keeps the damaged file aside, starts a fresh store that already
// holds every readable row, and says how many keys it recovered.
TEST_F(DamagedPageTest, OpeningSalvagesReadableRowsIntoTheFreshStore) {
  log::Capture capture;
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  const int recovered = CheckReadable(store);
  EXPECT_FALSE(store.HasKey(Key(100)));
  EXPECT_TRUE(store.HasKey(Key(0)));
  EXPECT_TRUE(store.HasKey(Key(kKeys - 1)));
  EXPECT_GT(recovered, kKeys / 2);
  // The log must give the same number as the rows actually found in the new store.
  EXPECT_TRUE(capture.Contains(fmt::format("recovered {} keys", recovered)));

  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(ReadBytes(copies[0]) == damaged_) << "the damaged file was altered";
  EXPECT_TRUE(capture.Contains(copies[0].string()));
  store.Close();  // no Flush: the salvage is already stored

  EXPECT_FALSE(PrefStore().OpenReadOnly(dir_).has_value());  // the fresh file is sound
  capture.Clear();
  PrefStore reopened;
  ASSERT_TRUE(reopened.Open(dir_));
  EXPECT_EQ(CheckReadable(reopened), recovered);
  EXPECT_EQ(capture.Count("damaged"), 0);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

// Inspection of a sound store, of an absent one and of a file that is not a
// store at all: only the last reports damage, and none is touched or created.
TEST_F(PrefStoreTest, ReadOnlyInspectionOfSoundMissingAndForeignFiles) {
  PrefStore store;
  // A missing folder counts as an empty store, not as damage.
  EXPECT_FALSE(store.OpenReadOnly(dir_ / "absent").has_value());
  EXPECT_EQ(store.DumpJson(), nlohmann::json::object());
  EXPECT_FALSE(fs::exists(dir_ / "absent"));

  {
    PrefStore writer;
    ASSERT_TRUE(writer.Open(dir_));
    writer.SetInt("moneys", 70);
    writer.SetString("nickname", "Ace");
    ASSERT_TRUE(writer.Flush());
  }
  EXPECT_FALSE(store.OpenReadOnly(dir_).has_value());
  EXPECT_EQ(store.GetInt("moneys"), 70);
  EXPECT_EQ(store.GetString("nickname"), "Ace");
  // The setter still changes memory, but Flush refuses, and inspecting again brings back the 70
  // from the file.
  store.SetInt("moneys", 71);
  EXPECT_FALSE(store.Flush());  // an inspection never writes
  EXPECT_FALSE(store.OpenReadOnly(dir_).has_value());
  EXPECT_EQ(store.GetInt("moneys"), 70);

  const std::string text = std::string(3000, '#') + "\nnot a database\n";
  WriteBytes(File(), text);
  // WriteBytes does not shorten a file, so the rest of the old store is cut off here to leave
  // exactly the text.
  fs::resize_file(File(), text.size());
  EXPECT_TRUE(store.OpenReadOnly(dir_).has_value());
  EXPECT_EQ(store.DumpJson(), nlohmann::json::object());
  EXPECT_TRUE(ReadBytes(File()) == text);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(PrefStoreTest, DamagedFilesNeverOverwriteEachOther) {
  // From the second round on, the text overwrites the start of the fresh store that the previous
  // open left behind.
  for (int i = 0; i < 3; ++i) {
    WriteBytes(File(), "not a database, take " + std::to_string(i) + std::string(2000, '.'));
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
  }
  auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 3u);
  std::set<std::string> contents;
  // The take number is the 22nd character, so the first 28 are enough to tell the copies apart.
  for (const auto& copy : copies) contents.insert(ReadBytes(copy).substr(0, 28));
  EXPECT_EQ(contents.size(), 3u);
}

// A row whose value does not fit its type is skipped and logged by key; the
// rest of the store loads, and the bad row stays in the file.
TEST_F(PrefStoreTest, BadRowsAreSkippedAndKept) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("moneys", 80);
    ASSERT_TRUE(store.Flush());
  }
  // 1099511627776 is 2^40, too big for a 32-bit int, and 1e300 lies beyond the float maximum of
  // about 3.4e38. The other three hold a value of a different kind than their type column says.
  RunSql(
      "INSERT INTO prefs VALUES('intAsText', 'int', '12');"
      "INSERT INTO prefs VALUES('hugeInt', 'int', 1099511627776);"
      "INSERT INTO prefs VALUES('floatAsText', 'float', 'x');"
      "INSERT INTO prefs VALUES('hugeFloat', 'float', 1e300);"
      "INSERT INTO prefs VALUES('stringAsInt', 'string', 5);");
  const std::vector<std::string> bad = {"intAsText", "hugeInt", "floatAsText", "hugeFloat",
                                        "stringAsInt"};

  // Must exist before Open, since bad rows are reported while the store loads.
  log::Capture capture;
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("moneys"), 80);
  for (const auto& key : bad) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(capture.Contains("\"" + key + "\"")) << key;
  }
  // Bad rows alone do not make the file unusable, so it is not set aside.
  EXPECT_TRUE(DamagedCopies().empty());

  store.SetInt("moneys", 90);
  ASSERT_TRUE(store.Flush());
  store.Close();
  // One good row and the five bad ones: flushing wrote the changed key and did not clear out what
  // could not be loaded.
  EXPECT_EQ(QueryInt("SELECT count(*) FROM prefs"), 6);
  EXPECT_EQ(QueryInt("SELECT value FROM prefs WHERE key = 'moneys'"), 90);
}

TEST_F(PrefStoreTest, WithoutAUsableFolderTheStoreWorksInMemory) {
  // A plain file stands where a folder is needed, so creating the path below it fails even for a
  // user whom permissions would not stop.
  WriteBytes(dir_ / "plain-file", "x");
  log::Capture capture;
  PrefStore store;
  EXPECT_FALSE(store.Open(dir_ / "plain-file" / "data"));
  EXPECT_TRUE(capture.Contains("plain-file"));
  EXPECT_FALSE(store.IsOpen());

  store.SetInt("moneys", 70);
  EXPECT_EQ(store.GetInt("moneys"), 70);
  capture.Clear();
  // A failed flush reports itself once and keeps the values in memory.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(capture.Count("not saved"), 1);
  EXPECT_EQ(store.GetInt("moneys"), 70);
}

TEST_F(PrefStoreTest, ProcessWideStoreReadsAndWritesTheOpenedFolder) {
  // This store is shared by the whole process, so the test relies on nobody having left it open
  // and closes it again at the end.
  Prefs::SetInt("music", 0);  // before Open: memory only
  EXPECT_EQ(Prefs::GetInt("music", 1), 0);
  EXPECT_FALSE(Prefs::Flush());

  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_EQ(Prefs::GetInt("music", 1), 1);  // the folder's store replaces memory
  Prefs::SetInt("music", 0);
  Prefs::SetFloat("UISkinProgress", 0.75f);
  Prefs::SetString("nickname", "Blade");
  ASSERT_TRUE(Prefs::Flush());
  Prefs::Close();
  // Closing also empties memory, so the values read further down can only come from the file.
  EXPECT_FALSE(Prefs::HasKey("music"));

  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_EQ(Prefs::GetInt("music", 1), 0);
  EXPECT_EQ(Prefs::GetFloat("UISkinProgress"), 0.75f);
  EXPECT_EQ(Prefs::GetString("nickname", "Player"), "Blade");
  EXPECT_EQ(Prefs::DumpJson().size(), 3u);
  Prefs::Close();
}

TEST(DefaultDataDir, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/xdg/data/knifeline"},
      {nullptr, "/home/tester/.local/share/knifeline"},
      {"", "/home/tester/.local/share/knifeline"},
      {"relative/data", "/home/tester/.local/share/knifeline"},  // only absolute paths count
  };
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copies are needed because setenv may invalidate the pointers that getenv returned.
  std::optional<std::string> xdgBefore, homeBefore;
  if (savedXdg) xdgBefore = savedXdg;
  if (savedHome) homeBefore = savedHome;

  // A fixed HOME makes the expected paths independent of the machine the test runs on.
  setenv("HOME", "/home/tester", 1);
  for (const auto& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    // EXPECT lets the loop go on after a mismatch, so the environment below is restored in any
    // case.
    EXPECT_EQ(DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }

  // A variable that was unset before is unset again, not left empty, because later tests share
  // this environment.
  if (xdgBefore) setenv("XDG_DATA_HOME", xdgBefore->c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (homeBefore) setenv("HOME", homeBefore->c_str(), 1); else unsetenv("HOME");
}

}  // namespace
}  // namespace platform
