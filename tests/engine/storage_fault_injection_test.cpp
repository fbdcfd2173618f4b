// Faults injected into the stored settings' writes: a writer killed at random points, a file-size limit and
// a folder that cannot be written. The old file survives each, and every value the writer was told is
// stored is there.

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/user_default.h"
#include "temp_folder.h"

using engine::UserDefault;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    while (dirent* entry = dir ? readdir(dir.get()) : nullptr) {
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    return names;
}

// The child's side: stores "n" = i and "k<i>" = i for i from one past the stored n, and after each store
// that returned tells the parent i through the pipe. It runs until it is killed (or a bound is reached).
[[noreturn]] void WriteInABurst(const std::string& folder, int ackFd) {
    UserDefault store;
    if (!store.setStoragePath(folder)) _exit(3);
    for (int i = store.getIntegerForKey("n") + 1; i < 1000000; ++i) {
        store.setIntegerForKey("k" + std::to_string(i), i);
        if (!store.setIntegerForKey("n", i)) _exit(4);
        if (write(ackFd, &i, sizeof(i)) != sizeof(i)) _exit(5);
    }
    _exit(0);
}

TEST(StorageFaultInjection, AWriterKilledAtRandomPointsLosesNothingItWasToldWasStored) {
    TempFolder temp("storage_kill");
    const std::string folder = temp.path() + "/data";
    std::mt19937 random(20261227);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int kills = 0, acked = 0;
    while (kills < 60 && std::chrono::steady_clock::now() < deadline) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteInABurst(folder, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let a few stores complete, then kill at a random moment of the next ones.
        const int waitFor = static_cast<int>(random() % 4);
        for (int i = 0, value = 0; i < waitFor && read(pipeFds[0], &value, sizeof(value)) == sizeof(value);
             ++i)
            acked = value;
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
        ++kills;
        for (int value = 0; read(pipeFds[0], &value, sizeof(value)) == sizeof(value);) acked = value;
        close(pipeFds[0]);

        UserDefault reader;
        ASSERT_TRUE(reader.setStoragePath(folder)) << "kill " << kills;
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"settings.xml"}) << "kill " << kills;
        const int stored = reader.getIntegerForKey("n");
        ASSERT_GE(stored, acked) << "kill " << kills;
        for (int i = 1; i <= acked; ++i)
            ASSERT_EQ(reader.getIntegerForKey("k" + std::to_string(i), -1), i) << i;
    }
    EXPECT_GE(kills, 50);
    EXPECT_GT(acked, 0);
}

TEST(StorageFaultInjection, AWritePastTheFileSizeLimitKeepsTheOldFileAndIsTriedAgain) {
    TempFolder temp("storage_fsize");
    UserDefault store;
    ASSERT_TRUE(store.setStoragePath(temp.path()));
    ASSERT_TRUE(store.setStringForKey("kept", "old"));
    const std::string file = store.getStorageFilePath();
    const std::string before = ReadAll(file);

    // SIGXFSZ ignored, as game-host does: the write fails instead of ending the process.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit limit{}, saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    limit = saved;
    limit.rlim_cur = before.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool grown = store.setStringForKey("big", std::string(4096, 'b'));
    const bool failedAfter = store.lastWriteFailed();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_EQ(sigaction(SIGXFSZ, &previous, nullptr), 0);

    EXPECT_FALSE(grown);
    EXPECT_TRUE(failedAfter);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(NamesIn(temp.path()), std::vector<std::string>{"settings.xml"});
    // The next write takes the value that failed along.
    EXPECT_TRUE(store.setIntegerForKey("next", 1));
    EXPECT_FALSE(store.lastWriteFailed());
    UserDefault restarted;
    ASSERT_TRUE(restarted.setStoragePath(temp.path()));
    EXPECT_EQ(restarted.getStringForKey("big").size(), 4096u);
}

TEST(StorageFaultInjection, AWriteIntoAFolderThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
    TempFolder temp("storage_readonly");
    const std::string folder = temp.path() + "/data";
    {
        UserDefault store;
        ASSERT_TRUE(store.setStoragePath(folder));
        ASSERT_TRUE(store.setStringForKey("kept", "old"));
    }
    const std::string file = folder + "/settings.xml";
    const std::string before = ReadAll(file);
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // In a child, which gives up root first: root writes into any folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        UserDefault store;
        if (!store.setStoragePath(folder)) _exit(11);
        if (store.getStringForKey("kept") != "old") _exit(12);
        const bool stored = store.setStringForKey("new", "value");
        _exit(!stored && store.lastWriteFailed() && !store.flush() ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"settings.xml"});
}

}  // namespace
