// FOR: the parsing of the loop and the expansion of its set.
#include "platform/cmd/commands/for.h"

#include <cctype>

#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/dos/dos_names.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

// ForCommands::error is a string_view, so its text has to outlive the call that sets it; a literal
// does.
constexpr std::string_view kNested = "FOR cannot be nested";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void skip_blanks(std::string_view text, std::size_t& i) {
    while (i < text.size() && is_blank(text[i])) ++i;
}

// The next word, up to a blank or the end.
std::string next_word(std::string_view text, std::size_t& i) {
    // Moves i past the word, so successive calls walk along the tail. An opening parenthesis ends
    // a word too: "IN(A B)" gives "IN" and leaves i on the "(". At the end of the text the word is
    // empty.
    skip_blanks(text, i);
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i]) && text[i] != '(') ++i;
    return std::string(text.substr(start, i - start));
}

// The items of the set: split at blanks, commas, semicolons and "=".
std::vector<std::string> set_items(std::string_view set) {
    std::vector<std::string> items;
    std::string item;
    for (char c : set) {
        if (is_blank(c) || c == ',' || c == ';' || c == '=') {
            // A run of separators makes no empty items: "A,,B" gives A and B. The clear() puts the
            // moved-from string back into a known state before it is filled again.
            if (!item.empty()) items.push_back(std::move(item));
            item.clear();
        } else {
            item.push_back(c);
        }
    }
    // The last item has no separator after it to push it.
    if (!item.empty()) items.push_back(std::move(item));
    return items;
}

// The files a wildcard item matches, named with the drive and path typed.
void add_matches(qt::Machine& machine, const std::string& item, std::vector<std::string>& names) {
    // A path that does not exist matches nothing, as in DOS.
    const dos::Result<dos::FileSpec> spec = machine.files.try_parse_file_spec(item);
    if (!spec) return;
    const dos::Result<std::vector<dos::DirEntry>> listed = machine.files.try_list(dos::FileView::dos_text(spec->directory), spec->pattern);
    if (!listed) return;
    for (const dos::DirEntry& e : *listed) {
        if (e.attributes & (dos::attr::kDirectory | dos::attr::kHidden | dos::attr::kVolume)) continue;
        // The listing gives bare names; the typed prefix goes back in front so that the command
        // finds the file from the current directory.
        names.push_back(spec->typed_prefix + e.name);
    }
}

// The command with every %X (the variable's letter) replaced by the value.
std::string with_value(std::string_view command, char variable, const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < command.size(); ++i) {
        // The letter must match in case as well. Only the command is scanned, never the inserted
        // value, so a "%X" inside a value stays. "TYPE %X" with A.TXT becomes "TYPE A.TXT".
        if (command[i] == '%' && i + 1 < command.size() && command[i + 1] == variable) {
            out += value;
            ++i;
        } else {
            out.push_back(command[i]);
        }
    }
    return out;
}

}  // namespace

// Reads variable, IN, set, DO and command in that order through the one index i, and returns at
// the first part that does not fit. Every command is built before the caller gets any, so files
// that the loop creates do not join it. A set that yields no values gives no commands and no
// error.
ForCommands for_commands(qt::Machine& machine, std::string_view tail) {
    ForCommands result;
    std::size_t i = 0;
    const std::string variable = next_word(tail, i);
    if (variable.size() != 2 || variable[0] != '%' || is_blank(variable[1]) || variable[1] == '%') {
        result.error = msg::kSyntaxError;
        return result;
    }
    if (upper(next_word(tail, i)) != "IN") {
        result.error = msg::kSyntaxError;
        return result;
    }
    skip_blanks(tail, i);
    // The first ")" closes the set, so no item can contain one. The size test below comes before
    // tail[i] because the tail may end here.
    const std::size_t close = tail.find(')', i);
    if (i >= tail.size() || tail[i] != '(' || close == std::string_view::npos) {
        result.error = msg::kSyntaxError;
        return result;
    }
    const std::vector<std::string> items = set_items(tail.substr(i + 1, close - i - 1));
    i = close + 1;
    if (upper(next_word(tail, i)) != "DO") {
        result.error = msg::kSyntaxError;
        return result;
    }
    skip_blanks(tail, i);
    const std::string_view command = tail.substr(i);
    if (trim(command).empty()) {
        result.error = msg::kSyntaxError;
        return result;
    }
    // A separate index, so that looking at the first word leaves the command whole.
    std::size_t after_word = 0;
    if (upper(next_word(command, after_word)) == "FOR") {
        result.error = kNested;
        return result;
    }
    std::vector<std::string> values;
    for (const std::string& item : items) {
        if (dos::has_wildcards(item))
            add_matches(machine, item, values);
        else
            values.push_back(item);
    }
    for (const std::string& value : values) result.commands.push_back(with_value(command, variable[1], value));
    return result;
}

}  // namespace cmd
