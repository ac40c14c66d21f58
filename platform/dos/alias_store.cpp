// Stable short names: the assignments of one host directory read, brought
// up to date with the names the directory holds now, and written back under
// a lock.
#include "platform/dos/alias_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/dos_names.h"
#include "platform/devices/system_file.h"

namespace dos {

namespace {

constexpr std::string_view kMagic = "QTNAMES 1";

std::string hex_hash(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = digits[h & 15];
    return out;
}

// Host names may hold any byte but "/" and NUL: blanks, control
// characters and "%" are written as %XX.
std::string escape(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c <= ' ' || c == '%' || c == 127) {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            out.push_back(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

struct Stored {
    std::map<std::string, std::string> alias_of;  // host name -> alias
    std::set<std::string> freed;                  // freed in this session
};

Stored parse(const std::string& text, const std::string& host_dir, const std::string& session) {
    Stored stored;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return stored;
    if (!std::getline(in, line) || line != "D " + escape(host_dir)) return stored;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, alias, rest;
        fields >> kind >> alias >> rest;
        if (kind == "A" && !alias.empty() && !rest.empty()) stored.alias_of[unescape(rest)] = alias;
        else if (kind == "F" && !alias.empty() && unescape(rest) == session) stored.freed.insert(alias);
    }
    return stored;
}

std::string format(const Stored& stored, const std::string& host_dir, const std::string& session) {
    std::string out(kMagic);
    out += "\nD " + escape(host_dir) + "\n";
    for (const auto& [host, alias] : stored.alias_of) out += "A " + alias + " " + escape(host) + "\n";
    for (const std::string& alias : stored.freed) out += "F " + alias + " " + escape(session) + "\n";
    return out;
}

std::string read_fd(int fd) {
    std::string text;
    char buf[8192];
    ssize_t got;
    while ((got = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0)
        text.append(buf, static_cast<std::size_t>(got));
    return text;
}

bool write_fd(int fd, const std::string& text) {
    if (::ftruncate(fd, 0) != 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Brings the assignments up to date with the host names the directory
// holds now; names[i] is filled for every long name. True when the stored
// text must change.
bool assign(Stored& stored, const std::vector<std::string>& host_names, std::vector<std::string>& names) {
    bool changed = false;
    std::unordered_set<std::string> present(host_names.begin(), host_names.end());
    for (auto it = stored.alias_of.begin(); it != stored.alias_of.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        // The file is gone (removed or renamed on the host): its alias is
        // freed, but no other file gets it in this session.
        stored.freed.insert(it->second);
        it = stored.alias_of.erase(it);
        changed = true;
    }
    std::unordered_set<std::string> taken(stored.freed.begin(), stored.freed.end());
    for (const std::string& n : names)
        if (!n.empty()) taken.insert(n);
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        if (!names[i].empty()) continue;
        auto kept = stored.alias_of.find(host_names[i]);
        // A kept alias gives way only to a host file that has it as its own name.
        if (kept != stored.alias_of.end() && taken.insert(kept->second).second) {
            names[i] = kept->second;
        } else {
            fresh.push_back(i);
        }
    }
    std::sort(fresh.begin(), fresh.end(), [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });
    std::unordered_map<std::string, int> next_number;
    for (std::size_t i : fresh) {
        int& start = next_number[alias_key(host_names[i])];
        for (int n = std::max(start, 1);; ++n) {
            std::string alias = numbered_alias(host_names[i], n);
            if (taken.insert(alias).second) {
                start = n + 1;
                stored.alias_of[host_names[i]] = alias;
                names[i] = std::move(alias);
                changed = true;
                break;
            }
        }
    }
    return changed;
}

}  // namespace

std::string alias_session_id() {
    if (const char* session = std::getenv("QUINTREL_SESSION"); session && *session) return session;
    return "process " + std::to_string(::getpid());
}

AliasStore::AliasStore(std::string data_root) {
    if (data_root.empty()) return;
    m_dir = data_root + "/names";
}

std::vector<std::string> AliasStore::names_for(const std::string& host_dir,
                                               const std::vector<std::string>& host_names) const {
    std::vector<std::string> names = plain_dos_names(host_names);
    const bool has_long = std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
    if (!has_long) return names;
    int fd = -1;
    if (!m_dir.empty()) {
        ::mkdir(m_dir.c_str(), 0700);
        // A FIFO in the store's place would hold the read for ever: only a
        // regular file is used, and the names are then the session's own.
        fd = qt::open_system_file(m_dir + "/" + hex_hash(host_dir), O_RDWR | O_CREAT);
    }
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        if (fd >= 0) ::close(fd);
        return assign_dos_names(host_names);
    }
    const std::string session = alias_session_id();
    const std::string text = read_fd(fd);
    Stored stored = parse(text, host_dir, session);
    assign(stored, host_names, names);
    const std::string updated = format(stored, host_dir, session);
    if (updated != text) write_fd(fd, updated);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return names;
}

}  // namespace dos
