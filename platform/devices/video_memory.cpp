// Video memory in the heap or in a shared file of the session.
#include "platform/devices/video_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "platform/devices/error.h"

namespace qt {

void clear_page(ScreenState& state) {
    std::memset(&state, 0, sizeof state);
    // Each cell is two bytes, the character and then its attribute.
    for (std::size_t i = 0; i < kVideoPageBytes; i += 2) {
        state.page[i] = ' ';
        state.page[i + 1] = 0x07;
    }
    // Done after the loop, so the plane ends up zero even where its bytes lie within
    // kVideoPageBytes.
    std::memset(state.page + kBrightPlaneOffset, 0, kScreenCells);
    // Rows and columns count from 1, so the zeros left by memset would not be positions on the
    // screen.
    state.cursor_row = 1;
    state.cursor_column = 1;
    state.cursor_visible = 1;
    state.pointer_row = 1;
    state.pointer_column = 1;
}

VideoMemory::VideoMemory() : m_state(new ScreenState) { clear_page(*m_state); }

// A file of full size keeps its contents, so a later opener joins the screen already there. A
// shorter one is lengthened and cleared.
VideoMemory VideoMemory::open_shared(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) raise_error(basic_error_from_errno(errno), path);
    struct stat st {};
    ::fstat(fd, &st);
    bool fresh = static_cast<std::size_t>(st.st_size) < sizeof(ScreenState);
    // The file must reach its full size before it is used through the mapping, since touching
    // pages beyond its end raises SIGBUS.
    if (fresh && ::ftruncate(fd, sizeof(ScreenState)) != 0) {
        int e = errno;
        ::close(fd);
        raise_error(basic_error_from_errno(e), path);
    }
    void* mem = ::mmap(nullptr, sizeof(ScreenState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // Saved before close can change it. The mapping stays valid once the descriptor is closed.
    int e = errno;
    ::close(fd);
    if (mem == MAP_FAILED) raise_error(basic_error_from_errno(e), path);
    VideoMemory video;
    // The constructor made a page on the heap; it is freed before the mapped one takes its place.
    delete video.m_state;
    video.m_state = static_cast<ScreenState*>(mem);
    video.m_mapped_bytes = sizeof(ScreenState);
    video.m_path = path;
    if (fresh) clear_page(*video.m_state);
    return video;
}

VideoMemory::~VideoMemory() {
    // Null after a move from this object: the page belongs to another one now.
    if (!m_state) return;
    // A nonzero size marks a mapped page, which must be unmapped, not deleted.
    if (m_mapped_bytes)
        ::munmap(m_state, m_mapped_bytes);
    else
        delete m_state;
}

VideoMemory::VideoMemory(VideoMemory&& other) noexcept
    : m_state(other.m_state), m_mapped_bytes(other.m_mapped_bytes), m_path(std::move(other.m_path)) {
    // Without this both destructors would release the same page.
    other.m_state = nullptr;
    other.m_mapped_bytes = 0;
}

// The page given up goes with other.
VideoMemory& VideoMemory::operator=(VideoMemory&& other) noexcept {
    std::swap(m_state, other.m_state);
    std::swap(m_mapped_bytes, other.m_mapped_bytes);
    std::swap(m_path, other.m_path);
    return *this;
}

// Positions off the screen are moved to the nearest edge, so the index stays within the page. Row
// 1, column 1 gives 0; row 2, column 1 gives kScreenColumns.
static std::size_t cell_index(int row, int column) {
    if (row < 1) row = 1;
    if (row > kScreenRows) row = kScreenRows;
    if (column < 1) column = 1;
    if (column > kScreenColumns) column = kScreenColumns;
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

static std::size_t cell_offset(int row, int column) { return cell_index(row, column) * 2; }

std::uint8_t VideoMemory::char_at(int row, int column) const { return m_state->page[cell_offset(row, column)]; }
std::uint8_t VideoMemory::attr_at(int row, int column) const { return m_state->page[cell_offset(row, column) + 1]; }
// The bright plane has one byte per cell, so it takes the cell index and not the doubled offset.
bool VideoMemory::bright_at(int row, int column) const { return bright_cell(m_state->page, cell_index(row, column)); }

// A position off the screen writes to the nearest edge cell. touch() comes last, after all three
// bytes are in place.
void VideoMemory::put(int row, int column, std::uint8_t ch, std::uint8_t attr, bool bright) {
    std::size_t at = cell_offset(row, column);
    m_state->page[at] = ch;
    m_state->page[at + 1] = attr;
    m_state->page[kBrightPlaneOffset + cell_index(row, column)] = bright ? kBrightMark : 0;
    touch();
}

// Gives the raw character bytes, kScreenColumns of them, with trailing blanks kept and no
// conversion of the character set.
std::string VideoMemory::row_text(int row) const {
    std::string text;
    text.reserve(kScreenColumns);
    for (int column = 1; column <= kScreenColumns; ++column) text.push_back(static_cast<char>(char_at(row, column)));
    return text;
}

}  // namespace qt
