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

// First line of every names file; parse() ignores a file that starts with anything else.
constexpr std::string_view kMagic = "QTNAMES 1";

// Turns a host path, which holds slashes, into a file name of fixed length. Two paths could share
// a hash, so the file also records its directory and parse() checks it.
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
        // The fields of a line are separated by blanks, so a name may hold none: "my file" becomes
        // "my%20file" and "100%" becomes "100%25". Bytes above 127 pass unchanged.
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
        // A "%" with fewer than two characters after it is kept as it stands.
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

// Bytes of the store's file from an offset: as many as there are, up to
// size.
std::string read_at(int fd, std::size_t at, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(at + got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// The store's text a line at a time, read in blocks: the whole text is
// never held.
class StoredLines {
public:
    explicit StoredLines(int fd) : m_fd(fd) {}
    // The next line without its line feed (good until the next call);
    // false after the last.
    bool next(std::string_view& line) {
        for (;;) {
            const std::size_t end = m_block.find('\n', m_at);
            if (end != std::string::npos) {
                line = std::string_view(m_block).substr(m_at, end - m_at);
                m_at = end + 1;
                return true;
            }
            if (m_ended) {
                if (m_at >= m_block.size()) return false;
                line = std::string_view(m_block).substr(m_at);
                m_at = m_block.size();
                return true;
            }
            m_block.erase(0, m_at);
            m_at = 0;
            const std::string more = read_at(m_fd, m_read, kBlock);
            m_read += more.size();
            m_ended = more.empty();
            m_block += more;
        }
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    const int m_fd;
    std::string m_block;
    std::size_t m_at = 0;    // in m_block
    std::size_t m_read = 0;  // of the file
    bool m_ended = false;
};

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

// The stored text written again, compared with the old one in the file as
// it is made: from the first difference on it goes to the file in blocks,
// over the old text, which is cut to the new length at the end. A text
// that stays the same is not written at all. Where a write fails (a full
// disk) the old text is put back as it was, in the room it had: the files
// it names keep their aliases, and the new ones are numbered alike at the
// next listing.
class Rewrite {
public:
    explicit Rewrite(int fd) : m_fd(fd) {
        struct stat st {};
        m_old_size = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    }
    void add(std::string_view piece) {
        if (!m_differs) {
            if (old_text_is(piece)) {
                m_at += piece.size();
                return;
            }
            m_differs = true;
            m_written = m_at;
            // What is put back if a write fails.
            m_old_rest = read_at(m_fd, m_at, m_old_size - m_at);
            std::string().swap(m_window);
        }
        m_block += piece;
        if (m_block.size() >= kBlock) flush();
    }
    void finish() {
        if (m_differs) flush();
        else if (m_at == m_old_size) return;
        else m_written = m_at;
        if (m_ok && ::ftruncate(m_fd, static_cast<off_t>(m_written)) == 0) return;
        if (!m_differs) return;  // nothing was written over
        m_ok = write_at(m_old_rest.data(), m_old_rest.size(), m_at) &&
               ::ftruncate(m_fd, static_cast<off_t>(m_old_size)) == 0;
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    // True when the old text goes on with piece at m_at (read a block at a
    // time into the window).
    bool old_text_is(std::string_view piece) {
        if (m_at + piece.size() > m_old_size) return false;
        if (m_at < m_window_at || m_at + piece.size() > m_window_at + m_window.size()) {
            m_window_at = m_at;
            m_window = read_at(m_fd, m_at, std::min(std::max(kBlock, piece.size()), m_old_size - m_at));
        }
        return std::string_view(m_window).substr(m_at - m_window_at, piece.size()) == piece;
    }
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
    const int m_fd;
    std::size_t m_old_size = 0;
    std::string m_window;        // old text from m_window_at
    std::size_t m_window_at = 0;
    std::size_t m_at = 0;        // the old text matched so far
    bool m_differs = false;
    std::string m_old_rest;      // the old text from where the new one differs
    std::size_t m_written = 0;   // where the next block goes
    std::string m_block;
    bool m_ok = true;            // no write failed
};

// The stored assignments brought up to date with the entries the directory
// holds now, every long name given its alias, and the store's file (which
// held text) written again where that changed.
void assign(std::vector<NamedEntry>& entries, const std::string& host_dir, const std::string& session, int fd) {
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
    StoredLines stored(fd);
    std::string_view line;
    for (int line_number = 0; stored.next(line); ++line_number) {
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

    Rewrite out(fd);
    out.add(kMagic);
    out.add("\nD " + escape(host_dir) + "\n");
    std::string written;
    for (std::uint32_t i : by_host) {
        const std::string* alias = nullptr;
        if (is_long[i]) alias = &entries[i].dos_name;
        else if (const auto it = kept_aside.find(i); it != kept_aside.end()) alias = &it->second;
        if (!alias) continue;
        written = "A " + *alias + " " + escape(entries[i].host_name) + "\n";
        out.add(written);
    }
    const std::string session_text = escape(session);
    for (const std::string& alias : freed) {
        written = "F " + alias + " " + session_text + "\n";
        out.add(written);
    }
    out.finish();
}

}  // namespace

std::string alias_session_id() {
    // An empty variable counts as unset. With the process id as session, freed aliases are held
    // back for this process alone.
    if (const char* session = std::getenv("QUINTREL_SESSION"); session && *session) return session;
    return "process " + std::to_string(::getpid());
}

AliasStore::AliasStore(std::string data_root) {
    // m_dir stays empty, which makes names_for number the aliases without any file.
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
    assign(entries, host_dir, session, fd);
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
