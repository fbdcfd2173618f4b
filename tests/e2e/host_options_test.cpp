#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "host_process.h"

namespace {

// Runs game-host with the arguments; the exit status and what it wrote to standard error.
struct HostRun {
    int status;
    std::string errors;
};

HostRun runHost(const std::string& arguments) {
    // One file per test process: ctest runs the tests of this file side by side.
    std::string errorsFile = ::testing::TempDir() + "host_errors_" + std::to_string(getpid()) + ".txt";
    std::string command = std::string(IDLE_GAME_HOST) + " " + arguments + " 2>" + errorsFile;
    int status = RunCommand(command);
    return HostRun{status, ReadFile(errorsFile)};
}

std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(GameHost, RunsScriptedFramesAndEndsNormally) {
    std::string script = writeFile("host_input.txt",
                                   "# a tap, a drag, the back key and a trip to the background\n"
                                   "0.1 down 0 360 640\n0.2 move 0 370 600\n0.3 up 0 370 600\n"
                                   "0.5 back\n1.0 background\n1.5 foreground\n\n");
    std::string data = ::testing::TempDir() + "host_data_" + std::to_string(getpid());
    HostRun run = runHost("--frames 120 --screen 1080x2340 --seed 7 --input " + script + " --data " + data);
    EXPECT_EQ(run.status, 0) << run.errors;
    struct stat info;
    ASSERT_EQ(stat(data.c_str(), &info), 0) << "the settings folder is created";
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(GameHost, RefusesWhatItCannotUseWithAOneLineReason) {
    struct Case {
        std::string arguments;
        int status;
        std::string reason;
    };
    std::string badScript = writeFile("host_bad_input.txt", "0.1 down 1 2 3\n0.2 jump 1 2 3\n");
    std::string notAFolder = writeFile("host_not_a_folder", "x");
    const Case cases[] = {
        {"--frames 1 --input " + badScript, 1, "line 2"},
        {"--frames 1 --resources /nonexistent/resources", 1, "resources folder not found"},
        {"--frames 1 --data " + notAFolder, 1, "settings folder cannot be used"},
        {"--frames many", 2, "--frames"},
        {"--screen 720by1280", 2, "--screen"},
        {"--bogus 1", 2, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    }
}

TEST(GameHost, WritesTheEngineLogToTheGivenFile) {
    std::string logPath = ::testing::TempDir() + "host_log_" + std::to_string(getpid()) + ".txt";
    std::remove(logPath.c_str());
    HostRun run = runHost("--frames 2 --log " + logPath);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::ifstream log(logPath);
    EXPECT_TRUE(log.good()) << "the log file exists even when nothing was logged";
}
