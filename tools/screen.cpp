// Small helpers that the tools of qttools share: waiting for a key, texts
// in the scheme's colours, the mouse polls.
#include "tools/qttools_flow.h"

namespace qttools {

std::string wait_key(qt::Machine& m) {
    while (true) {
        std::string key = m.inkey();
        if (!key.empty()) return key;
        m.pass_until_input();
    }
}

bool is_yes(const std::string& key) { return key == "Y" || key == "y"; }

int last_code(const std::string& key) { return key.empty() ? 0 : static_cast<unsigned char>(key.back()); }

std::string rep(int code, int count) {
    if (count <= 0) return {};
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

std::string chr(int code) { return rep(code, 1); }

void on_background(qt::Machine& m, const QtTools& s, int foreground) {
    m.console.color(foreground, s.colours.background);
}

void text_at(qt::Machine& m, const QtTools& s, int row, int column, int foreground, std::string_view text) {
    on_background(m, s, foreground);
    m.console.print_at(row, column, text);
}

int left_presses(qt::Machine& m) { return m.mouse.call(5, 0).bx; }

int buttons_held(qt::Machine& m) { return m.mouse.call(3).bx; }

}  // namespace qttools
