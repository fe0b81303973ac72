// The settings store: ints and floats kept apart, persistence, damaged files, and a write that is
// killed half way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/settings.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

namespace fs = std::filesystem;
using test::EngineTest;
using test::TempDir;

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int CountAside(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
  return n;
}

class SettingsStoreTest : public EngineTest {};

TEST_F(SettingsStoreTest, IntsAndFloatsAreKeptApartAndAbsentReadsZero) {
  TempDir dir;
  SettingsStore s;
  ASSERT_TRUE(s.Open(dir.path()));
  s.SetInt("SelSound", 1);
  s.SetFloat("RecordTime0_12", 83.4f);
  EXPECT_EQ(s.GetInt("SelSound"), 1);
  EXPECT_FLOAT_EQ(s.GetFloat("RecordTime0_12"), 83.4f);
  EXPECT_EQ(s.GetInt("RecordTime0_12"), 0) << "a float key read as an int is absent";
  EXPECT_FLOAT_EQ(s.GetFloat("SelSound"), 0.0f);
  EXPECT_EQ(s.GetInt("Missing"), 0);
  EXPECT_FLOAT_EQ(s.GetFloat("Missing"), 0.0f);

  SettingsStore again;
  ASSERT_TRUE(again.Open(dir.path()));
  EXPECT_EQ(again.GetInt("SelSound"), 1);
  EXPECT_FLOAT_EQ(again.GetFloat("RecordTime0_12"), 83.4f);
  EXPECT_EQ(again.ToJson(), R"({"RecordTime0_12":{"float":83.4},"SelSound":{"int":1}})");

  again.SetFloat("SelSound", 0.5f);  // a write of the other kind replaces the key
  again.DeleteKey("RecordTime0_12");
  SettingsStore third;
  ASSERT_TRUE(third.Open(dir.path()));
  EXPECT_EQ(third.ToJson(), R"({"SelSound":{"float":0.5}})");
  EXPECT_EQ(Log::CountErrors(), 0);
}

// Every form a store file may hold reads back: the int range's ends, a float written as a whole
// number, keys in any order, text that is not ASCII.
TEST_F(SettingsStoreTest, ReadsEveryStoredForm) {
  std::map<std::string, SettingsStore::Value, std::less<>> v;
  ASSERT_TRUE(SettingsStore::FromJson(
      R"( {"Max":{"int":2147483647}, "Min":{"int":-2147483648},"B":{"float":3},)"
      R"("A":{"float":-0.25},"Caf\u00e9":{"int":1},"A":{"float":2.5}} )",
      &v));
  SettingsStore s;
  s.OpenInMemory();
  for (const auto& [k, val] : v) s.Set(k, val);
  EXPECT_EQ(s.ToJson(),
            "{\"A\":{\"float\":2.5},\"B\":{\"float\":3.0},\"Caf\xc3\xa9\":{\"int\":1},"
            "\"Max\":{\"int\":2147483647},\"Min\":{\"int\":-2147483648}}");
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndDefaultsUsed) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"truncated", R"({"SelSound":{"int":1},"RecordTime0_1)"},
      {"garbage", "\x7f\x45\x4c\x46\x02\x01 not json"},
      {"not an object", "[1,2,3]"},
      {"value without a kind", R"({"SelSound":1})"},
      {"unknown kind", R"({"SelSound":{"double":1}})"},
      {"int out of range", R"({"SelSound":{"int":99999999999}})"},
      {"int holding a fraction", R"({"SelSound":{"int":1.5}})"},
      {"int below the range", R"({"SelSound":{"int":-2147483649}})"},
      {"int far past the range", R"({"SelSound":{"int":18446744073709551615}})"},
      {"float past the range", R"({"RecordTime0_1":{"float":1e39}})"},
      {"float below the range", R"({"RecordTime0_1":{"float":-3.5e38}})"},
      {"entry without a value", R"({"SelSound":{}})"},
      {"entry of both kinds", R"({"SelSound":{"int":1,"float":2}})"},
      {"entry nested", R"({"SelSound":{"int":{"int":1}}})"},
      {"int as text", R"({"SelSound":{"int":"1"}})"},
      {"null entry", R"({"SelSound":null})"},
      {"array entry", R"({"SelSound":[1]})"},
      {"text after the store", R"({"SelSound":{"int":1}} x)"},
      {"bytes after a NUL",
       std::string(R"({"SelSound":{"int":1}})") + '\0' + R"(,"Lost":{"int":2})"},
      {"NUL in a key", std::string(R"({"Sel)") + '\0' + R"(Sound":{"int":1}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.path() / "settings.json", c.text);
    Log::Clear();
    SettingsStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(Log::CountErrors("damaged"), 1);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(CountAside(dir.path()), 1) << "the damaged file is kept for the player";
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json"));
    // The store works on from defaults.
    s.SetInt("SelStyle", 2);
    SettingsStore again;
    again.Open(dir.path());
    EXPECT_EQ(again.GetInt("SelStyle"), 2);
  }
}

// The file is JSON, which holds only UTF-8 text: a key that is not is refused before it reaches
// the store, and the store and its file stay as they were.
TEST_F(SettingsStoreTest, KeysMustBeValidUtf8) {
  struct Case {
    const char* name;
    std::string key;
    bool valid;
  };
  const Case cases[] = {
      {"ascii", "SelSound", true},
      {"two-byte", "Caf\xc3\xa9", true},
      {"three-byte", "\xe6\x97\xa5\xe6\x9c\xac", true},
      {"four-byte", "\xf0\x9f\x80\x84", true},
      {"stray byte", "Bad\xffKey", false},
      {"lone continuation", "\x80", false},
      {"cut short", "Caf\xc3", false},
      {"overlong slash", "\xc0\xaf", false},
      {"surrogate", "\xed\xa0\x80", false},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SettingsStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    s.SetInt("Kept", 7);
    std::string before = ReadFile(s.file());
    Log::Clear();
    EXPECT_EQ(SettingsStore::IsValidKey(c.key), c.valid);
    SettingsStore::Value v;
    v.i = 3;
    EXPECT_EQ(s.Set(c.key, v), c.valid);
    s.SetFloat(c.key, 1.5f);
    EXPECT_EQ(s.HasKey(c.key), c.valid);
    EXPECT_EQ(Log::CountErrors("valid UTF-8"), c.valid ? 0 : 2);
    if (!c.valid) {
      EXPECT_EQ(ReadFile(s.file()), before);
    }
    SettingsStore again;
    ASSERT_TRUE(again.Open(dir.path()));
    EXPECT_EQ(again.values().size(), c.valid ? 2u : 1u);
  }
}

// A file that cannot be read may hold every record the player has: it is left exactly as it is,
// Open says why, and the game runs on defaults in memory without writing over it.
TEST_F(SettingsStoreTest, UnreadableFileIsLeftAlone) {
  struct Case {
    const char* name;
    int err;           // injected failure of the read, or 0
    bool asDirectory;  // settings.json is a folder
    const char* reason;
  };
  const Case cases[] = {
      {"permission denied", EACCES, false, "Permission denied"},
      {"input/output error", EIO, false, "Input/output error"},
      {"a folder in its place", 0, true, "Is a directory"},
  };
  const std::string kept = R"({"SelSound":{"int":1}})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path file = dir.path() / "settings.json";
    if (c.asDirectory)
      fs::create_directory(file);
    else
      WriteFile(file, kept);
    Log::Clear();
    SettingsStore s;
    s.FailForTest(SettingsStore::Step::Read, c.err);
    EXPECT_FALSE(s.Open(dir.path()));
    EXPECT_NE(s.error().find(c.reason), std::string::npos) << s.error();
    EXPECT_EQ(Log::CountErrors(), 1);
    EXPECT_EQ(Log::CountErrors("set aside"), 0);
    EXPECT_EQ(CountAside(dir.path()), 0);
    s.SetInt("SelStyle", 2);
    EXPECT_EQ(s.GetInt("SelStyle"), 2) << "the game runs on in memory";
    if (!c.asDirectory) {
      EXPECT_EQ(ReadFile(file), kept);
    } else {
      EXPECT_TRUE(fs::is_directory(file));
    }
  }
}

// Setting a damaged file aside can fail too (a read-only folder): then it is not reported as
// set aside, and the store does not write.
TEST_F(SettingsStoreTest, DamagedFileThatCannotBeSetAside) {
  TempDir dir;
  fs::path file = dir.path() / "settings.json";
  WriteFile(file, "not json");
  SettingsStore s;
  s.FailForTest(SettingsStore::Step::Rename, EROFS);
  EXPECT_FALSE(s.Open(dir.path()));
  EXPECT_EQ(Log::CountErrors("set aside as"), 0);
  EXPECT_EQ(Log::CountErrors("could not be set aside: Read-only file system"), 1);
  s.SetInt("SelSound", 1);
  EXPECT_EQ(ReadFile(file), "not json");
  EXPECT_EQ(CountAside(dir.path()), 0);
}

// A folder that cannot even be looked at (a loop of links, a name too long for the system, a
// parent the player may not read) is one more folder the store cannot use: Open says why, and the
// store works on in memory.
TEST_F(SettingsStoreTest, FolderThatCannotBeCheckedIsRefused) {
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"loop of links", "Too many levels of symbolic links"},
      {"name too long", "File name too long"},
      {"unreadable parent", "Permission denied"},
      {"no folder named", "no folder given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path data;
    if (c.name == std::string("loop of links")) {
      fs::create_symlink("loop", dir.path() / "loop");
      data = dir.path() / "loop" / "cubetiles";
    } else if (c.name == std::string("name too long")) {
      data = dir.path() / std::string(300, 'a');
    } else if (c.name == std::string("unreadable parent")) {
      if (::geteuid() == 0) continue;  // root reads every folder; the loop stands in for it
      fs::create_directory(dir.path() / "locked");
      fs::permissions(dir.path() / "locked", fs::perms::none);
      data = dir.path() / "locked" / "cubetiles";
    }
    Log::Clear();
    SettingsStore s;
    EXPECT_FALSE(s.Open(data));
    EXPECT_NE(s.error().find(c.reason), std::string::npos) << s.error();
    EXPECT_EQ(Log::CountErrors(), 1);
    EXPECT_FALSE(s.Set("SelSound", SettingsStore::Value{false, 1, 0.0f})) << "said stored";
    EXPECT_EQ(s.GetInt("SelSound"), 1) << "the game runs on in memory";
    EXPECT_EQ(Log::CountErrors(), 1) << "each write said again what Open said";
    EXPECT_FALSE(s.unsaved().empty());
    if (fs::exists(dir.path() / "locked"))
      fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  }
}

// Only a regular file (or a link to one) is read: a link to an endless device or a FIFO with no
// writer would keep Open reading or waiting forever, and a file far past any real store would
// take the memory of many. Each is refused and left as it is, at once.
TEST_F(SettingsStoreTest, OnlyARegularFileOfSaneSizeIsRead) {
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"link to /dev/zero", "not a regular file"},
      {"FIFO", "not a regular file"},
      {"past the size cap", "larger than 16 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path file = dir.path() / "settings.json";
    std::string name = c.name;
    if (name == "link to /dev/zero") {
      fs::create_symlink("/dev/zero", file);
    } else if (name == "FIFO") {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      // A well-formed store, padded with spaces just past the cap.
      WriteFile(file, R"({"SelSound":{"int":1})" + std::string(16 << 20, ' ') + "}");
    }
    // In a child, so that an Open that never returns fails the case instead of the whole run.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log::SetEcho(false);
      SettingsStore s;
      const bool opened = s.Open(dir.path());
      const bool said = s.error().find(c.reason) != std::string::npos;
      _exit(!opened && said && s.values().empty() && !s.Set("SelStyle", {}) ? 0 : 1);
    }
    int status = 0;
    bool done = false;
    for (int waited = 0; waited < 100 && !done; ++waited) {
      done = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!done) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(done) << "Open did not return within 5 s";
    EXPECT_TRUE(done && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "not refused with \"" << c.reason << "\"";
    EXPECT_EQ(CountAside(dir.path()), 0);
    EXPECT_TRUE(fs::is_symlink(file) || !fs::is_regular_file(file) ||
                fs::file_size(file) > 16 << 20)
        << "the file was replaced";
  }
  // Just under the cap is still a store.
  TempDir dir;
  WriteFile(dir.path() / "settings.json",
            R"({"SelSound":{"int":1})" + std::string((16 << 20) - 40, ' ') + "}");
  SettingsStore s;
  EXPECT_TRUE(s.Open(dir.path())) << s.error();
  EXPECT_EQ(s.GetInt("SelSound"), 1);
}

TEST_F(SettingsStoreTest, UnusableFolderKeepsWorkingInMemory) {
  TempDir dir;
  WriteFile(dir.path() / "file", "x");
  SettingsStore s;
  EXPECT_FALSE(s.Open(dir.path() / "file"));
  EXPECT_NE(s.error().find("Not a directory"), std::string::npos) << s.error();
  s.SetInt("SelSound", 1);
  EXPECT_EQ(s.GetInt("SelSound"), 1);
  EXPECT_EQ(Log::CountErrors("cannot use folder"), 1);
}

// The web runner copies the folder to the browser's storage when the store says it wrote: by
// then the file must hold the new contents, once per write, and a write that failed is not news.
TEST_F(SettingsStoreTest, AfterSaveHookSeesEachFinishedWrite) {
  TempDir dir;
  SettingsStore s;
  ASSERT_TRUE(s.Open(dir.path()));
  std::vector<std::string> seen;
  s.SetAfterSave([&] { seen.push_back(ReadFile(s.file())); });
  s.SetInt("SelSound", 1);
  s.SetFloat("RecordTime0_1", 83.4f);
  s.DeleteKey("Absent");  // nothing changed, nothing written
  s.DeleteKey("SelSound");
  EXPECT_EQ(seen,
            (std::vector<std::string>{R"({"SelSound":{"int":1}})",
                                      R"({"RecordTime0_1":{"float":83.4},"SelSound":{"int":1}})",
                                      R"({"RecordTime0_1":{"float":83.4}})"}));
  seen.clear();
  fs::remove_all(dir.path());
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(seen.empty()) << "a failed write was reported as written";
  EXPECT_EQ(Log::CountErrors("could not write"), 1);
}

// A whole number from the environment (the long runs: CT_STORE_KILLS=300 CT_STORE_KEYS=100000),
// or `fallback`.
int FromEnv(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// A child process rewrites the store as fast as it can; the parent kills it at a random moment.
// Every time, the file must read back whole: the key that never changes is there, and the counter
// holds one of the values the child wrote.
TEST_F(SettingsStoreTest, KilledWriterLeavesOldOrNewContents) {
  const int rounds = FromEnv("CT_STORE_KILLS", 12), keys = FromEnv("CT_STORE_KEYS", 40);
  TempDir dir;
  {
    // Written at once: one Set per key would rewrite a large store as many times.
    std::string text = R"({"Counter":{"int":0})";
    for (int i = 0; i < keys; ++i)
      text +=
          ",\"RecordTime0_" + std::to_string(i) + "\":{\"float\":" + std::to_string(10 + i) + "}";
    WriteFile(dir.path() / "settings.json", text + "}");
  }
  const std::string last = "RecordTime0_" + std::to_string(keys - 1);
  int lastSeen = 0;
  for (int round = 0; round < rounds; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log::SetEcho(false);
      SettingsStore s;
      s.Open(dir.path());
      for (int v = s.GetInt("Counter") + 1;; ++v) s.SetInt("Counter", v);
    }
    // A large store takes a while to open and write once: the kill waits out about one write.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * (round % 12) + keys / 150));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    Log::Clear();
    SettingsStore check;
    ASSERT_TRUE(check.Open(dir.path()));
    EXPECT_EQ(Log::CountErrors(), 0) << "round " << round;
    EXPECT_EQ(check.values().size(), static_cast<size_t>(keys) + 1);
    EXPECT_FLOAT_EQ(check.GetFloat(last), static_cast<float>(9 + keys));
    int counter = check.GetInt("Counter");
    EXPECT_GE(counter, lastSeen);
    lastSeen = counter;
  }
  EXPECT_GT(lastSeen, 0) << "the children got to write";
  std::printf("%d kills of a writer on a %d-key store; the counter reached %d\n", rounds, keys + 1,
              lastSeen);
  // No temporary files are left behind once the store is opened again.
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// Programs that write different keys into one store at the same time (the game and `cubetiles
// settings set`, two and four of them): every write each was told is stored must be in the file at
// the end.
TEST_F(SettingsStoreTest, ConcurrentWritersKeepEachOthersKeys) {
  for (int writers : {2, 4}) {
    SCOPED_TRACE(std::to_string(writers) + " writers");
    // Thousands of writes, each flushed to disk twice: in memory (tmpfs) when there is one, or
    // the test waits on the disk for a minute.
    TempDir disk;
    fs::path dir = disk.path();
    if (fs::is_directory("/dev/shm")) dir = "/dev/shm" / disk.path().filename();
    fs::create_directories(dir);
    struct Remove {
      fs::path p;
      ~Remove() { fs::remove_all(p); }
    } remove{dir};
    constexpr int kKeys = 500;
    const std::vector<std::string> prefixes = {"A", "B", "C", "D"};
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
      const std::string& prefix = prefixes[static_cast<size_t>(w)];
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        Log::SetEcho(false);
        SettingsStore s;
        int stored = 0;
        if (s.Open(dir)) {
          for (int i = 0; i < kKeys; ++i) {
            // Some deletes too: the other writer's copy must not bring a deleted key back.
            SettingsStore::Value v;
            v.i = i;
            std::string key = prefix + std::to_string(i), gone = prefix + ("Gone" + key);
            stored += s.Set(key, v) && (i % 20 != 0 || (s.Set(gone, v) && s.Delete(gone)));
          }
        }
        _exit(stored == kKeys ? 0 : 1);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    SettingsStore check;
    ASSERT_TRUE(check.Open(dir));
    int missing = 0;
    for (int w = 0; w < writers; ++w)
      for (int i = 0; i < kKeys; ++i)
        missing += check.GetInt(prefixes[static_cast<size_t>(w)] + std::to_string(i)) != i;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(check.values().size(), static_cast<size_t>(writers) * kKeys)
        << "a deleted key came back";
    std::printf("%d writers x %d keys: %d missing, %zu keys in the store\n", writers, kKeys,
                missing, check.values().size());
  }
}

// A temporary file belongs to a live writer while the store's lock is held: opening the store
// then must not remove it. Once no one holds the lock it is a leftover and goes.
TEST_F(SettingsStoreTest, TemporaryFileOfALiveWriterIsKept) {
  TempDir dir;
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    s.SetInt("SelSound", 1);
  }
  fs::path tmp = dir.path() / "settings.json.99999.tmp";
  WriteFile(tmp, "half written");
  int lock = ::open((dir.path() / "settings.json.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_TRUE(fs::exists(tmp)) << "a live writer's file was removed";
    EXPECT_EQ(s.GetInt("SelSound"), 1);
  }
  ::close(lock);
  SettingsStore s;
  ASSERT_TRUE(s.Open(dir.path()));
  EXPECT_FALSE(fs::exists(tmp));
}

// settings.json may be a link to the file that holds the records: writes go through to that file
// and the link stays, whether it names its file by a relative or an absolute path, directly or
// through a second link.
TEST_F(SettingsStoreTest, LinkedFileIsWrittenThrough) {
  struct Case {
    const char* name;
    bool absolute;
    bool twoHops;
  };
  const Case cases[] = {
      {"relative link", false, false},
      {"absolute link", true, false},
      {"link to a link", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir.path() / "data");
    fs::create_directories(dir.path() / "real");
    fs::path real = dir.path() / "real" / "records.json";
    WriteFile(real, R"({"SelSound":{"int":1}})");
    fs::path link = dir.path() / "data" / "settings.json";
    fs::path first = real;
    if (c.twoHops) {
      first = dir.path() / "real" / "middle.json";
      fs::create_symlink("records.json", first);
    }
    fs::create_symlink(c.absolute ? first : fs::path("../real") / first.filename(), link);

    SettingsStore s;
    ASSERT_TRUE(s.Open(dir.path() / "data"));
    EXPECT_EQ(s.GetInt("SelSound"), 1);
    ASSERT_TRUE(s.Set("SelStyle", SettingsStore::Value{false, 2, 0.0f}));
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(ReadFile(real), R"({"SelSound":{"int":1},"SelStyle":{"int":2}})");
    for (const fs::path& folder : {dir.path() / "data", dir.path() / "real"})
      for (const auto& e : fs::directory_iterator(folder))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  }
}

// Every float the store can hold comes back from the file bit for bit, the range's ends
// included: 3.4028235e38 is FLT_MAX in its shortest text, though that text read as a double lies
// a little above it.
TEST_F(SettingsStoreTest, EveryFloatReadsBackAsWritten) {
  const float values[] = {
      FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN,   std::numeric_limits<float>::denorm_min(), 83.4f, 0.1f,
      1e20f,   3.0f,     -0.0f,   16777217.0f};
  TempDir dir;
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    for (size_t i = 0; i < std::size(values); ++i)
      ASSERT_TRUE(s.Set("F" + std::to_string(i), SettingsStore::Value{true, 0, values[i]}));
  }
  Log::Clear();
  SettingsStore again;
  ASSERT_TRUE(again.Open(dir.path()));
  EXPECT_EQ(Log::CountErrors(), 0) << "the store was set aside";
  ASSERT_EQ(again.values().size(), std::size(values));
  for (size_t i = 0; i < std::size(values); ++i) {
    float got = again.GetFloat("F" + std::to_string(i));
    EXPECT_EQ(std::memcmp(&got, &values[i], sizeof got), 0) << values[i] << " came back " << got;
  }
}

// A write replaces the file with one that has the old file's mode: a store the player keeps
// private (600) stays so, through a link too; a new store gets the usual 644.
TEST_F(SettingsStoreTest, WriteKeepsTheFileMode) {
  struct Case {
    const char* name;
    bool linked;
    fs::perms mode;
  };
  using P = fs::perms;
  const Case cases[] = {
      {"private", false, P::owner_read | P::owner_write},
      {"group may read", false, P::owner_read | P::owner_write | P::group_read},
      {"private behind a link", true, P::owner_read | P::owner_write},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path real = dir.path() / (c.linked ? "records.json" : "settings.json");
    WriteFile(real, R"({"SelSound":{"int":1}})");
    fs::permissions(real, c.mode);
    if (c.linked) fs::create_symlink("records.json", dir.path() / "settings.json");
    SettingsStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    ASSERT_TRUE(s.Set("SelStyle", SettingsStore::Value{false, 2, 0.0f}));
    EXPECT_EQ(fs::status(real).permissions() & P::all, c.mode);
    EXPECT_EQ(ReadFile(real), R"({"SelSound":{"int":1},"SelStyle":{"int":2}})");
  }
}

// A link to a damaged store: the damaged file is set aside beside the file the link names, the
// link stays, and the next write lands in that file again.
TEST_F(SettingsStoreTest, DamagedFileBehindALinkIsSetAsideThere) {
  TempDir dir;
  fs::create_directories(dir.path() / "data");
  fs::create_directories(dir.path() / "real");
  fs::path real = dir.path() / "real" / "records.json";
  fs::path link = dir.path() / "data" / "settings.json";
  WriteFile(real, "not json");
  fs::create_symlink("../real/records.json", link);
  SettingsStore s;
  ASSERT_TRUE(s.Open(dir.path() / "data"));
  EXPECT_EQ(Log::CountErrors("damaged"), 1);
  EXPECT_TRUE(fs::is_symlink(link)) << "the link was set aside";
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir.path() / "real"))
    if (e.path().filename().string().rfind("records.json.damaged-", 0) == 0) {
      ++aside;
      EXPECT_EQ(ReadFile(e.path()), "not json");
    }
  EXPECT_EQ(aside, 1);
  ASSERT_TRUE(s.Set("SelStyle", SettingsStore::Value{false, 2, 0.0f}));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), R"({"SelStyle":{"int":2}})");
}

// A folder the store can read but not write (mounted read-only, say) is known at Open, before the
// game's first record is lost: the store reads, and says why it cannot keep anything.
TEST_F(SettingsStoreTest, ReadOnlyFolderIsKnownAtOpen) {
  TempDir dir;
  WriteFile(dir.path() / "settings.json", R"({"SelSound":{"int":1}})");
  SettingsStore s;
  s.FailForTest(SettingsStore::Step::Write, EROFS);
  ASSERT_TRUE(s.Open(dir.path()));
  EXPECT_EQ(s.GetInt("SelSound"), 1);
  EXPECT_NE(s.unsaved().find("Read-only file system"), std::string::npos) << s.unsaved();
  EXPECT_FALSE(s.Set("SelStyle", SettingsStore::Value{false, 2, 0.0f}));
  s.FailForTest(SettingsStore::Step::Write, 0);
  EXPECT_TRUE(s.Set("SelStyle", SettingsStore::Value{false, 2, 0.0f}));
  EXPECT_TRUE(s.unsaved().empty()) << "a write that worked still says it cannot";
}

TEST(FormatFloat, ShortestTextThatReadsBack) {
  EXPECT_EQ(FormatFloat(83.4f), "83.4");
  EXPECT_EQ(FormatFloat(5.0f), "5");
  EXPECT_EQ(FormatFloat(-0.8f), "-0.8");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
}

// A file kept beside the store is replaced whole or not at all: a write that dies before its
// rename (the game killed between writes, a full disk) leaves the previous contents, and no
// temporary file lingers. Removing it removes it; a store in memory keeps it in memory.
TEST_F(SettingsStoreTest, AFileBesideIsReplacedWholeOrNotAtAll) {
  TempDir dir;
  SettingsStore s;
  ASSERT_TRUE(s.Open(dir.path()));
  const fs::path file = dir.path() / "kept-level.json";
  EXPECT_EQ(s.BesidePath("kept-level.json"), file);
  ASSERT_EQ(s.WriteBeside("kept-level.json", std::string("first")), "");
  EXPECT_EQ(ReadFile(file), "first");
  for (const SettingsStore::Step step : {SettingsStore::Step::Write, SettingsStore::Step::Rename}) {
    s.FailForTest(step, ENOSPC);
    EXPECT_EQ(s.WriteBeside("kept-level.json", std::string("second")), "No space left on device");
    s.FailForTest(step, 0);
    EXPECT_EQ(ReadFile(file), "first") << "a failed write left a broken file";
  }
  std::string error;
  EXPECT_EQ(s.ReadBeside("kept-level.json", &error), std::optional<std::string>("first"));
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().extension() == ".tmp", false) << e.path();
  ASSERT_EQ(s.WriteBeside("kept-level.json", std::nullopt), "");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(s.ReadBeside("kept-level.json", &error), std::nullopt);
  EXPECT_EQ(error, "");

  SettingsStore memory;
  memory.OpenInMemory();
  ASSERT_EQ(memory.WriteBeside("kept-level.json", std::string("kept")), "");
  EXPECT_EQ(memory.ReadBeside("kept-level.json", &error), std::optional<std::string>("kept"));
  memory.OpenInMemory();
  EXPECT_EQ(memory.ReadBeside("kept-level.json", &error), std::nullopt) << "a new store forgets it";
}
}  // namespace
}  // namespace ct
