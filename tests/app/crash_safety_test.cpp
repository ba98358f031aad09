// Stored progress survives a crash at any moment: the game plays on one data directory again and again
// and is killed (SIGKILL) at random moments, start-up and shutdown included; after every run the store must
// pass SQLite's integrity check and hold every write the game was told was kept (--store-trace), and the
// next launch must start on it. Some runs end normally or by SIGTERM: then nothing may be in flight.
//
// VL_CRASH_KILLS (50 unless set) kills are made; VL_CRASH_SEED repeats a schedule; VL_CRASH_APP runs another
// build of the game (./run crashtest N uses the release build).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_runner.h"
#include "app/store_trace_check.h"
#include "engine/store/sqlite_settings_store.h"

namespace fs = std::filesystem;

namespace {

using apptest::StoreCheck;
using apptest::StoreTraceCheck;

// Puts each entry on an indented line of its own and starts with a line break, so that the list
// stands below the assertion message it is appended to. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// --- The checker finds what it must -------------------------------------------------------------------

struct CheckCase {
  // Shown in the failure message, since all cases run in one loop of one test.
  const char* name;
  // The text written as the trace file, byte for byte, so that a case can end in the middle of a
  // line.
  std::string trace;
  std::function<void(engine::SettingsStore&)> fill;  // what the store on disk holds
  const char* problem;                               // a part of the one expected problem, or "" for none
};

constexpr const char* kOpen = "{\"phase\":\"open\"}\n";

// One trace line for an int write: ("begin", "a", 2) gives
// {"phase":"begin","op":"set","key":"a","type":"int","value":2}. The key goes in unescaped, so it
// must not need JSON escaping.
std::string SetLine(const char* phase, const char* key, int value) {
  return std::string("{\"phase\":\"") + phase + "\",\"op\":\"set\",\"key\":\"" + key +
         "\",\"type\":\"int\",\"value\":" + std::to_string(value) + "}\n";
}

// A write that was begun and reported kept: from here on the checker expects the store to hold
// this value.
std::string Done(const char* key, int value) {
  return SetLine("begin", key, value) + SetLine("done", key, value);
}

const std::string kBatchBegin =
    "{\"phase\":\"begin\",\"op\":\"begin_batch\"}\n{\"phase\":\"done\",\"op\":\"begin_batch\"}\n";
const std::string kCommitBegin = "{\"phase\":\"begin\",\"op\":\"commit\"}\n";
const std::string kCommitDone = "{\"phase\":\"done\",\"op\":\"commit\"}\n";
// A write inside a batch ends in "staged" instead of "done": it was accepted, but nothing is
// promised for it until the commit is done.
std::string Staged(const char* key, int value) {
  return SetLine("begin", key, value) + SetLine("staged", key, value);
}

// Each case pairs a trace with a store filled by hand and names the one problem the checker must
// report, or none. The traces build on each other: a batch with two staged writes, the same batch
// with its commit begun, then with the commit done. This shows at which line the verdict on the
// same rows changes.
TEST(StoreTraceCheckTest, TellsKeptWritesFromLostOnes) {
  const std::string doneA = kOpen + Done("a", 1);
  const std::string inFlight = kOpen + Done("a", 1) + SetLine("begin", "a", 2);
  const std::string failed = kOpen + Done("a", 1) + SetLine("begin", "a", 2) + SetLine("failed", "a", 2);
  const std::string killedInBatch = kOpen + kBatchBegin + Staged("a", 1) + Staged("b", 2);
  const std::string commitInFlight = kOpen + kBatchBegin + Staged("a", 1) + Staged("b", 2) + kCommitBegin;
  const std::string committed = commitInFlight + kCommitDone;
  // The trace says 0.1 as a double, while the case stores 0.1f, which widens to about
  // 0.1000000015. The checker must see the two as different, so a float has to be traced exactly
  // as it is stored.
  const std::string floatTrace =
      std::string(kOpen) +
      "{\"phase\":\"begin\",\"op\":\"set\",\"key\":\"f\",\"type\":\"float\",\"value\":0.1}\n" +
      "{\"phase\":\"done\",\"op\":\"set\",\"key\":\"f\",\"type\":\"float\",\"value\":0.1}\n";
  // NaN has no JSON number, so the trace carries it as a string. It also compares unequal to
  // itself, so a plain == in the checker would report this kept value as lost.
  const std::string nanTrace =
      std::string(kOpen) +
      "{\"phase\":\"begin\",\"op\":\"set\",\"key\":\"f\",\"type\":\"float\",\"value\":\"nan\"}\n" +
      "{\"phase\":\"done\",\"op\":\"set\",\"key\":\"f\",\"type\":\"float\",\"value\":\"nan\"}\n";
  const std::string deleted =
      doneA + "{\"phase\":\"begin\",\"op\":\"delete_all\"}\n{\"phase\":\"done\",\"op\":\"delete_all\"}\n";
  // Makes a fill function that stores these int rows. The rows are captured by value, because the
  // function runs later, in the loop below, when the argument of this call is gone.
  auto holds = [](std::vector<std::pair<const char*, int>> rows) {
    return [rows](engine::SettingsStore& s) {
      for (const auto& [key, value] : rows) s.SetInt(key, value);
    };
  };
  // A write without a result may have landed or not, so both the old and the new value pass, but
  // no third one. The same goes for a failed write. A batch is held to more: before its commit
  // begins none of its rows may be there, while the commit is in flight all or none, and after it
  // all.
  const CheckCase cases[] = {
      {"kept", doneA, holds({{"a", 1}}), ""},
      {"lost", doneA, holds({}), "key \"a\" holds (absent), expected int 1"},
      {"changed", doneA, holds({{"a", 7}}), "key \"a\" holds int 7, expected int 1"},
      {"never written", doneA, holds({{"a", 1}, {"z", 3}}), "key \"z\" holds int 3 but was never written"},
      {"in flight, old", inFlight, holds({{"a", 1}}), ""},
      {"in flight, new", inFlight, holds({{"a", 2}}), ""},
      {"in flight, neither", inFlight, holds({{"a", 5}}), "expected int 1 or int 2"},
      {"in flight, then a new session", (inFlight + kOpen), holds({{"a", 2}}), ""},
      {"failed, old", failed, holds({{"a", 1}}), ""},
      {"failed, kept by a retry", failed, holds({{"a", 2}}), ""},
      {"killed in a batch, none kept", killedInBatch, holds({}), ""},
      {"killed in a batch, one kept", killedInBatch, holds({{"a", 1}}), "key \"a\" holds int 1"},
      {"commit in flight, all", commitInFlight, holds({{"a", 1}, {"b", 2}}), ""},
      {"commit in flight, none", commitInFlight, holds({}), ""},
      {"commit in flight, part", commitInFlight, holds({{"b", 2}}), "kept in part"},
      {"committed, one lost", committed, holds({{"a", 1}}), "key \"b\" holds (absent), expected int 2"},
      {"float as stored", floatTrace, [](engine::SettingsStore& s) { s.SetFloat("f", 0.1f); },
       "expected float 0.10000000000000001"},
      {"NaN", nanTrace, [](engine::SettingsStore& s) { s.SetFloat("f", std::nanf("")); }, ""},
      {"deleted", deleted, holds({{"a", 1}}), "key \"a\" holds int 1, expected (absent)"},
      {"a torn last line", (doneA + "{\"phase\":\"be"), holds({{"a", 1}}), ""},
      {"a torn line inside", (kOpen + std::string("{\"pha\n") + Done("a", 1)), holds({{"a", 1}}),
       "unreadable trace line"},
      {"a result without its begin", (kOpen + SetLine("done", "a", 1)), holds({}), "did not begin"},
  };
  for (const CheckCase& c : cases) {
    // The process id keeps test programs running at the same time apart. The cases share this one
    // path, so each clears it before and after itself.
    const fs::path dir = fs::temp_directory_path() / ("vl_trace_check_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the checker reads it.
    std::ofstream(dir / "trace.jsonl", std::ios::binary) << c.trace;
    {
      // The inner block releases the store before the check, so the checker looks at a file that
      // nobody else holds open.
      auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
      ASSERT_NE(store, nullptr);
      c.fill(*store);
    }
    const StoreCheck check =
        StoreTraceCheck((dir / "trace.jsonl").string()).Check((dir / "settings.db").string());
    if (*c.problem == '\0') {
      EXPECT_TRUE(check.problems.empty()) << c.name << ":" << Joined(check.problems);
    } else {
      // Exactly one problem is wanted, so a case also fails if the checker adds a second, false
      // complaint. Being an ASSERT, it also guards the access to problems[0] below.
      ASSERT_EQ(check.problems.size(), 1u) << c.name << ":" << Joined(check.problems);
      EXPECT_NE(check.problems[0].find(c.problem), std::string::npos) << c.name << ": " << check.problems[0];
    }
    fs::remove_all(dir);
  }
}

TEST(StoreTraceCheckTest, ADamagedFileFailsTheIntegrityCheck) {
  const fs::path dir = fs::temp_directory_path() / ("vl_trace_damaged_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "trace.jsonl") << kOpen;
  {
    auto store = engine::SqliteSettingsStore::Open((dir / "settings.db").string());
    ASSERT_NE(store, nullptr);
    // 400 values of 200 characters are 80,000 bytes of content, so 8,192 bytes of junk written at
    // the halfway mark land inside the data and not beyond its end.
    for (int n = 0; n < 400; ++n) store->SetString("key" + std::to_string(n), std::string(200, 'x'));
  }
  // Garbage over the middle of the file, past the header.
  {
    // Opened for reading and writing together, because opening for writing alone would empty the
    // file.
    std::fstream f(dir / "settings.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(dir / "settings.db") / 2));
    const std::string junk(8192, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // A write-ahead log left beside the file could supply intact copies of the damaged pages and
  // hide the damage. Removing a file that is not there is no error.
  fs::remove(dir / "settings.db-wal");
  const StoreCheck check =
      StoreTraceCheck((dir / "trace.jsonl").string()).Check((dir / "settings.db").string());
  ASSERT_FALSE(check.problems.empty());
  EXPECT_NE(check.problems[0].find("settings.db"), std::string::npos) << check.problems[0];
  fs::remove_all(dir);
}

// One checker object is asked three times while the trace grows and is then emptied, which is how
// the crash test below uses it from run to run.
TEST(StoreTraceCheckTest, FollowsATraceAcrossSessionsAndTruncation) {
  const fs::path dir = fs::temp_directory_path() / ("vl_trace_follow_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string trace = (dir / "trace.jsonl").string();
  const std::string db = (dir / "settings.db").string();
  // Makes the store hold exactly these rows by emptying it first. The ASSERT inside leaves just
  // this lambda and not the test, which then goes on to its own checks.
  auto hold = [&](std::vector<std::pair<const char*, int>> rows) {
    auto store = engine::SqliteSettingsStore::Open(db);
    ASSERT_NE(store, nullptr);
    store->DeleteAll();
    for (const auto& [key, value] : rows) store->SetInt(key, value);
  };
  StoreTraceCheck check(trace);
  std::ofstream(trace, std::ios::binary) << kOpen << Done("a", 1) << "{\"phase\":\"beg";
  hold({{"a", 1}});
  EXPECT_TRUE(check.Check(db).problems.empty());
  // The next session ends the cut line and goes on.
  std::ofstream(trace, std::ios::binary | std::ios::app) << "\n" << kOpen << Done("b", 2);
  hold({{"a", 1}, {"b", 2}});
  StoreCheck second = check.Check(db);
  EXPECT_TRUE(second.problems.empty()) << Joined(second.problems);
  // The totals run on from the first check: two "open" lines, and the writes of "a" and "b". The
  // cut line adds nothing to them.
  EXPECT_EQ(second.sessions, 2);
  EXPECT_EQ(second.doneWrites, 2);
  // Emptied, the trace still holds the store to what it promised before.
  std::ofstream(trace, std::ios::binary | std::ios::trunc) << kOpen << Done("a", 3);
  check.Truncated();
  // "a" has its new value but "b" is gone. The only problem must be about "b", whose promise was
  // in the part of the trace that no longer exists.
  hold({{"a", 3}});
  const StoreCheck third = check.Check(db);
  ASSERT_EQ(third.problems.size(), 1u) << Joined(third.problems);
  EXPECT_NE(third.problems[0].find("key \"b\" holds (absent), expected int 2"), std::string::npos);
  fs::remove_all(dir);
}

TEST(StoreTraceOptionTest, ATraceThatCannotBeOpenedStopsTheGameWithItsName) {
  const fs::path dir = fs::temp_directory_path() / ("vl_trace_option_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // A directory cannot be opened for writing as a file by any user, so the test also works as
  // root, where taking away permissions would not stop the game.
  fs::create_directories(dir / "a directory");
  EXPECT_EQ(apptest::RunApp({"--headless", "--frames", "1", "--data-dir", dir.string(), "--store-trace",
                             (dir / "a directory").string()}),
            2);
  EXPECT_NE(apptest::ReadFile(dir / "vaultline.log")
                .find("Store trace " + (dir / "a directory").string() + " cannot be opened"),
            std::string::npos);
  fs::remove_all(dir);
}

// --- The game, killed at random moments -----------------------------------------------------------------

struct RunEnd {
  // True if the process ended by exiting, and also if it could not be started at all, which `code`
  // -1 tells apart: a real exit status lies between 0 and 255.
  bool exited = false;
  int code = 0;
  // The signal that ended the process, 0 if it exited.
  int signal = 0;
  // From just before the start until the process was reaped, so shutdown after a SIGTERM is
  // included.
  double seconds = 0;
};

// Starts the game and sends it `stopSignal` once `stop` says so (asked every 0.2 ms), unless it has
// exited by then.
RunEnd RunAndStop(const std::string& app, std::vector<std::string> args,
                  const std::function<bool(double)>& stop, int stopSignal) {
  // argv takes pointers to writable characters, hence this copy and `args` passed by value. Both
  // must outlive the spawn call, and neither may be resized once its pointers are taken.
  std::string path = app;
  std::vector<char*> argv{path.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The game's own output would bury the test's.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  RunEnd end;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns the error instead of setting errno. There is no child to wait for then,
  // and the caller's assertion on the exit code reports the failure.
  if (spawned != 0) {
    end.code = -1;
    end.exited = true;
    return end;
  }
  int status = 0;
  bool done = false;
  // `stop` is asked before the first waitpid, so a limit of 0 kills the game right after it was
  // spawned. WNOHANG makes waitpid return at once, with the pid only when the child has ended.
  while (!done && !stop(elapsed())) {
    done = waitpid(pid, &status, WNOHANG) == pid;
    if (!done) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // A child that ended but was not yet reaped keeps its pid, so the signal cannot reach another
  // process. Once `done` is set the pid may be reused, and neither call may be made. The blocking
  // wait lets a SIGTERM run finish its shutdown and leaves no process writing when the store is
  // checked.
  if (!done) {
    kill(pid, stopSignal);
    waitpid(pid, &status, 0);
  }
  end.seconds = elapsed();
  end.exited = WIFEXITED(status);
  end.code = end.exited ? WEXITSTATUS(status) : 0;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

// Unset and empty both give the fallback.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// A file that does not exist yet counts as 0 bytes instead of throwing: the trace is polled from
// the first moment of a run, before the game has created it.
std::uintmax_t FileSize(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

// Remote values that change with every run, so that each run writes its copies of them again (about 300
// writes: a string, and a float, int or bool copy of each).
void WriteRemoteConfig(const fs::path& file, int run) {
  std::ofstream out(file);
  out << "{";
  for (int n = 0; n < 100; ++n) {
    out << "\"crash_" << n << "\":";
    // In run 3, n = 4 gives 304, n = 5 gives 3.71429, n = 6 gives "run 3 value 6" and n = 7 gives
    // false. Each of the four forms changes from one run to the next, the bool by flipping.
    switch (n % 4) {
      case 0:
        out << run * 100 + n;
        break;
      case 1:
        out << run + n / 7.0;
        break;
      case 2:
        out << "\"run " << run << " value " << n << "\"";
        break;
      default:
        out << ((run + n) % 2 ? "true" : "false");
    }
    out << ",";
  }
  // Closes the object with an entry that takes no comma after it, since the loop leaves one behind
  // each of its own.
  out << "\"crash_run\":" << run << "}";
}

TEST(CrashSafetyTest, KilledAtRandomMomentsTheStoreKeepsEveryWriteItReported) {
  const std::uint64_t kills = EnvNumber("VL_CRASH_KILLS", 50);
  // The seed fixes the random draws. The moments themselves are also scaled by the run time and
  // trace size measured on the way, so a repeated schedule does not hit the very same instruction.
  const std::uint64_t seed = EnvNumber("VL_CRASH_SEED", std::random_device{}());
  const char* appOverride = std::getenv("VL_CRASH_APP");
  const std::string app = appOverride && *appOverride ? appOverride : VL_APP_PATH;
  const char* fixtures = std::getenv("VL_TEST_FIXTURES");
  ASSERT_NE(fixtures, nullptr) << "VL_TEST_FIXTURES names tests/fixtures";
  const std::string ride = std::string(fixtures) + "/rides/neon_city_first_stages.jsonl";

  // Removed at the very end of the test, so an ASSERT that fails on the way leaves the data and
  // the trace for a look. The trace and the remote values lie outside `data`, which belongs to the
  // game.
  const fs::path base = fs::temp_directory_path() / ("vl_crash_" + std::to_string(::getpid()));
  fs::remove_all(base);
  const fs::path data = base / "data";
  fs::create_directories(data);
  // Emptied after each run that passed, so that it holds the run a failure happened in.
  const fs::path trace = base / "store-trace.jsonl";
  const fs::path remote = base / "remote.json";
  const std::string db = (data / "settings.db").string();
  std::printf("crash test: seed %llu (VL_CRASH_SEED repeats it), %llu kills of %s in %s\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(kills), app.c_str(),
              base.c_str());
  std::mt19937_64 random(seed);
  auto uniform = [&](double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(random);
  };

  // Lives through all runs: the trace is emptied between them, but the writes promised in earlier
  // runs must still be in the store.
  StoreTraceCheck checker(trace.string());
  // The runs that end by themselves tell how long a run takes and how much it traces.
  double runSeconds = 0;
  // Run 0 goes to its end, so both figures are set before run 1 draws a moment from them.
  double traceBytes = 0;
  std::uint64_t killed = 0;
  int normal = 0, terminated = 0, sessions = 0, killedBeforeTheStore = 0, killedInAWrite = 0;
  StoreCheck check;
  // Counts kills, not runs: a run that ends normally, even one that was meant to be killed but
  // finished first, adds none. The default 50 kills therefore take more than 50 runs.
  for (int run = 0; killed < kills; ++run) {
    WriteRemoteConfig(remote, run);
    std::vector<std::string> args{"--headless",
                                  "--frames",
                                  "1500",
                                  "--data-dir",
                                  data.string(),
                                  "--name",
                                  "Rider",
                                  "--replay",
                                  ride,
                                  "--remote-config",
                                  "file://" + remote.string(),
                                  "--store-trace",
                                  trace.string()};
    // Most runs start at another stage, so that the ride reaches new checkpoints and coins (and loads the
    // second world) long after the first stages are won.
    const int stage = std::uniform_int_distribution<int>(0, 12)(random);
    if (stage < 12) {
      // The stage must stay the last argument, because the failure text below takes it from
      // args.back().
      args.push_back("--stage");
      args.push_back((stage < 6 ? "neon_city_" : "canyon_run_") + std::to_string(stage % 6 + 1));
    }
    // Every tenth run ends by itself and every tenth by SIGTERM (once the game is up: before that it
    // kills like SIGKILL). Of the kills, half come at a moment of the run, half once the trace has grown
    // to a point of its usual length, which lands them among the writes, start-up and shutdown included.
    const bool runToEnd = run % 10 == 0;
    const int stopSignal = run % 10 == 5 ? SIGTERM : SIGKILL;
    // Of each ten runs, 1, 3, 7 and 9 stop by trace size, and 2, 4, 6 and 8 by time.
    const bool atAWrite = stopSignal == SIGKILL && run % 2 == 1;
    // Seconds or bytes, depending on `atAWrite`. 1e9 seconds is out of reach, so that run ends by
    // itself. With a usual run of 9 s, SIGTERM comes between 3 s and 9 s.
    const double stopAt = runToEnd   ? 1e9
                          : atAWrite ? uniform(0.0, traceBytes)
                                     : uniform(stopSignal == SIGTERM ? runSeconds / 3 : 0.0, runSeconds);
    const RunEnd end = RunAndStop(
        app, args,
        [&](double seconds) {
          // The trace starts each run empty, so its size is what this run wrote. The 600 s limit
          // ends a run whose trace stops short of the target.
          return atAWrite ? static_cast<double>(FileSize(trace)) >= stopAt || seconds > 600
                          : seconds >= stopAt;
        },
        stopSignal);

    char what[200];
    std::snprintf(what, sizeof what, "run %d (seed %llu; %s; %s %s %.3f%s)", run,
                  static_cast<unsigned long long>(seed), stage < 12 ? args.back().c_str() : "no --stage",
                  runToEnd                ? "to its end, not"
                  : stopSignal == SIGTERM ? "SIGTERM"
                                          : "SIGKILL",
                  atAWrite ? "once the trace reached" : "after", stopAt, atAWrite ? " bytes" : " s");
    const bool endedNormally = end.exited && end.code == 0;
    // Only the signal this test sent is accepted: a crash of the game's own, or any signal in a
    // run that was to end by itself, fails the test.
    const bool wasKilled = !end.exited && end.signal == stopSignal && !runToEnd;
    ASSERT_TRUE(endedNormally || wasKilled) << what << ": the game "
                                            << (end.exited ? "exited with " + std::to_string(end.code)
                                                           : "died of signal " + std::to_string(end.signal))
                                            << "; its data is kept in " << base;

    // A launch that finds the store unusable sets it aside under such a name. Looking for it
    // before the check names that cause, where the check could merely list missing writes.
    for (const auto& entry : fs::directory_iterator(data)) {
      ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
          << what << ": the store was moved aside as unusable: " << entry.path();
    }
    // Taken before the trace is emptied below.
    const std::uintmax_t traced = FileSize(trace);
    check = checker.Check(db);
    ASSERT_TRUE(check.problems.empty())
        << what << "; data and this run's trace in " << base << ":" << Joined(check.problems);
    if (endedNormally) {
      ASSERT_TRUE(check.lastClosed) << what << ": the run ended normally but did not close its store";
      ASSERT_FALSE(check.lastInFlight) << what << ": the run ended normally in the middle of a write";
      // Runs that were stopped are shorter and would pull the range of later moments down, so
      // these figures come from full runs alone.
      if (runToEnd) {
        runSeconds = end.seconds;
        traceBytes = static_cast<double>(traced);
      }
      ++(stopSignal == SIGTERM && !runToEnd ? terminated : normal);
    } else {
      ++killed;
      // `sessions` is a total over all runs. If it did not grow, this run was killed before it
      // traced that its store was open.
      if (check.sessions == sessions) ++killedBeforeTheStore;
      if (check.lastInFlight) ++killedInAWrite;
    }
    sessions = check.sessions;
    // Reached only when the run passed. The checker must hear of the emptying before its next
    // check, since it follows the trace from one check to the next.
    fs::resize_file(trace, 0);
    checker.Truncated();
  }
  std::printf(
      "crash test: %llu kills (%d before the store was open, %d in the middle of a write or batch), %d "
      "normal "
      "ends, %d by SIGTERM; %d writes reported kept (%d batches), all there\n",
      static_cast<unsigned long long>(killed), killedBeforeTheStore, killedInAWrite, normal, terminated,
      check.doneWrites, check.keptBatches);
  fs::remove_all(base);
}

}  // namespace
