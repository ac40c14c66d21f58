// A binary of the build run as a command from a shell script would run it:
// standard input from a string, standard output and error captured, the
// data root given by QUINTREL_ROOT and no session of another run to join.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace qt::test {

struct Ran {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out, err;
};

struct RunOptions {
    std::string input;  // standard input, then its end
    // Variables set for the run (an empty value: removed), after QUINTREL_ROOT
    // and the session variables are set and cleared.
    std::vector<std::pair<std::string, std::string>> env;
    // Standard output's read end closed before the program writes anything,
    // as when "qtcmd /C DIR | head" has its lines.
    bool reader_gone = false;
};

Ran run_binary(const std::string& binary, std::vector<std::string> args, const std::string& root,
               const RunOptions& options);
Ran run_binary(const std::string& binary, std::vector<std::string> args, const std::string& root,
               const std::string& input = {});

}  // namespace qt::test
