// FOR %X IN (set) DO command: the commands it runs, one per item of the
// set with %X replaced. The processor runs them (a batch file writes the
// variable %%X, which its substitution leaves as %X).
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qt {
class Machine;
}

namespace cmd {

// The commands of the loop in order, or the message for a line that is not
// a FOR loop DOS accepts ("Syntax error", "FOR cannot be nested"). An item
// with wildcards stands for the files it matches, in listing order.
struct ForCommands {
    std::vector<std::string> commands;
    std::string_view error;  // empty when the loop may run
};
ForCommands for_commands(qt::Machine& machine, std::string_view tail);

}  // namespace cmd
