// The data folder's lock: one holder at a time, gone with its holder however it ends, and never
// handed on to the programs the game starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/FolderLock.h"
#include "support/EngineFixture.h"

using eng::FolderLock;

namespace {
// The name of the program a process runs ("" once it is gone).
std::string ReadComm(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(f, name);
    return name;
}
}  // namespace

extern char** environ;

TEST(FolderLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    TempDir dir;
    const std::string d = dir.path.string();
    std::unique_ptr<FolderLock> first, second;
    std::string error;
    ASSERT_EQ(FolderLock::Acquire(d, first, error), FolderLock::Result::Held) << error;
    EXPECT_EQ(FolderLock::Acquire(d, second, error), FolderLock::Result::Busy);
    EXPECT_FALSE(second);
    EXPECT_EQ(error, "process " + std::to_string(getpid()));

    // A program started meanwhile (a browser opening an address) does not keep the folder locked.
    pid_t child = 0;
    char sleepName[] = "sleep", seconds[] = "30";
    char* argv[] = {sleepName, seconds, nullptr};
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    // Started, not only forked: an emulator's spawn may return before the child has run the
    // program (and closed what closes on exec).
    for (int i = 0; i < 500 && ReadComm(child) != "sleep"; ++i) usleep(10000);
    first.reset();
    EXPECT_EQ(FolderLock::Acquire(d, second, error), FolderLock::Result::Held) << error;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    second.reset();

    // A holder that dies without a word (a crash) leaves its lock file behind but not its lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::unique_ptr<FolderLock> mine;
        std::string e;
        char ok = FolderLock::Acquire(d, mine, e) == FolderLock::Result::Held ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(FolderLock::Acquire(d, second, error), FolderLock::Result::Busy);
    EXPECT_EQ(error, "process " + std::to_string(holder));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path / FolderLock::kFileName));
    EXPECT_EQ(FolderLock::Acquire(d, second, error), FolderLock::Result::Held) << error;
    second.reset();

    // Where no lock can be made, the reason is told.
    EXPECT_EQ(FolderLock::Acquire("/proc/varnholt-no-such-folder", second, error),
              FolderLock::Result::Failed);
    EXPECT_NE(error.find("varnholt-no-such-folder"), std::string::npos) << error;
}
