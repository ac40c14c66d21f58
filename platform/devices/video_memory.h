// The B800:0000 text page (80x25 cells of character and attribute, then the
// rest of the 16 KiB page) with the cursor and the mouse pointer cell. One run
// of the launcher keeps it in a shared memory file, so a program started as a
// child or in place begins on the screen its caller left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace qt {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr std::size_t kVideoPageBytes = 16384;
constexpr std::size_t kVisibleBytes = kScreenRows * kScreenColumns * 2;
constexpr std::size_t kScreenCells = kScreenRows * kScreenColumns;
// Past the visible cells the page holds one byte a cell that marks a cell
// written with background 8-15, so attribute bit 7 there shows the bright
// background rather than blink. It is part of the page, so the screen image
// saves and loads it. Only this value marks a cell: older images hold blanks
// in attribute 07h there, which mark nothing.
constexpr std::size_t kBrightPlaneOffset = 8192;
constexpr std::uint8_t kBrightMark = 0x01;
static_assert(kBrightPlaneOffset >= kVisibleBytes && kBrightPlaneOffset + kScreenCells <= kVideoPageBytes);

// The layout of the shared file. Fields after the page belong to the
// renderer and the mouse driver; all are plain bytes so any process of the
// session can map it. The DOS drive and directory record follows this
// struct in the file (platform/dos/dos_state.h).
struct ScreenState {
    std::uint8_t page[kVideoPageBytes];
    std::int32_t cursor_row;      // 1-25
    std::int32_t cursor_column;   // 1-80
    std::int32_t cursor_visible;  // 0 or 1
    std::int32_t pointer_row;     // 1-25, the mouse pointer cell
    std::int32_t pointer_column;  // 1-80
    std::int32_t pointer_visible; // 0 or 1
    std::uint32_t generation;     // bumped by every change, for the renderer
    // What the terminal shows now, so a program that takes the terminal over
    // from another one of the session goes on sending only what changed.
    std::int32_t terminal_frame_valid;
    std::uint8_t terminal_frame[kVisibleBytes];
    std::int32_t terminal_cursor_row;
    std::int32_t terminal_cursor_column;
    std::int32_t terminal_cursor_visible;
    std::int32_t terminal_pointer_row;
    std::int32_t terminal_pointer_column;
    std::int32_t terminal_pointer_visible;
    // Which cells the terminal shows with the bright background (one byte
    // a cell, 0 or 1), beside terminal_frame.
    std::uint8_t terminal_bright[kScreenCells];
    // The colours the terminal draws in after the last frame (the
    // renderer's pen: an attribute, 0x100 more where bit 7 shows the bright
    // background); meant only while terminal_frame_valid is set.
    std::int32_t terminal_pen;
};

class VideoMemory {
public:
    // A page of this process only (tests, tools that need no terminal).
    VideoMemory();
    // Maps the shared file at path, creating it (blank screen) when absent.
    static VideoMemory open_shared(const std::string& path);
    ~VideoMemory();
    VideoMemory(VideoMemory&&) noexcept;
    VideoMemory& operator=(VideoMemory&&) noexcept;
    VideoMemory(const VideoMemory&) = delete;
    VideoMemory& operator=(const VideoMemory&) = delete;

    // The shared file this page is mapped from; empty for a page of this
    // process.
    const std::string& shared_path() const { return m_path; }
    ScreenState& state() { return *m_state; }
    const ScreenState& state() const { return *m_state; }
    std::uint8_t* page() { return m_state->page; }
    const std::uint8_t* page() const { return m_state->page; }

    // Cells count rows and columns from 1.
    std::uint8_t char_at(int row, int column) const;
    std::uint8_t attr_at(int row, int column) const;
    // Whether the cell's attribute bit 7 means the bright background.
    bool bright_at(int row, int column) const;
    // Writes a cell and its bright background mark (set or cleared).
    void put(int row, int column, std::uint8_t ch, std::uint8_t attr, bool bright = false);
    // The 80 characters of a row as bytes of code page 437.
    std::string row_text(int row) const;
    void touch() { ++m_state->generation; }

private:
    ScreenState* m_state = nullptr;
    std::size_t m_mapped_bytes = 0;  // 0: heap-owned
    std::string m_path;
};

// Fills every cell with blanks in attribute 07h, no cell marked bright.
void clear_page(ScreenState& state);

// The bright background mark of cell 0-1999 (row by row) in a page.
inline bool bright_cell(const std::uint8_t* page, std::size_t cell) {
    return page[kBrightPlaneOffset + cell] == kBrightMark;
}

}  // namespace qt
