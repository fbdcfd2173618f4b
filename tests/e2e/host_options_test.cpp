/*
 * Runs game-host as a separate process and checks its command line, its scripted input and the
 * files it leaves. runHost sends a command through the shell and brings back the exit status and
 * both output streams as text for the tests to check. Status 0 stands for a normal end, 1 for a
 * run that could not use a file or folder or could not store its settings, and 2 for a refused
 * command line. The --help output and the README table are turned into the same list of pairs, so
 * the two compare directly.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// Runs game-host with the arguments; the exit status and what it wrote to standard error and output.
struct HostRun {
    int status;
    std::string errors;
    std::string output;
};

// The arguments reach the shell unquoted, so spaces split them and a path in them must hold no
// shell characters. The two streams go to separate files, which lets a test tell a refusal on
// standard error from help on standard output. A second call overwrites both files, so the result
// carries their text and not their paths.
HostRun runHost(const std::string& arguments) {
    // One file per test process: ctest runs the tests of this file side by side.
    std::string stem = ::testing::TempDir() + "host_" + std::to_string(getpid());
    std::string command =
        std::string(IDLE_GAME_HOST) + " " + arguments + " 2>" + stem + "_errors.txt >" + stem + "_output.txt";
    int status = RunCommand(command);
    return HostRun{status, ReadFile(stem + "_errors.txt"), ReadFile(stem + "_output.txt")};
}

// getline drops the line ends, so a final newline adds no empty entry, while a blank line in the
// middle is kept as an empty string. The refusal test relies on this when it counts exactly two
// lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

// One option as --help or the README shows it: "--screen WxH" and its help line.
using OptionLine = std::pair<std::string, std::string>;

// The rows of --help: lines "  --flag METAVAR   help".
std::vector<OptionLine> helpRows(const std::string& help) {
    std::vector<OptionLine> rows;
    for (const std::string& line : lines(help)) {
        // rfind limited to position 0 is a prefix test, so the usage text and blank lines are
        // passed over.
        if (line.rfind("  -", 0) != 0) continue;
        // The search starts at 2 to get past the indentation. Two spaces end the flag, because the
        // single space before a METAVAR belongs to it: in "  --seed N   help" the gap is at 10 and
        // the flag is the 8 characters from 2, "--seed N".
        size_t gap = line.find("  ", 2);
        size_t text = line.find_first_not_of(' ', gap);
        // Without a gap the flag runs to the end of the line and the help is empty; substr at npos
        // would throw.
        rows.emplace_back(line.substr(2, gap - 2), gap == std::string::npos ? "" : line.substr(text));
    }
    return rows;
}

// A table cell of the README as plain text: without code quotes, with its escaped bars.
std::string plainCell(std::string cell) {
    std::string text;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '`') continue;
        // Only the backslash is dropped; the bar itself is added on the next pass, so A\|B becomes
        // A|B.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == '|') continue;
        text += cell[i];
    }
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    // A blank cell has no first character to cut from, so it is answered before substr could throw
    // on npos.
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the first table under the README's "## Run it": "| `--flag METAVAR` | help |".
std::vector<OptionLine> readmeRows(const std::string& readme) {
    std::vector<OptionLine> rows;
    bool inSection = false;
    for (const std::string& line : lines(readme)) {
        // Another level-two heading closes the section again; a "### " heading does not match and
        // leaves it open.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Run it";
        if (!inSection || line.rfind("| `-", 0) != 0) {
            // The table's header and rule lines come before the first row and are skipped; once a
            // row is stored, the first line that is not a row ends the table.
            if (!rows.empty()) break;
            continue;
        }
        size_t middle = line.find(" | ");
        // For "| `-h` | Help |" middle is 6 and the last " |" is at 13, so the cells are the 5
        // characters from 1 and the 13 - 6 - 3 = 4 characters from 9. An escaped bar has a
        // backslash before it and so cannot be taken for the middle.
        rows.emplace_back(plainCell(line.substr(1, middle - 1)),
                          plainCell(line.substr(middle + 3, line.rfind(" |") - middle - 3)));
    }
    return rows;
}

std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is handed to another process.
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
    // The mask leaves out the file type bits of st_mode; the folder must be open to its owner
    // alone.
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
    std::string aFolder = ::testing::TempDir() + "host_input_folder_" + std::to_string(getpid());
    mkdir(aFolder.c_str(), 0700);
    std::string wildScript =
        writeFile("host_wild_input.txt", "0.1 \x01jump\t" + std::string(200, 'z') + "\n");
    // Status 1 goes with an option that reads well but names something unusable, 2 with a command
    // line that is itself wrong. In the wild script's echo "0.1 ", \x01, "jump" and \x09 take 4
    // characters each, which leaves 80 - 16 = 64 for the z's; the newline after them makes the
    // match fail if more were echoed.
    const Case cases[] = {
        {"--frames 1 --input " + aFolder, 1, aFolder + " is a folder, not a script"},
        // The line is echoed with its control bytes escaped, cut to 80 characters.
        {"--frames 1 --input " + wildScript, 1,
         "line 1: not an input event: 0.1 \\x01jump\\x09" + std::string(64, 'z') + "\n"},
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

TEST(GameHost, WritesTheEngineLogAndTheDumpIntoFoldersItMakes) {
    const std::string root = ::testing::TempDir() + "host_out_" + std::to_string(getpid());
    const std::string logPath = root + "/logs/run/log.txt";
    const std::string dumpPath = root + "/dumps/state.json";
    HostRun run = runHost("--frames 2 --log " + logPath + " --dump-state " + dumpPath);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::ifstream log(logPath);
    EXPECT_TRUE(log.good()) << "the log file exists even when nothing was logged";
    rapidjson::Document dump;
    dump.Parse(ReadFile(dumpPath).c_str());
    EXPECT_TRUE(dump.IsObject());
    RunCommand("rm -rf '" + root + "'");
}

TEST(GameHost, HelpListsEveryOptionAsTheReadmeQuotesIt) {
    HostRun help = runHost("--help");
    EXPECT_EQ(help.status, 0) << help.errors;
    EXPECT_EQ(help.errors, "");
    std::vector<OptionLine> rows = helpRows(help.output);
    // Two empty lists would compare equal below, so an unreadable help text has to fail here.
    ASSERT_FALSE(rows.empty()) << help.output;
    EXPECT_EQ(rows, readmeRows(ReadFile(std::string(IDLE_SOURCE_DIR) + "/README.md")))
        << "the README's option table quotes game-host --help";
    EXPECT_EQ(runHost("-h").output, help.output);
}

TEST(GameHost, ARefusedCommandLineSaysWhyInOneLineAndPointsToHelp) {
    struct Case {
        std::string arguments;
        std::string reason;
    };
    // The values sit just past their limits: 4294967296 is one above the largest 32-bit number,
    // and 16385x16384 is one column too wide. A known or unknown option after --log or --data is
    // not taken as its value, and a wrong option after --help still refuses the line.
    const Case cases[] = {
        {"--bogus", "game-host: unknown option --bogus"},
        {"--frames 1 --seed", "game-host: --seed needs a value"},
        {"--seed 4294967296", "game-host: --seed wants a number from 0 to 4294967295, not \"4294967296\""},
        {"--screenshot 2", "game-host: --screenshot wants T:FILE (T seconds of game time), not \"2\""},
        {"--help --frames", "game-host: --frames needs a value"},
        {"--data --bogus", "game-host: unknown option --bogus"},
        {"--log --frames 2", "game-host: --log needs a value"},
        {"--screen 16385x16384",
         "game-host: --screen wants at most 16384 x 16384 pixels in all, not \"16385x16384\""},
        {"--away 0", "game-host: --away wants seconds from 1 to 31536000, not \"0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        std::vector<std::string> said = lines(run.errors);
        // Fatal, because the checks below index both lines.
        ASSERT_EQ(said.size(), 2u) << run.errors;
        EXPECT_EQ(said[0], c.reason);
        EXPECT_NE(said[1].find("--help"), std::string::npos) << said[1];
    }
}

TEST(GameHost, ARunWhoseLastStoreFailedEndsNonZeroAndSaysSo) {
    // A settings file already past the file-size limit: every write of it fails, none ends the process.
    const std::string data = ::testing::TempDir() + "host_fsize_" + std::to_string(getpid());
    mkdir(data.c_str(), 0700);
    const std::string settings = data + "/settings.xml";
    std::ofstream(settings) << "<settings version=\"1\"><string key=\"pad\">" << std::string(8192, 'p')
                            << "</string></settings>";
    const std::string errors = data + "_errors.txt";
    // bash is named because the unit of ulimit -f differs between shells; in bash 4 means 4096
    // bytes, well under the 8192 of padding. exec replaces bash with game-host, so the status is
    // the game's own.
    const int status = RunCommand("bash -c 'ulimit -f 4; exec " + std::string(IDLE_GAME_HOST) +
                                  " --frames 30 --data " + data + "' 2>" + errors + " >/dev/null");
    EXPECT_EQ(status, 1);
    const std::string said = ReadFile(errors);
    EXPECT_NE(said.find("game-host: the last store of the settings failed: " + settings), std::string::npos)
        << said;
    EXPECT_NE(ReadFile(settings).find(std::string(8192, 'p')), std::string::npos);  // the old file is kept
    RunCommand("rm -rf '" + data + "' '" + errors + "'");
}
