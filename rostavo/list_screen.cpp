// The list of names: fifteen to a page in name order, the selected one
// highlighted with its whole address below, the key labels on the bottom
// row. Keys and clicks pick the action.
#include <iterator>

#include "platform/devices/keyboard.h"
#include "rostavo/rostavo_flow.h"

namespace rostavo {

namespace {

// Turns keys and clicks into the next entry point and keeps s.selected in step with s.cards.
// reload_book refills the list and brings the index back into range, draw_list works out the page
// from that index, and wait_command loops until key_action or click_action yields a Next. Most
// commands meet in act, which either names another entry point or moves the selection and asks for
// a redraw. Drawing and waiting follow each other through the returned values, not through direct
// calls.
enum class Action { Add, Change, Delete, Find, Print, PageUp, PageDown, Menu };

// The key labels of the bottom row and the action of each, in one order.
constexpr books::KeyLabel kKeyLabels[] = {
    {3, "A", " Add"},   {11, "C", " Change"}, {22, "D", " Delete"}, {33, "F", " Find"},
    {42, "P", " Print"}, {52, "PgUp", ""},    {57, "PgDn", ""},     {64, "Esc", " Menu"},
};
constexpr Action kLabelActions[] = {Action::Add,   Action::Change, Action::Delete,   Action::Find,
                                    Action::Print, Action::PageUp, Action::PageDown, Action::Menu};
// Catches a label without an action or the reverse, but not a wrong order: click_action uses the
// label's index directly in kLabelActions.
static_assert(std::size(kKeyLabels) == std::size(kLabelActions));

// Rounds up, so 15 names give 29 / 15 = 1 page and 16 give 30 / 15 = 2. An empty book still counts
// as one page.
int page_count(const Rostavo& s) {
    int count = static_cast<int>(s.cards.size());
    return count == 0 ? 1 : (count + kListRows - 1) / kListRows;
}

// The page is not stored anywhere; it follows from the selection. With index 17 selected, 17 - 17
// % 15 = 15 is the first card shown.
int first_on_page(const Rostavo& s) { return s.selected - s.selected % kListRows; }

void draw_card_row(qt::Machine& m, const Rostavo& s, int row, const Card& card, bool selected) {
    qt::Console& c = m.console;
    // The selected row swaps the two colours. A names colour above 15 cannot serve as a
    // background, so only its low four bits are used: 20 becomes 4.
    if (selected)
        c.color(s.colours.background, s.colours.names & 15);
    else
        c.color(s.colours.names, s.colours.background);
    // The fields start at columns 3, 35 and 57, under the headings that draw_list prints. The
    // street is cut to 23 characters here; draw_details shows it whole.
    c.print_at(row, 2, " " + qt::fit_field(card.name, 30) + "  " + qt::fit_field(card.phone, 20) + "  " +
                           qt::fit_field(card.street, 23));
}

void draw_details(qt::Machine& m, const Rostavo& s) {
    // With no cards, s.selected is still 0 and would index past the end.
    if (s.cards.empty()) return;
    const Card& card = s.cards[static_cast<std::size_t>(s.selected)];
    m.console.color(s.colours.numbers, s.colours.background);
    m.console.print_at(21, 3, "Street:");
    m.console.print_at(22, 3, "Town  :");
    m.console.color(s.colours.names, s.colours.background);
    m.console.print_at(21, 11, card.street);
    m.console.print_at(22, 11, card.town);
}

// Limits any index to the list, so callers may overshoot: with 20 cards, PgDn from 12 asks for 27
// and gets 19. In an empty book last is -1, and the outer max turns that into 0.
Next move_to(Rostavo& s, int index) {
    const int last = static_cast<int>(s.cards.size()) - 1;
    s.selected = std::max(0, std::min(index, last));
    return Next::DrawList;
}

Next act(Rostavo& s, Action action) {
    switch (action) {
    case Action::Add: return Next::AddName;
    case Action::Change: return Next::ChangeName;
    case Action::Delete: return Next::DeleteName;
    case Action::Find: return Next::FindName;
    case Action::Print: return Next::PrintBook;
    case Action::PageUp: return move_to(s, s.selected - kListRows);
    case Action::PageDown: return move_to(s, s.selected + kListRows);
    case Action::Menu: return Next::Leave;
    }
    return Next::WaitCommand;
}

// Returns nothing for a key without a meaning, after refuse, so that wait_command goes on waiting
// without a redraw.
std::optional<Next> key_action(qt::Machine& m, Rostavo& s, const std::string& key) {
    if (key == "\x1b") return Next::Leave;
    if (key == "\r") return Next::ChangeName;
    if (key.size() == 1) {
        switch (upper_case(key)[0]) {
        case 'A': return act(s, Action::Add);
        case 'C': return act(s, Action::Change);
        case 'D': return act(s, Action::Delete);
        case 'F': return act(s, Action::Find);
        case 'P': return act(s, Action::Print);
        default: break;
        }
    }
    switch (scan_code(key)) {
    case qt::scan::kUp: return move_to(s, s.selected - 1);
    case qt::scan::kDown: return move_to(s, s.selected + 1);
    case qt::scan::kPgUp: return act(s, Action::PageUp);
    case qt::scan::kPgDn: return act(s, Action::PageDown);
    case qt::scan::kHome: return move_to(s, 0);
    case qt::scan::kEnd: return move_to(s, static_cast<int>(s.cards.size()) - 1);
    case qt::scan::kDel: return act(s, Action::Delete);
    default: break;
    }
    refuse(m);
    return std::nullopt;
}

// A click on a name selects it; a click on the selected name changes it.
std::optional<Next> click_action(Rostavo& s, const Click& click) {
    if (click.row >= kListTop && click.row < kListTop + kListRows) {
        // Row 7 on the page that starts at index 15 gives 15 + 7 - 5 = 17.
        int index = first_on_page(s) + click.row - kListTop;
        // Below the last name of a short page there is no card, so the click is ignored.
        if (index >= static_cast<int>(s.cards.size())) return std::nullopt;
        if (index == s.selected) return Next::ChangeName;
        return move_to(s, index);
    }
    if (std::optional<std::size_t> label = books::label_at(kKeyLabels, click)) return act(s, kLabelActions[*label]);
    return std::nullopt;
}

}  // namespace

void reload_book(qt::Machine& m, Rostavo& s, long select_record) {
    s.cards = read_book(m.files);
    // Records are numbered from 1, so a select_record of 0 matches no card and the old index
    // stays.
    for (std::size_t i = 0; i < s.cards.size(); ++i)
        if (s.cards[i].record == select_record) s.selected = static_cast<int>(i);
    // Called for its limits alone; the returned Next is not used. After the last of five names is
    // deleted, index 4 becomes 3.
    move_to(s, s.selected);
}

Next start_book(qt::Machine& m, Rostavo& s) {
    books::start(m, s);
    // If the read throws, the flag stays set, and that is how handle_error knows to start with an
    // empty book instead of reporting a failed save. It clears the flag itself.
    s.loading = true;
    reload_book(m, s, 0);
    s.loading = false;
    return Next::DrawList;
}

Next draw_list(qt::Machine& m, Rostavo& s) {
    draw_frame(m, s);
    qt::Console& c = m.console;
    c.locate(kMessageRow, 3, 0);
    c.color(s.colours.text, s.colours.background);
    const std::size_t count = s.cards.size();
    c.print_at(2, 3, count == 1 ? std::string(" 1 name") : qt::number_text(static_cast<double>(count)) + " names");
    const int page = first_on_page(s) / kListRows + 1;
    c.print_at(2, 64, "Page" + qt::number_text(page) + " of" + qt::number_text(page_count(s)));
    c.color(s.colours.numbers, s.colours.background);
    c.print_at(3, 3, "Name");
    c.print_at(3, 35, "Phone");
    c.print_at(3, 57, "Address");
    if (s.cards.empty()) {
        c.color(s.colours.text, s.colours.background);
        c.print_at(kListTop + 1, 3, "The book is empty. Press A to add a name.");
    }
    for (int row = 0; row < kListRows; ++row) {
        const int index = first_on_page(s) + row;
        if (index >= static_cast<int>(count)) break;
        draw_card_row(m, s, kListTop + row, s.cards[static_cast<std::size_t>(index)], index == s.selected);
    }
    draw_details(m, s);
    if (!s.message.empty()) show_message(m, s, s.message);
    // A message lasts for one drawing; the next redraw, such as after a move of the selection, no
    // longer shows it.
    s.message.clear();
    books::draw_key_labels(m, s, kKeyLabels);
    return Next::WaitCommand;
}

Next wait_command(qt::Machine& m, Rostavo& s) {
    while (true) {
        Event event = wait_event(m);
        s.failures = 0;
        std::optional<Next> next =
            event.click ? click_action(s, *event.click) : key_action(m, s, event.key);
        // Without a Next the loop waits for another event, and the screen stays as it is.
        if (next) return *next;
    }
}

Next leave_book(qt::Machine& m, Rostavo& s) {
    books::leave_for_menu(m, s);
    return Next::End;
}

}  // namespace rostavo
