// game-host: plays the phone's part for the game library on a desktop.
#include <csignal>
#include <cstdio>
#include <string>

#include "host_options.h"
#include "host_runner.h"

int main(int argc, char** argv) {
    // Past a file-size limit a write fails (and is reported) instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    HostOptions options;
    std::string error;
    if (!HostOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "game-host: %s\n%s\n", error.c_str(), HostOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(HostOptions::helpText().c_str(), stdout);
        return 0;
    }
    HostRunner runner(options);
    return runner.run();
}
