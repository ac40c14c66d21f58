// 8.3 names, the stable short aliases of long host names, and DOS's
// wildcard matching and name templates.
#include "platform/dos/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/file_view.h"

namespace dos {

namespace {

constexpr std::string_view kSpecialNameChars = "$#@()!%{}~_-'&^`";

bool is_ascii_alnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The text kept from a host name for its alias: DOS characters only,
// upper case.
std::string alias_chars(std::string_view text) {
    std::string out;
    for (char c : text) {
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
    parts.base = alias_chars(name.substr(0, first_dot));
    if (last_dot != std::string_view::npos) parts.ext = alias_chars(name.substr(last_dot + 1)).substr(0, 3);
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
    if (base.empty() && !(wildcards == Wildcards::Allow && !ext.empty())) return {};
    if (!std::all_of(base.begin(), base.end(), ok) || !std::all_of(ext.begin(), ext.end(), ok)) return {};
    base = base.substr(0, 8);
    ext = ext.substr(0, 3);
    return ext.empty() ? base : base + "." + ext;
}

bool is_device_name(std::string_view name) {
    const std::string_view base = name.substr(0, name.find('.'));
    // Every device's name has three, four or six characters.
    if (base.size() != 3 && base.size() != 4 && base.size() != 6) return false;
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CLOCK$", "LPT1", "LPT2", "LPT3", "COM1", "COM2",
                                    "COM3", "COM4"})
        if (equal_ignoring_case(base, device)) return true;
    return false;
}

std::vector<std::string> plain_dos_names(const std::vector<std::string>& host_names) {
    std::vector<std::string> names(host_names.size());
    // The names given so far, by the index of the host name that has each,
    // in a table of open slots: of host names equal but for case, the
    // first in byte order takes the name, whatever the order they came in.
    constexpr std::size_t kFree = SIZE_MAX;
    std::size_t slots = 16;
    while (slots < 2 * host_names.size()) slots *= 2;
    std::vector<std::size_t> table(slots, kFree);
    const std::hash<std::string> hash;
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        const std::string& host = host_names[i];
        if (host.empty() || host.front() == '.' || !is_valid_83_name(host) || is_device_name(host)) continue;
        std::string upper = to_upper(host);
        for (std::size_t slot = hash(upper) & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
            const std::size_t holder = table[slot];
            if (holder == kFree) {
                table[slot] = i;
                names[i] = std::move(upper);
                break;
            }
            if (names[holder] != upper) continue;
            if (host < host_names[holder]) {
                names[i] = std::move(names[holder]);
                names[holder].clear();
                table[slot] = i;
            }
            break;
        }
    }
    return names;
}

std::string alias_key(const std::string& host_name) {
    const AliasParts parts = alias_parts(host_name);
    return parts.base.substr(0, 6) + '.' + parts.ext;
}

std::string numbered_alias(const std::string& host_name, int n) {
    const AliasParts parts = alias_parts(host_name);
    const std::size_t keep = std::min<std::size_t>(parts.base.size(), 8 - digits(n) - 1);
    std::string alias = parts.base.substr(0, keep) + "~" + std::to_string(n);
    if (!parts.ext.empty()) alias += "." + parts.ext;
    return alias;
}

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names) {
    std::vector<std::size_t> order(host_names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });
    // Plain names first, so that no alias can take a name a host file has.
    std::vector<std::string> names = plain_dos_names(host_names);
    std::unordered_set<std::string> taken(names.begin(), names.end());
    // Where the numbering of each base and extension goes on, so that many
    // long names of one prefix do not try every number again.
    std::unordered_map<std::string, int> next_number;
    for (std::size_t i : order) {
        if (!names[i].empty()) continue;
        int& start = next_number[alias_key(host_names[i])];
        for (int n = std::max(start, 1);; ++n) {
            std::string alias = numbered_alias(host_names[i], n);
            if (taken.insert(alias).second) {
                start = n + 1;
                names[i] = std::move(alias);
                break;
            }
        }
    }
    return names;
}

void split_name(std::string_view name, std::string& base, std::string& ext) {
    const auto dot = name.find('.');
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
    const std::string p = pattern_fields(pattern);
    // The entries "." and ".." are names without an extension, as DOS keeps
    // them: "*.*" and "*." list them, "*.EXE" does not.
    const std::string n = name == "." || name == ".." ? std::string(name) + std::string(11 - name.size(), ' ')
                                                      : pattern_fields(name);
    for (std::size_t i = 0; i < 11; ++i) {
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
                if (i < source.size()) out += source.substr(i);
                break;
            }
            if (t[i] == '?') {
                if (i < source.size()) out.push_back(source[i]);
            } else {
                out.push_back(t[i]);
            }
        }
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
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace dos
