/*
 * Runs the game when parsing yields options; otherwise prints the message, to stdout for exit code
 * 0 and stderr for others.
 */
#include "app/CommandLine.h"
#include "app/GameHost.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    wf::ParsedCommandLine parsed = wf::ParseCommandLine(args);
    if (!parsed.Options) {
        std::fputs((parsed.Message + "\n").c_str(), parsed.ExitCode == 0 ? stdout : stderr);
        return parsed.ExitCode;
    }
    return wf::RunGame(*parsed.Options);
}
