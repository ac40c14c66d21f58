// The environment of the command processor and the expansion of PROMPT.
#include "platform/cmd/environment.h"

#include <algorithm>
#include <cstdio>

#include "platform/cmd/command_support.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

// The name is compared as it stands, so callers upper-case it first. The size test comes before
// the index, which keeps entry[name.size()] inside the string, and the '=' test rejects longer
// names: for PATH, "PATHS=1" has 'S' at index 4 and does not match.
bool names_variable(const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry[name.size()] == '=' && entry.compare(0, name.size(), name) == 0;
}

// "Mon 12-21-2026" and "15:16:30.00", as DATE and TIME show them.
std::string prompt_date(qt::Machine& machine) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const qt::DosDateTime now = machine.clock.now();
    char text[32];
    // The remainder keeps the index inside the seven names, with 0 as Sunday.
    std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", kDays[now.weekday % 7], now.month, now.day, now.year);
    return text;
}

std::string prompt_time(qt::Machine& machine) {
    const qt::DosDateTime now = machine.clock.now();
    char text[32];
    // The hour is padded with a space, not a zero: five past nine gives " 9:05:00.00".
    std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", now.hour, now.minute, now.second, now.hundredths);
    return text;
}

std::string current_path_text(qt::Machine& machine) {
    // When the view cannot give the current path, the prompt still shows the drive, as "C:".
    return machine.files.try_current_path().value_or(std::string(1, machine.files.current_drive()) + ":");
}

}  // namespace

std::optional<std::string> environment_value(const qt::Machine& machine, std::string_view name_in) {
    const std::string name = upper(name_in);
    for (const std::string& entry : machine.command.environment)
        if (names_variable(entry, name)) return entry.substr(name.size() + 1);
    return std::nullopt;
}

void set_environment(qt::Machine& machine, std::string_view name_in, std::string_view value) {
    const std::string name = upper(name_in);
    auto& env = machine.command.environment;
    // Erasing before appending keeps one entry per name and moves a changed variable to the end.
    // The value is read only afterwards, so it must not point into an entry erased here.
    env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return names_variable(e, name); }),
              env.end());
    if (!value.empty()) env.push_back(name + "=" + std::string(value));
}

std::string expand_prompt(qt::Machine& machine, std::string_view codes) {
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != '$') {
            text.push_back(codes[i]);
            continue;
        }
        // Steps onto the code letter; a '$' that ends the string gives nothing.
        if (++i >= codes.size()) break;
        // The cast keeps CP437 bytes above 0x7F from reaching toupper as negative values, which it
        // does not accept.
        switch (std::toupper(static_cast<unsigned char>(codes[i]))) {
        case 'P': text += current_path_text(machine); break;
        case 'G': text += '>'; break;
        case 'L': text += '<'; break;
        case 'B': text += '|'; break;
        case 'Q': text += '='; break;
        case '$': text += '$'; break;
        case 'N': text += machine.files.current_drive(); break;
        case 'D': text += prompt_date(machine); break;
        case 'T': text += prompt_time(machine); break;
        case 'V': text += msg::kVersionLine; break;
        // Steps back, blanks the character and steps back again, so "$P$H" shows C:\DOS as C:\DO.
        case 'H': text += "\b \b"; break;
        case 'E': text += '\x1b'; break;
        case '_': text += "\r\n"; break;
        default: break;
        }
    }
    return text;
}

}  // namespace cmd
