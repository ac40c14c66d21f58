// The form of one name, for adding a name and for changing the selected
// one: four fields in a box over the list, Enter or Down to the next field,
// Enter on the last one keeps the card, Esc leaves it as it was.
#include <array>

#include "rostavo/rostavo_flow.h"

namespace rostavo {

namespace {

// Collects the four texts of a card on a working copy: add_name hands in a blank card, change_name
// a copy of the selected one, and fill_form returns the edited copy or nothing. Only a returned
// card reaches write_card, which sets its record number; reload_book then uses that number to
// select the card in the newly sorted list. After a save or Esc both entry points go on to
// DrawList, where a message left in s.message is shown.
struct FormField {
    int row;
    const char* label;
    std::size_t width;
    // A pointer to member, so the same loop can draw and edit any of the four texts of whichever
    // card it is given.
    std::string Card::*text;
};

constexpr int kBoxTop = 8, kBoxBottom = 16, kBoxLeft = 12, kBoxRight = 69;
constexpr int kFieldColumn = 24;

// The widths must agree with the record layout in book_file.cpp (30, 20, 35, 35), and the order
// here is the order in which Enter and Down move.
const std::array<FormField, 4> kFormFields = {{
    {10, "Name   :", 30, &Card::name},
    {11, "Phone  :", 20, &Card::phone},
    {12, "Street :", 35, &Card::street},
    {13, "Town   :", 35, &Card::town},
}};

void draw_form(qt::Machine& m, const Rostavo& s, const char* title, const Card& card) {
    qt::Console& c = m.console;
    const int inner = kBoxRight - kBoxLeft - 1;
    c.color(s.colours.numbers, s.colours.background);
    c.print_at(kBoxTop, kBoxLeft, repeat_char(218, 1) + repeat_char(196, inner) + repeat_char(191, 1));
    for (int row = kBoxTop + 1; row < kBoxBottom; ++row)
        c.print_at(row, kBoxLeft, repeat_char(179, 1) + std::string(static_cast<std::size_t>(inner), ' ') +
                                      repeat_char(179, 1));
    c.print_at(kBoxBottom, kBoxLeft, repeat_char(192, 1) + repeat_char(196, inner) + repeat_char(217, 1));
    c.color(s.colours.general, s.colours.background);
    // Printed after the box because it overwrites part of the top border.
    c.print_at(kBoxTop, kBoxLeft + 2, title);
    c.color(s.colours.text, s.colours.background);
    for (const FormField& field : kFormFields) {
        c.print_at(field.row, kBoxLeft + 2, field.label);
        c.color(s.colours.names, s.colours.background);
        c.print_at(field.row, kFieldColumn, qt::fit_field(card.*field.text, field.width));
        c.color(s.colours.text, s.colours.background);
    }
    c.print_at(kBoxBottom - 1, kBoxLeft + 2, "Enter = next field    Esc = cancel");
}

void form_notice(qt::Machine& m, const Rostavo& s, std::string_view text) {
    m.console.color(s.colours.names, s.colours.background);
    m.console.print_at(kBoxBottom - 2, kBoxLeft + 2, qt::fit_field(text, kBoxRight - kBoxLeft - 3));
}

// The card as typed, or nothing when the form was left with Esc.
std::optional<Card> fill_form(qt::Machine& m, const Rostavo& s, const char* title, Card card) {
    draw_form(m, s, title, card);
    std::size_t at = 0;
    while (true) {
        const FormField& field = kFormFields[at];
        FieldResult typed = edit_field(m, s, field.row, kFieldColumn, field.width, card.*field.text,
                                       FieldMoves::BetweenFields);
        // Stored whichever key ended the field, so moving up or down keeps what was typed. Esc
        // drops the whole copy, and the caller's card stays untouched.
        card.*field.text = qt::rtrim(typed.text);
        if (field.text == &Card::name) card.name = qt::trim_blanks(typed.text);
        switch (typed.end) {
        case FieldEnd::Escape: return std::nullopt;
        // The index is unsigned, so 0 is tested before subtracting; Up on the name goes round to
        // the town (0 to 3).
        case FieldEnd::Up: at = at == 0 ? kFormFields.size() - 1 : at - 1; break;
        case FieldEnd::Down: at = (at + 1) % kFormFields.size(); break;
        case FieldEnd::Enter:
            if (at + 1 < kFormFields.size()) {
                ++at;
                break;
            }
            // A record with a blank name counts as free in the file, so such a card would not show
            // up in the list again.
            if (card.name.empty()) {
                refuse(m);
                form_notice(m, s, "A name is needed.");
                at = 0;
                break;
            }
            return card;
        }
    }
}

}  // namespace

Next add_name(qt::Machine& m, Rostavo& s) {
    std::optional<Card> card = fill_form(m, s, " Add a name ", Card{});
    if (!card) return Next::DrawList;
    write_card(m.files, *card);
    reload_book(m, s, card->record);
    s.message = "Added " + card->name + ".";
    return Next::DrawList;
}

Next change_name(qt::Machine& m, Rostavo& s) {
    if (s.cards.empty()) return Next::AddName;
    // Holds the texts from before the edit. write_card compares them with the file and writes over
    // the record only if it still matches; otherwise the changed card goes into a free record.
    const Card old = s.cards[static_cast<std::size_t>(s.selected)];
    std::optional<Card> card = fill_form(m, s, " Change a name ", old);
    if (!card) return Next::DrawList;
    write_card(m.files, *card, &old);
    reload_book(m, s, card->record);
    s.message = "Changed " + card->name + ".";
    return Next::DrawList;
}

}  // namespace rostavo
