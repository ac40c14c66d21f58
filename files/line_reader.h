// The lines of a file read in place, a block at a time, as TYPE gives them
// to a listing: up to the first Ctrl-Z, split at each line feed with a
// carriage return before it taken off. Memory stays one block and one line
// whatever the file's size; starting again at the top is one seek.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qtfiles {

class LineReader {
public:
    // A line keeps at most this many bytes; the rest of it is passed over,
    // so one enormous line cannot take the memory a whole file would.
    static constexpr std::size_t kMaxLine = 1 << 20;

    LineReader() = default;
    // An unreadable host file (missing, a directory, a device, no right to
    // read it) reads as an empty one, as TYPE's output into a listing does.
    explicit LineReader(const std::string& host_path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line into `line`; false at the end of the text.
    bool next(std::string& line);
    // Back to the first line.
    void rewind();
    // Where the next line starts, in bytes from the top of the file.
    std::uint64_t offset() const { return m_block_start + m_at; }

private:
    bool fill();

    int m_fd = -1;
    std::vector<char> m_block;
    std::size_t m_at = 0, m_end = 0;
    std::uint64_t m_block_start = 0;
    bool m_ended = false;  // Ctrl-Z or the end of the file was met
};

}  // namespace qtfiles
