// 8.3 names, the stable short aliases of long host names, and DOS's
// wildcard matching and name templates.
#include "platform/dos/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>

#include "platform/dos/file_view.h"
#include "platform/dos/name_set.h"

namespace dos {

namespace {

// Turns host file names into DOS 8.3 names that are unique in their directory, and matches or
// rewrites names by DOS wildcards. Naming works in passes over one vector of NamedEntry:
// give_plain_names fills dos_name for host names that are valid as they stand, then number_aliases
// numbers the others. Between the two, an empty dos_name marks an entry that still needs an alias.
// Matching expands name and pattern to 11 fixed columns and compares them, while the templates
// build base and extension separately and join them with a dot.
constexpr std::string_view kSpecialNameChars = "$#@()!%{}~_-'&^`";

bool is_ascii_alnum(char c) {
    // Plain range tests take any char value and keep bytes above 127 out whatever the locale,
    // where isalnum would need an unsigned value.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The text kept from a host name for its alias: DOS characters only,
// upper case.
std::string alias_chars(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Refused characters are dropped, not replaced: "my file" becomes "MYFILE".
        if (is_dos_name_char(c)) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

struct AliasParts {
    std::string base;
    std::string ext;
};

// Leading dots go, the base is the text before the first dot, the
// extension the first three characters after the last one.
AliasParts alias_parts(const std::string& host_name) {
    std::string_view name = host_name;
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    AliasParts parts;
    const auto first_dot = name.find('.');
    const auto last_dot = name.rfind('.');
    // For "archive.tar.gz" the base is "ARCHIVE" and the extension "GZ"; the middle part is lost.
    // Without a dot first_dot is npos and the whole name is the base.
    parts.base = alias_chars(name.substr(0, first_dot));
    if (last_dot != std::string_view::npos) parts.ext = alias_chars(name.substr(last_dot + 1)).substr(0, 3);
    // A name with no DOS character in its base, such as one written wholly in a non-Latin script,
    // still needs a stem to put the number after.
    if (parts.base.empty()) parts.base = "FILE";
    return parts;
}

int digits(int n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// Only ASCII letters change case, as toupper changes them in the C locale
// the process keeps, without a library call for each character.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool is_dos_name_char(char c) {
    // The tilde is among the special characters, so a host file called LONGNA~1.TXT has a plain
    // name of its own, and the numbering has to step over it.
    return is_ascii_alnum(c) || kSpecialNameChars.find(c) != std::string_view::npos;
}

std::string to_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    }
    return true;
}

bool is_valid_83_name(std::string_view name) {
    if (name == "." || name == "..") return false;
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;  // "NAME." is not a host name DOS shows
    // A second dot is caught here: "A.B.C" has the extension "B.C", which is short enough but
    // holds a dot, and a dot is not a name character.
    return std::all_of(base.begin(), base.end(), is_dos_name_char) &&
           std::all_of(ext.begin(), ext.end(), is_dos_name_char);
}

std::string normalize_dos_name(std::string_view name, Wildcards wildcards) {
    return to_upper(cut_dos_name(name, wildcards));
}

std::string cut_dos_name(std::string_view name, Wildcards wildcards) {
    const auto dot = name.find('.');
    if (dot != std::string_view::npos && name.find('.', dot + 1) != std::string_view::npos) return {};
    std::string base(name.substr(0, dot));
    std::string ext = dot == std::string_view::npos ? std::string{} : std::string(name.substr(dot + 1));
    auto ok = [&](char c) {
        return is_dos_name_char(c) || (wildcards == Wildcards::Allow && (c == '*' || c == '?'));
    };
    // An empty base passes only as a pattern with an extension, such as ".TXT" with wildcards
    // allowed.
    if (base.empty() && !(wildcards == Wildcards::Allow && !ext.empty())) return {};
    // The characters are checked before the cut, so a refused one beyond the eighth place still
    // makes the whole name invalid.
    if (!std::all_of(base.begin(), base.end(), ok) || !std::all_of(ext.begin(), ext.end(), ok)) return {};
    base = base.substr(0, 8);
    ext = ext.substr(0, 3);
    return ext.empty() ? base : base + "." + ext;
}

bool is_device_name(std::string_view name) {
    // Just the text before the first dot counts, so "nul.txt" is a device too.
    const std::string_view base = name.substr(0, name.find('.'));
    // Every device's name has three, four or six characters.
    if (base.size() != 3 && base.size() != 4 && base.size() != 6) return false;
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CLOCK$", "LPT1", "LPT2", "LPT3", "COM1", "COM2",
                                    "COM3", "COM4"})
        if (equal_ignoring_case(base, device)) return true;
    return false;
}

namespace {

std::vector<NamedEntry> entries_of(const std::vector<std::string>& host_names) {
    std::vector<NamedEntry> entries(host_names.size());
    for (std::size_t i = 0; i < host_names.size(); ++i) entries[i].host_name = host_names[i];
    return entries;
}

std::vector<std::string> names_of(std::vector<NamedEntry>& entries) {
    std::vector<std::string> names(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) names[i] = std::move(entries[i].dos_name);
    return names;
}

}  // namespace

void give_plain_names(std::vector<NamedEntry>& entries) {
    // The names given so far, by the place of the entry that has each, in a
    // table of open slots: of host names equal but for case, the first in
    // byte order takes the name, whatever the order they came in.
    constexpr std::uint32_t kFree = UINT32_MAX;
    // A power of two lets the mask below replace a division, and at least twice as many slots as
    // entries means a probe always comes to a free one.
    std::size_t slots = 16;
    while (slots < 2 * entries.size()) slots *= 2;
    std::vector<std::uint32_t> table(slots, kFree);
    const std::hash<std::string> hash;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const std::string& host = entries[i].host_name;
        // Entries skipped here keep an empty dos_name and so fall to the alias pass: names with a
        // leading dot, names that are not 8.3, and device names.
        if (host.empty() || host.front() == '.' || !is_valid_83_name(host) || is_device_name(host)) continue;
        std::string upper = to_upper(host);
        for (std::size_t slot = hash(upper) & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
            const std::uint32_t holder = table[slot];
            if (holder == kFree) {
                table[slot] = i;
                entries[i].dos_name = std::move(upper);
                break;
            }
            // Another name sits in this slot, so the probe moves on to the next, wrapping round at
            // the end of the table.
            if (entries[holder].dos_name != upper) continue;
            // "README" sorts before "readme" in byte order, so it takes the name even if it comes
            // later. The loser's dos_name is emptied, which sends it to the alias pass, and the
            // slot now points to the winner for later comparisons.
            if (host < entries[holder].host_name) {
                entries[i].dos_name = std::move(entries[holder].dos_name);
                entries[holder].dos_name.clear();
                table[slot] = i;
            }
            break;
        }
    }
}

void number_aliases(std::vector<NamedEntry>& entries, std::vector<std::uint32_t> fresh, EntryNameSet& taken,
                    const std::set<std::string>& freed) {
    // Sorting by host name makes the numbers independent of the order in which the directory was
    // read.
    std::sort(fresh.begin(), fresh.end(),
              [&](std::uint32_t a, std::uint32_t b) { return entries[a].host_name < entries[b].host_name; });
    // Where the numbering of each base and extension goes on, so that many
    // long names of one prefix do not try every number again.
    std::unordered_map<std::string, int> next_number;
    for (std::uint32_t i : fresh) {
        NamedEntry& e = entries[i];
        int& start = next_number[alias_key(e.host_name)];
        // A key seen for the first time starts from 0 in the map, hence the max with 1. "longname
        // one.txt" and "longname two.txt" share the key "LONGNA.TXT": the first gets LONGNA~1.TXT
        // and the second goes straight to 2.
        for (int n = std::max(start, 1);; ++n) {
            std::string alias = numbered_alias(e.host_name, n);
            // The lookup is needed even with a counter for each key, because plain names may look
            // like aliases, and from 10 on different keys can shorten to the same stem. Names in
            // freed are passed over in the same way.
            if (freed.count(alias) || taken.contains(alias)) continue;
            start = n + 1;
            e.dos_name = std::move(alias);
            // The entry has its name before its index goes into taken, which is handed the index
            // alone.
            taken.insert(i);
            break;
        }
    }
}

void assign_dos_names(std::vector<NamedEntry>& entries) {
    // Plain names first, so that no alias can take a name a host file has.
    give_plain_names(entries);
    EntryNameSet taken(entries);
    std::vector<std::uint32_t> fresh;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        if (entries[i].dos_name.empty()) fresh.push_back(i);
        else taken.insert(i);
    }
    number_aliases(entries, std::move(fresh), taken, {});
}

std::vector<std::string> plain_dos_names(const std::vector<std::string>& host_names) {
    std::vector<NamedEntry> entries = entries_of(host_names);
    give_plain_names(entries);
    return names_of(entries);
}

std::string alias_key(const std::string& host_name) {
    const AliasParts parts = alias_parts(host_name);
    // Six characters are what a one-digit number leaves of the base. The dot is there even without
    // an extension.
    return parts.base.substr(0, 6) + '.' + parts.ext;
}

std::string numbered_alias(const std::string& host_name, int n) {
    const AliasParts parts = alias_parts(host_name);
    // The tilde and the digits must fit in the eight characters with the stem: "longfilename.text"
    // gives LONGFI~7.TEX for 7 and LONGF~12.TEX for 12. The number may have seven digits at most,
    // or the room left would fall below zero.
    const std::size_t keep = std::min<std::size_t>(parts.base.size(), 8 - digits(n) - 1);
    std::string alias = parts.base.substr(0, keep) + "~" + std::to_string(n);
    if (!parts.ext.empty()) alias += "." + parts.ext;
    return alias;
}

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names) {
    std::vector<NamedEntry> entries = entries_of(host_names);
    assign_dos_names(entries);
    return names_of(entries);
}

void split_name(std::string_view name, std::string& base, std::string& ext) {
    const auto dot = name.find('.');
    // base is overwritten before ext is cut from name, so name must not be a view into either
    // output string.
    base = std::string(name.substr(0, dot));
    ext = dot == std::string_view::npos ? std::string{} : std::string(name.substr(dot + 1));
}

namespace {

// One part of a pattern padded to its field width; "*" fills with "?".
std::string field(std::string_view part, std::size_t width) {
    std::string out;
    for (char c : part) {
        if (out.size() == width) break;
        if (c == '*') {
            // Whatever follows the star in its part is ignored: "A*B" in a field of 8 becomes "A"
            // and seven question marks.
            out.append(width - out.size(), '?');
            break;
        }
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    out.append(width - out.size(), ' ');
    return out;
}

}  // namespace

std::string pattern_fields(std::string_view pattern) {
    std::string base, ext;
    split_name(pattern, base, ext);
    return field(base, 8) + field(ext, 3);
}

bool has_wildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return true;
    // "REPORT.TXT" becomes "REPORT  TXT", so names and patterns line up column by column, both in
    // upper case.
    const std::string p = pattern_fields(pattern);
    // The entries "." and ".." are names without an extension, as DOS keeps
    // them: "*.*" and "*." list them, "*.EXE" does not.
    const std::string n = name == "." || name == ".." ? std::string(name) + std::string(11 - name.size(), ' ')
                                                      : pattern_fields(name);
    for (std::size_t i = 0; i < 11; ++i) {
        // A question mark also matches the padding blank, so "A?.TXT" finds "A.TXT"; a blank in
        // the pattern matches nothing but a blank.
        if (p[i] != '?' && p[i] != n[i]) return false;
    }
    return true;
}

std::string apply_template(std::string_view name, std::string_view templ) {
    std::string nb, ne, tb, te;
    split_name(name, nb, ne);
    split_name(templ, tb, te);
    auto part = [](const std::string& source, const std::string& t, std::size_t width) {
        std::string out;
        for (std::size_t i = 0; i < t.size() && out.size() < width; ++i) {
            if (t[i] == '*') {
                // The star copies from its own place in the template: "?X*.BAK" on "REPORT.TXT"
                // takes R, puts X, then adds "PORT", giving "RXPORT.BAK".
                if (i < source.size()) out += source.substr(i);
                break;
            }
            if (t[i] == '?') {
                if (i < source.size()) out.push_back(source[i]);
            } else {
                out.push_back(t[i]);
            }
        }
        // The loop checks the width before each step, but a star can add more than fits, so the
        // result is cut once more.
        return to_upper(out.substr(0, std::min(out.size(), width)));
    };
    const std::string base = part(nb, tb, 8);
    const std::string ext = part(ne, te, 3);
    return ext.empty() ? base : base + "." + ext;
}

bool is_usable_host_name(std::string_view name) {
    constexpr std::size_t kLongestHostName = 255;
    return !name.empty() && name.size() <= kLongestHostName && name.front() != '.' &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string apply_host_template(std::string_view host_name, std::string_view templ) {
    const std::size_t dot = host_name.rfind('.');
    // The host name splits at its last dot but the template at its first: "*.bak" on "a.b.txt"
    // gives "a.b.bak". A template without a dot drops the extension.
    const std::string_view nb = host_name.substr(0, dot);
    const std::string_view ne = dot == std::string_view::npos ? std::string_view{} : host_name.substr(dot + 1);
    std::string tb, te;
    split_name(templ, tb, te);
    auto part = [](std::string_view source, const std::string& t) {
        std::string out;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '*') {
                if (i < source.size()) out += source.substr(i);
                break;
            }
            if (t[i] != '?') out.push_back(t[i]);
            else if (i < source.size()) out.push_back(source[i]);
        }
        return out;
    };
    const std::string base = part(nb, tb);
    const std::string ext = part(ne, te);
    // ".profile" has an empty base here, so "*.bak" on it yields "" rather than a hidden ".bak".
    if (base.empty()) return {};
    return ext.empty() ? base : base + "." + ext;
}

std::vector<std::string> split_nonempty(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    // The last piece has no separator after it to push it, so it is added here; empty text gives
    // an empty list.
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace dos
