// A writer process is killed at random moments while it flushes; every time, the store must hold
// exactly one complete flush and must open without being treated as damaged.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "prefs_test_support.h"

namespace engine {
namespace {

constexpr int KEYS = 50;
constexpr int KILLS = 120;
constexpr int MAX_DELAY_US = 3000;
constexpr unsigned SEED = 20240517;

std::string IntKey(int k) { return "int." + std::to_string(k); }
std::string LongKey(int k) { return "long." + std::to_string(k); }
std::string TextKey(int k) { return "text." + std::to_string(k); }
std::int32_t IntValue(std::int32_t i, int k) { return i * 1000 + k; }
std::int64_t LongValue(std::int32_t i, int k) { return (std::int64_t{i} << 33) - k; }
// Lengths vary with the iteration so that rows move between pages from one flush to the next.
std::string TextValue(std::int32_t i, int k) {
  return std::to_string(i) + "/" + std::to_string(k) + std::string(static_cast<std::size_t>((i * 37 + k) % 300), '~');
}

// The child's whole life: no test macros, no return into the test framework, only _exit.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int readyFd, bool background) {
  try {
    Log log(false);
    auto store = PrefsStore::Open(file, log);
    if (!store) _exit(2);
    if (store->MovedAside()) _exit(3);
    if (background) store->StartBackgroundWrites();
    std::int32_t i = store->GetInt("iteration", 0);
    for (bool first = true;; first = false) {
      ++i;
      for (int k = 0; k < KEYS; ++k) {
        store->SetInt(IntKey(k), IntValue(i, k));
        store->SetLong(LongKey(k), LongValue(i, k));
        store->SetString(TextKey(k), TextValue(i, k));
      }
      store->SetInt("iteration", i);
      if (!store->Flush()) _exit(5);
      if (first && !store->WaitForBackgroundWrites()) _exit(5);
      const char ready = 'r';
      if (first && write(readyFd, &ready, 1) != 1) _exit(4);
    }
  } catch (...) {
    _exit(6);
  }
}

// Checks that the store holds one complete iteration; gives that iteration (0: nothing written).
std::int32_t CheckOneCompleteIteration(const PrefsStore& store) {
  if (!store.HasKey("iteration")) {
    EXPECT_EQ(store.Size(), 0u) << "entries without an iteration";
    return 0;
  }
  const std::int32_t i = store.GetInt("iteration", -1);
  EXPECT_EQ(store.Size(), static_cast<std::size_t>(3 * KEYS + 1));
  for (int k = 0; k < KEYS; ++k) {
    EXPECT_EQ(store.GetInt(IntKey(k), -1), IntValue(i, k)) << "iteration " << i << " key " << k;
    EXPECT_EQ(store.GetLong(LongKey(k), -1), LongValue(i, k)) << "iteration " << i << " key " << k;
    EXPECT_EQ(store.GetString(TextKey(k)), TextValue(i, k)) << "iteration " << i << " key " << k;
  }
  return i;
}

// Kills a writer process (flushing at once, or handing its flushes to the store's writer thread)
// at random moments, KILLS times.
void KillWriterRepeatedly(bool background) {
  ScratchDir dir;
  const auto file = dir / "prefs.sqlite3";
  std::mt19937 rng(SEED);
  std::uniform_int_distribution<int> delayUs(0, MAX_DELAY_US);
  std::int32_t lastSeen = 0;
  int runsWithProgress = 0;

  for (int run = 0; run < KILLS; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      RunWriter(file, pipeFds[1], background);
    }
    close(pipeFds[1]);

    // Half of the runs count the delay from the fork (the kill lands while the child opens the
    // store or in its first flush), half from the end of the child's first flush (the kill lands
    // in the steady write loop; a flush takes a few milliseconds with fsync).
    if (run % 2 == 1) {
      pollfd p{pipeFds[0], POLLIN, 0};
      EXPECT_EQ(poll(&p, 1, 10000), 1) << "the writer did not start";
      char ready = 0;
      EXPECT_EQ(read(pipeFds[0], &ready, 1), 1) << "the writer ended before its first flush";
    }
    usleep(static_cast<useconds_t>(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    Log log(false);
    auto store = PrefsStore::Open(file, log);
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->MovedAside().has_value()) << "store treated as damaged after a kill";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    const std::int32_t seen = CheckOneCompleteIteration(*store);
    EXPECT_GE(seen, lastSeen) << "a committed flush was lost";
    if (seen > lastSeen) ++runsWithProgress;
    lastSeen = seen;
    ASSERT_FALSE(::testing::Test::HasFailure());
  }
  EXPECT_TRUE(dir.FilesContaining("corrupt").empty());
  // Without this the kills might all have landed before the first flush, proving nothing.
  EXPECT_GE(runsWithProgress, KILLS / 4);
}

TEST(PrefsStoreDurability, KilledWriterAlwaysLeavesOneCompleteFlush) { KillWriterRepeatedly(false); }

// The writer thread commits the flushes handed over to it; a kill at any moment still leaves the
// state of exactly one whole flush, never a mix of two.
TEST(PrefsStoreDurability, KilledWriterWithBackgroundWritesAlwaysLeavesOneCompleteFlush) {
  KillWriterRepeatedly(true);
}

}  // namespace
}  // namespace engine
