// The command processor's environment: SET, PATH and PROMPT write it, batch
// lines read %NAME% from it, the prompt and the program lookup use PROMPT
// and PATH, and host programs get its variables. Names are upper case.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qt {
class Machine;
}

namespace cmd {

// The value of a variable (the name in any case); nothing when unset.
std::optional<std::string> environment_value(const qt::Machine& machine, std::string_view name);
// Sets a variable; an empty value removes it.
void set_environment(qt::Machine& machine, std::string_view name, std::string_view value);

// The prompt text of a PROMPT string: $P $G $N $D $T $V $L $B $Q $$ $H $E
// $_; any other $ code gives nothing.
std::string expand_prompt(qt::Machine& machine, std::string_view codes);
// The prompt shown when PROMPT is not set.
constexpr std::string_view kDefaultPrompt = "$P$G";

}  // namespace cmd
