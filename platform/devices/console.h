// Console operations of the four programs over the video memory: colours,
// locate, print with wrap and scroll, blanks, clear, and the screen image.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/video_memory.h"

namespace qt {

class Console {
public:
    explicit Console(VideoMemory& video) : m_video(video) {}

    // Foreground 0-31 (16-31 blink), background 0-15; border is ignored.
    void color(int foreground, int background, int border = 0);
    void color_foreground(int foreground);
    int foreground() const { return m_foreground; }
    int background() const { return m_background; }
    std::uint8_t attribute() const;
    // Background 8-15: the cells written now carry the bright background
    // mark, so their attribute bit 7 shows as that colour, not as blink.
    bool bright_background() const { return m_background >= 8; }

    // Row 1-25, column 1-80; cursor 1 visible, 0 hidden, -1 unchanged.
    void locate(int row, int column, int cursor = -1);
    void cursor(bool visible);
    int row() const;
    int column() const;
    // True when a character was just printed in column 80: the cursor stays
    // on it and the next character goes to the next row.
    bool wrap_pending() const { return m_wrap_pending; }

    // Text is bytes of code page 437. Printing wraps at column 80 and a line
    // end on row 25 scrolls the screen up one row.
    void print(std::string_view text);
    void print_line(std::string_view text = {});
    void print_at(int row, int column, std::string_view text);
    void blanks(int count);
    void cls();
    // Scrolls rows top..bottom, columns left..right, up one row; the row
    // freed at the bottom is blank in the current colours.
    void scroll_up(int top = 1, int bottom = kScreenRows, int left = 1, int right = kScreenColumns);

    // SCREEN(row, column): the character code at a cell.
    int screen_char(int row, int column) const { return m_video.char_at(row, column); }

    // The qtl.blp form: FDh, segment B800h, offset 0, length 16384, then the page.
    std::vector<std::uint8_t> save_image() const;
    // Raises a bad file error when the bytes are not such an image.
    void load_image(const std::vector<std::uint8_t>& bytes);

    VideoMemory& video() { return m_video; }

private:
    void newline();

    VideoMemory& m_video;
    int m_foreground = 7;
    int m_background = 0;
    bool m_wrap_pending = false;
};

}  // namespace qt
