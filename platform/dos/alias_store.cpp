// Stable short names: the assignments of one host directory read, brought
// up to date with the names the directory holds now, and written back under
// a lock.
#include "platform/dos/alias_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/dos/dos_names.h"
#include "platform/dos/name_set.h"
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

std::string read_fd(int fd) {
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    ssize_t got;
    while ((got = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0)
        text.append(buf, static_cast<std::size_t>(got));
    return text;
}

// The whitespace-separated fields of a stored line (the host names in it
// are escaped, so they hold none).
std::vector<std::string_view> fields_of(std::string_view line, std::size_t most) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (fields.size() < most) {
        while (at < line.size() && blank(line[at])) ++at;
        if (at == line.size()) break;
        const std::size_t from = at;
        while (at < line.size() && !blank(line[at])) ++at;
        fields.push_back(line.substr(from, at - from));
    }
    return fields;
}

// The stored text written again, compared with the old one as it is made:
// from the first difference on it goes to the file in blocks, over the old
// text, which is cut to the new length at the end. A text that stays the
// same is not written at all. Where a write fails (a full disk) the old
// text is put back as it was, in the room it had: the files it names keep
// their aliases, and the new ones are numbered alike at the next listing.
class Rewrite {
public:
    Rewrite(const std::string& old, int fd) : m_old(old), m_fd(fd) {}
    void add(std::string_view piece) {
        if (!m_differs) {
            if (m_old.compare(m_at, piece.size(), piece) == 0) {
                m_at += piece.size();
                return;
            }
            m_differs = true;
            m_written = m_at;
        }
        m_block += piece;
        if (m_block.size() >= kBlock) flush();
    }
    void finish() {
        if (m_differs) flush();
        else if (m_at == m_old.size()) return;
        else m_written = m_at;
        if (m_ok && ::ftruncate(m_fd, static_cast<off_t>(m_written)) == 0) return;
        // The old text again from where the new one began.
        m_ok = write_at(m_old.data() + m_at, m_old.size() - m_at, m_at) &&
               ::ftruncate(m_fd, static_cast<off_t>(m_old.size())) == 0;
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    bool write_at(const char* data, std::size_t size, std::size_t at) const {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(at + done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    void flush() {
        if (m_ok && !write_at(m_block.data(), m_block.size(), m_written)) m_ok = false;
        m_written += m_block.size();
        m_block.clear();
    }
    const std::string& m_old;
    const int m_fd;
    std::size_t m_at = 0;       // the old text matched so far
    bool m_differs = false;
    std::size_t m_written = 0;  // where the next block goes
    std::string m_block;
    bool m_ok = true;           // no write failed
};

// The stored assignments brought up to date with the entries the directory
// holds now, every long name given its alias, and the store's file (which
// held text) written again where that changed.
void assign(std::vector<NamedEntry>& entries, const std::string& text, const std::string& host_dir,
            const std::string& session, int fd) {
    // The entries by host name, to find those the stored lines name.
    std::vector<std::uint32_t> by_host(entries.size());
    for (std::uint32_t i = 0; i < by_host.size(); ++i) by_host[i] = i;
    std::sort(by_host.begin(), by_host.end(),
              [&](std::uint32_t a, std::uint32_t b) { return entries[a].host_name < entries[b].host_name; });
    const auto present = [&](const std::string& host) -> std::optional<std::uint32_t> {
        const auto it = std::lower_bound(by_host.begin(), by_host.end(), host,
                                         [&](std::uint32_t i, const std::string& h) { return entries[i].host_name < h; });
        if (it == by_host.end() || entries[*it].host_name != host) return std::nullopt;
        return *it;
    };
    std::vector<bool> is_long(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) is_long[i] = entries[i].dos_name.empty();

    // The stored lines: a long name's alias goes to its entry for now, one
    // kept for a name that is plain now stays aside (it is written back), and
    // the alias of a file that is gone (removed or renamed on the host) is
    // freed, but no other file gets it in this session. A later line for a
    // name stands over an earlier one.
    std::set<std::string> freed;
    std::map<std::uint32_t, std::string> kept_aside;
    std::map<std::string, std::string> gone;  // host name -> alias
    // Text that is not the store of this directory is written over whole.
    std::size_t at = 0;
    for (int line_number = 0; at < text.size(); ++line_number) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (line_number == 0) {
            if (line != kMagic) break;
            continue;
        }
        if (line_number == 1) {
            if (line != "D " + escape(host_dir)) break;
            continue;
        }
        const std::vector<std::string_view> fields = fields_of(line, 3);
        if (fields.size() < 3) continue;
        if (fields[0] == "A") {
            std::string host = unescape(fields[2]);
            if (const std::optional<std::uint32_t> i = present(host)) {
                if (is_long[*i]) entries[*i].dos_name = std::string(fields[1]);
                else kept_aside[*i] = std::string(fields[1]);
            } else {
                gone[std::move(host)] = std::string(fields[1]);
            }
        } else if (fields[0] == "F" && unescape(fields[2]) == session) {
            freed.insert(std::string(fields[1]));
        }
    }
    for (const auto& [host, alias] : gone) freed.insert(alias);
    gone.clear();

    // The plain names are taken; a kept alias stays with its file unless a
    // host file has it as its own name (or a file before it kept it).
    EntryNameSet taken(entries);
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        if (!is_long[i]) taken.insert(i);
    std::vector<std::uint32_t> fresh;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        if (!is_long[i]) continue;
        NamedEntry& e = entries[i];
        if (!e.dos_name.empty() && !freed.count(e.dos_name) && taken.insert(i)) continue;
        e.dos_name.clear();
        fresh.push_back(i);
    }
    number_aliases(entries, std::move(fresh), taken, freed);

    Rewrite out(text, fd);
    out.add(kMagic);
    out.add("\nD " + escape(host_dir) + "\n");
    std::string line;
    for (std::uint32_t i : by_host) {
        const std::string* alias = nullptr;
        if (is_long[i]) alias = &entries[i].dos_name;
        else if (const auto it = kept_aside.find(i); it != kept_aside.end()) alias = &it->second;
        if (!alias) continue;
        line = "A " + *alias + " " + escape(entries[i].host_name) + "\n";
        out.add(line);
    }
    const std::string session_text = escape(session);
    for (const std::string& alias : freed) {
        line = "F " + alias + " " + session_text + "\n";
        out.add(line);
    }
    out.finish();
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

void AliasStore::assign_names(const std::string& host_dir, std::vector<NamedEntry>& entries) const {
    give_plain_names(entries);
    const bool has_long = std::any_of(entries.begin(), entries.end(), [](const NamedEntry& e) { return e.dos_name.empty(); });
    if (!has_long) return;
    int fd = -1;
    if (!m_dir.empty()) {
        ::mkdir(m_dir.c_str(), 0700);
        // A FIFO in the store's place would hold the read for ever: only a
        // regular file is used, and the names are then the session's own.
        fd = qt::open_system_file(m_dir + "/" + hex_hash(host_dir), O_RDWR | O_CREAT);
    }
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        if (fd >= 0) ::close(fd);
        for (NamedEntry& e : entries) e.dos_name.clear();
        assign_dos_names(entries);
        return;
    }
    const std::string session = alias_session_id();
    {
        const std::string text = read_fd(fd);
        assign(entries, text, host_dir, session, fd);
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

std::vector<std::string> AliasStore::names_for(const std::string& host_dir,
                                               const std::vector<std::string>& host_names) const {
    std::vector<NamedEntry> entries(host_names.size());
    for (std::size_t i = 0; i < host_names.size(); ++i) entries[i].host_name = host_names[i];
    assign_names(host_dir, entries);
    std::vector<std::string> names(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) names[i] = std::move(entries[i].dos_name);
    return names;
}

}  // namespace dos
