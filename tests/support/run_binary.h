// A binary of the build run as a command from a shell script would run it:
// standard input from a string, standard output and error captured, the
// data root given by QUINTREL_ROOT and no session of another run to join.
#pragma once
#include <string>
#include <vector>

namespace qt::test {

struct Ran {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out, err;
};

Ran run_binary(const std::string& binary, std::vector<std::string> args, const std::string& root,
               const std::string& input = {});

}  // namespace qt::test
