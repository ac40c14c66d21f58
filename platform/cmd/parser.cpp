// The command line parser: pipes, redirections, the command word and the
// arguments and switches of a command tail.
#include "platform/cmd/parser.h"

#include <cctype>

#include "platform/cmd/command.h"
#include "platform/dos/file_view.h"

namespace cmd {

// Splits typed text in stages, each working on what the one before left over. parse_line cuts a
// line at its pipes and lifts out the redirections, split_command_word takes the command off a
// segment's text, and parse_invocation divides the tail into arguments and switches. No state is
// kept between calls; bad input shows in the results, as a flag in ParsedLine, an empty word or an
// empty optional.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

std::string trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string upper(std::string_view text) {
    std::string out(text);
    // toupper is undefined for negative values other than EOF, so characters above 7Fh go through
    // unsigned char first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string unquote(std::string_view text) {
    // The size check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

namespace {

bool ends_target(char c) { return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|'; }

// Reads a redirection target from position i (blanks before it skipped).
// Quotes may enclose a target; they are not part of the name.
std::string read_target(std::string_view line, std::size_t& i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string target;
    bool quoted = false;
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
            // A quote may open in mid-name: A" "B gives the target "A B", and an unclosed one
            // takes in the rest of the line.
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && ends_target(c)) break;
        target.push_back(c);
        ++i;
    }
    return target;
}

}  // namespace

ParsedLine parse_line(std::string_view line) {
    ParsedLine parsed;
    Segment current;
    bool quoted = false;
    // An empty line passes as one empty segment, because nothing follows and nothing came before.
    // "| X" and "X |" each leave an empty stage and set the error.
    auto finish_segment = [&](bool more_follow) {
        if (trim(current.text).empty() && (more_follow || !parsed.segments.empty()))
            parsed.syntax_error = true;
        parsed.segments.push_back(std::move(current));
        current = Segment{};
    };
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') quoted = !quoted;
        if (quoted || (c != '<' && c != '>' && c != '|')) {
            current.text.push_back(c);
            ++i;
            continue;
        }
        if (c == '|') {
            ++i;
            finish_segment(true);
            continue;
        }
        // With ">>>F" two characters are taken, the third ends the target at once, and the empty
        // target becomes a syntax error. "<<" fails the same way.
        bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
        i += append ? 2 : 1;
        std::string target = read_target(line, i);
        if (target.empty()) parsed.syntax_error = true;
        if (c == '<')
            current.input = target;
        else
            current.output = OutputRedirect{target, append};
        // A blank keeps the words on both sides of the redirection apart.
        if (i < line.size() && line[i] != ' ' && line[i] != '\t' && !current.text.empty() &&
            current.text.back() != ' ')
            current.text.push_back(' ');
    }
    finish_segment(false);
    return parsed;
}

namespace {

bool ends_command_word(char c) {
    return c == ' ' || c == '\t' || c == '/' || c == ',' || c == ';' || c == '=' || c == '+' || c == '"' ||
           c == '[' || c == ']';
}

}  // namespace

CommandWord split_command_word(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_separator(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !ends_command_word(text[i])) ++i;
    // The stop character stays at the front of the tail: "DIR/W" gives "DIR" and "/W". Text that
    // starts with "+" gives an empty word, which the caller has to handle.
    return CommandWord{std::string(text.substr(start, i - start)), std::string(text.substr(i))};
}

std::optional<char> drive_change_letter(std::string_view word) {
    const dos::FileView::DrivePath typed = dos::FileView::split_drive(word);
    if (!std::isalpha(static_cast<unsigned char>(typed.drive))) return std::nullopt;
    if (!typed.path.empty() && typed.path != "\\") return std::nullopt;
    return typed.drive;
}

std::optional<Device> device_name(std::string_view target) {
    std::string name = upper(trim(target));
    // "LPT1:" and "NUL:" name the device as "LPT1" and "NUL" do.
    if (name.size() > 2 && name.back() == ':') name.pop_back();
    name = std::string(dos::FileView::last_name(name));
    std::size_t dot = name.find('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    if (name == "NUL") return Device::Nul;
    if (name == "CON") return Device::Con;
    if (name == "PRN" || name == "LPT1" || name == "LPT2" || name == "LPT3") return Device::Prn;
    if (name == "AUX" || name == "COM1" || name == "COM2") return Device::Aux;
    return std::nullopt;
}

bool Invocation::has_switch(std::string_view s) const {
    // Switches are stored in upper case without the slash, so s may be in either case but must not
    // include one.
    std::string wanted = upper(s);
    for (const std::string& sw : switches)
        if (sw == wanted) return true;
    return false;
}

std::optional<std::string> Invocation::switch_value(char letter) const {
    std::optional<std::string> value;
    for (const std::string& sw : switches)
        if (sw.size() > 1 && sw[0] == letter) value = sw.substr(1);
    return value;
}

// Arguments end at a separator or a "/" outside quotes; a switch is "/"
// and what follows up to the next separator, "/", "+" or quote
// ("A.TXT/A+B.TXT" is a name, /A and "+B.TXT"; FIND's /V"x" is /V and
// "x"; SORT's "/+5" keeps its leading "+"). Quotes stay in the argument
// so that a command such as FIND can tell a quoted string.
Invocation parse_invocation(std::string_view name, std::string_view tail) {
    Invocation inv;
    inv.name = upper(name);
    inv.tail = std::string(tail);
    std::size_t i = 0;
    while (i < tail.size()) {
        char c = tail[i];
        if (is_separator(c)) {
            ++i;
            continue;
        }
        bool is_switch = c == '/';
        if (is_switch) ++i;
        std::string token;
        bool quoted = false;
        while (i < tail.size()) {
            char t = tail[i];
            if (is_switch && (t == '+' || t == '"') && !token.empty()) break;
            if (t == '"') quoted = !quoted;
            if (!quoted && (is_separator(t) || t == '/')) break;
            token.push_back(t);
            ++i;
        }
        if (is_switch) {
            if (!token.empty()) inv.switches.push_back(upper(token));
        } else {
            inv.args.push_back(token);
        }
    }
    return inv;
}

}  // namespace cmd
