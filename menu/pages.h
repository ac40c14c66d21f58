// The menu pages: 22 entries per page in two columns, ten pages.
#pragma once

namespace qt {
class Machine;
}

namespace qtmenu {

struct QtMenu;

constexpr int kEntriesPerPage = 22;
constexpr int kPageCount = 10;

// Draws the page chosen by QtMenu::last_scan_code (0 the current page, 73
// the next, 81 the previous) and makes it the current page.
void draw_page(qt::Machine& machine, QtMenu& s);

}  // namespace qtmenu
