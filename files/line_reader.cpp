// The lines of a file read a block at a time (see line_reader.h).
#include "files/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace qtfiles {

namespace {
constexpr std::size_t kBlock = 1 << 16;
}

LineReader::LineReader(const std::string& host_path) : m_block(kBlock) {
    // Not blocking on the open: a FIFO or device in a file's place reads as
    // empty instead of holding the screen.
    m_fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) m_ended = true;
}

LineReader::~LineReader() {
    if (m_fd >= 0) ::close(m_fd);
}

void LineReader::rewind() {
    m_at = m_end = 0;
    m_block_start = 0;
    m_ended = m_fd < 0;
    if (m_fd >= 0) ::lseek(m_fd, 0, SEEK_SET);
}

bool LineReader::fill() {
    if (m_ended) return false;
    m_block_start += m_end;
    m_at = m_end = 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, m_block.data(), m_block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_ended = true;
            return false;
        }
        m_end = static_cast<std::size_t>(n);
        break;
    }
    if (const void* eof = std::memchr(m_block.data(), '\x1a', m_end)) {
        m_end = static_cast<std::size_t>(static_cast<const char*>(eof) - m_block.data());
        m_ended = true;
        return m_end > 0;
    }
    return true;
}

bool LineReader::next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (m_at >= m_end && !fill()) break;
        any = true;
        const char* from = m_block.data() + m_at;
        const std::size_t left = m_end - m_at;
        const void* feed = std::memchr(from, '\n', left);
        const std::size_t take = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - from) : left;
        if (line.size() < kMaxLine) line.append(from, std::min(take, kMaxLine - line.size()));
        m_at += feed ? take + 1 : take;
        if (feed) break;
    }
    // A carriage return kept from a line cut at kMaxLine is not the line's
    // end; only one directly before the line feed is.
    if (!line.empty() && line.back() == '\r' && line.size() < kMaxLine) line.pop_back();
    return any;
}

}  // namespace qtfiles
