// Console text output over video memory.
#include "platform/devices/console.h"

#include <algorithm>
#include <cstring>

#include "platform/devices/error.h"

namespace qt {

void Console::color(int foreground, int background, int /*border*/) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
        raise_error(err::kIllegalFunctionCall, "colour out of range");
    m_foreground = foreground;
    m_background = background;
}

void Console::color_foreground(int foreground) { color(foreground, m_background); }

std::uint8_t Console::attribute() const {
    // Blink is the top bit of the attribute; background 8-15 use it as the
    // bright bit, as the colour dialog can store them, and the cells written
    // in them carry the bright background mark (bright_background()).
    int fg = m_foreground & 15;
    bool blink = m_foreground >= 16;
    int bg = m_background & 15;
    int attr = fg | ((bg & 7) << 4) | ((blink || bg >= 8) ? 0x80 : 0);
    return static_cast<std::uint8_t>(attr);
}

void Console::locate(int row, int column, int cursor_state) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
        raise_error(err::kIllegalFunctionCall, "locate out of range");
    ScreenState& s = m_video.state();
    m_wrap_pending = false;
    s.cursor_row = row;
    s.cursor_column = column;
    if (cursor_state >= 0) s.cursor_visible = cursor_state ? 1 : 0;
    m_video.touch();
}

void Console::cursor(bool visible) {
    m_video.state().cursor_visible = visible ? 1 : 0;
    m_video.touch();
}

int Console::row() const { return m_video.state().cursor_row; }
int Console::column() const { return m_video.state().cursor_column; }

void Console::scroll_up(int top, int bottom, int left, int right) {
    top = std::max(top, 1);
    bottom = std::min(bottom, kScreenRows);
    left = std::max(left, 1);
    right = std::min(right, kScreenColumns);
    if (top > bottom || left > right) return;
    std::uint8_t* page = m_video.page();
    std::uint8_t* bright = page + kBrightPlaneOffset;
    const std::size_t row_bytes = kScreenColumns * 2;
    const std::size_t width = static_cast<std::size_t>(right - left + 1);
    const std::size_t from = static_cast<std::size_t>(left - 1);
    for (int r = top; r < bottom; ++r) {
        std::memcpy(page + (r - 1) * row_bytes + from * 2, page + r * row_bytes + from * 2, width * 2);
        std::memcpy(bright + (r - 1) * kScreenColumns + from, bright + r * kScreenColumns + from, width);
    }
    std::uint8_t blank_attr = attribute();
    for (int c = left; c <= right; ++c) m_video.put(bottom, c, ' ', blank_attr, bright_background());
    m_video.touch();
}

void Console::newline() {
    ScreenState& s = m_video.state();
    m_wrap_pending = false;
    s.cursor_column = 1;
    if (s.cursor_row >= kScreenRows)
        scroll_up();
    else
        ++s.cursor_row;
    m_video.touch();
}

void Console::print(std::string_view text) {
    ScreenState& s = m_video.state();
    std::uint8_t attr = attribute();
    bool bright = bright_background();
    for (char ch : text) {
        // A character printed in column 80 leaves the cursor there; the
        // next one wraps (and scrolls on row 25), as BASIC's PRINT does, so
        // a full bottom row can be drawn without scrolling the screen.
        if (m_wrap_pending) newline();
        m_video.put(s.cursor_row, s.cursor_column, static_cast<std::uint8_t>(ch), attr, bright);
        if (s.cursor_column >= kScreenColumns)
            m_wrap_pending = true;
        else
            ++s.cursor_column;
    }
    m_video.touch();
}

void Console::print_line(std::string_view text) {
    print(text);
    newline();
}

void Console::print_at(int row, int column, std::string_view text) {
    locate(row, column);
    print(text);
}

void Console::blanks(int count) {
    if (count > 0) print(std::string(static_cast<std::size_t>(count), ' '));
}

void Console::cls() {
    std::uint8_t attr = attribute();
    for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenColumns; ++c) m_video.put(r, c, ' ', attr, bright_background());
    locate(1, 1);
}

std::vector<std::uint8_t> Console::save_image() const {
    static constexpr std::uint8_t kHeader[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    std::vector<std::uint8_t> bytes(sizeof kHeader + kVideoPageBytes);
    std::memcpy(bytes.data(), kHeader, sizeof kHeader);
    std::memcpy(bytes.data() + sizeof kHeader, m_video.page(), kVideoPageBytes);
    return bytes;
}

void Console::load_image(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 7 || bytes[0] != 0xFD) raise_error(err::kBadFileName, "not a screen image");
    std::size_t length = bytes[5] | (bytes[6] << 8);
    if (length == 0 || length > kVideoPageBytes) length = kVideoPageBytes;
    std::size_t available = std::min(length, bytes.size() - 7);
    // An image too short to hold the bright background marks leaves no
    // stale marks under the cells it brings.
    std::memset(m_video.page() + kBrightPlaneOffset, 0, kScreenCells);
    std::memcpy(m_video.page(), bytes.data() + 7, available);
    m_video.touch();
}

}  // namespace qt
