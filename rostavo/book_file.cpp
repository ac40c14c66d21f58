// ROSTAVO.QTL, the book: one record of 120 characters per name, four fields
// of text in this order: name (30), phone (20), street (35), town (35).
// A record with a blank name is free; one holding control characters
// (a damaged file) reads as empty and is left as it stands.
#include <algorithm>

#include "books/book_file.h"
#include "rostavo/rostavo_flow.h"

namespace rostavo {

namespace {

constexpr const char* kBookFile = "ROSTAVO.QTL";

books::BookFile book_file(dos::FileView& files) {
    return books::BookFile(files, kBookFile, qt::RecordLayout{30, 20, 35, 35});
}

// The card of a record, or nothing for a free or damaged one.
std::optional<Card> card_of(const books::BookFile& file, long n) {
    const std::optional<std::string> raw = file.read(n);
    if (!raw) return std::nullopt;
    const qt::RecordLayout& layout = file.layout();
    auto field = [&](std::size_t i) { return std::string_view(*raw).substr(layout.offset(i), layout.widths[i]); };
    Card card{n, qt::trim_blanks(field(0)), qt::rtrim(field(1)), qt::rtrim(field(2)), qt::rtrim(field(3))};
    if (card.name.empty()) return std::nullopt;
    return card;
}

bool same_card(const Card& a, const Card& b) {
    return a.name == b.name && a.phone == b.phone && a.street == b.street && a.town == b.town;
}

bool still_holds(const books::BookFile& file, const Card& card) {
    if (card.record < 1 || card.record > file.count()) return false;
    std::optional<Card> now = card_of(file, card.record);
    return now && same_card(*now, card);
}

}  // namespace

std::vector<Card> read_book(dos::FileView& files) {
    books::BookFile file = book_file(files);
    std::vector<Card> cards;
    const long count = file.count();
    for (long n = 1; n <= count; ++n)
        if (std::optional<Card> card = card_of(file, n)) cards.push_back(std::move(*card));
    std::stable_sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return upper_case(a.name) < upper_case(b.name);
    });
    return cards;
}

void write_card(dos::FileView& files, Card& card, const Card* old) {
    books::BookFile file = book_file(files);
    long record = old && still_holds(file, *old) ? old->record : file.free_record();
    file.write(record, qt::Record{{card.name, card.phone, card.street, card.town}});
    card.record = record;
}

void erase_card(dos::FileView& files, const Card& card) {
    books::BookFile file = book_file(files);
    if (!still_holds(file, card)) return;
    file.erase(card.record);
}

}  // namespace rostavo
