// ROSTAVO.QTL, the book: one record of 120 characters per name, four fields
// of text in this order: name (30), phone (20), street (35), town (35).
// A record with a blank name is free; one holding control characters
// (a damaged file) reads as empty and is left as it stands.
#include <algorithm>

#include "platform/record_file.h"
#include "rostavo/rostavo_flow.h"

namespace rostavo {

namespace {

constexpr const char* kBookFile = "ROSTAVO.QTL";

qt::RecordFile book_file(dos::FileView& files) {
    return qt::RecordFile(files, kBookFile, qt::RecordLayout{30, 20, 35, 35});
}

bool damaged(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u < 32 || u == 127;
    });
}

bool is_blank(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

// The card of a record, or nothing for a free or damaged one.
std::optional<Card> card_of(const qt::RecordFile& file, long n) {
    const std::string raw = file.read_raw(n);
    if (damaged(raw)) return std::nullopt;
    const qt::RecordLayout& layout = file.layout();
    auto field = [&](std::size_t i) { return std::string_view(raw).substr(layout.offset(i), layout.widths[i]); };
    Card card{n, qt::trim_blanks(field(0)), qt::rtrim(field(1)), qt::rtrim(field(2)), qt::rtrim(field(3))};
    if (card.name.empty()) return std::nullopt;
    return card;
}

bool same_card(const Card& a, const Card& b) {
    return a.name == b.name && a.phone == b.phone && a.street == b.street && a.town == b.town;
}

bool still_holds(const qt::RecordFile& file, const Card& card) {
    if (card.record < 1 || card.record > file.count()) return false;
    std::optional<Card> now = card_of(file, card.record);
    return now && same_card(*now, card);
}

long free_record(const qt::RecordFile& file) {
    const long count = file.count();
    for (long n = 1; n <= count; ++n)
        if (is_blank(file.read_raw(n))) return n;
    return count + 1;
}

void cut_blank_tail(qt::RecordFile& file) {
    long count = file.count();
    long keep = count;
    while (keep > 0 && is_blank(file.read_raw(keep))) --keep;
    if (keep < count) file.truncate(keep);
}

}  // namespace

std::vector<Card> read_book(dos::FileView& files) {
    qt::RecordFile file = book_file(files);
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
    qt::RecordFile file = book_file(files);
    long record = old && still_holds(file, *old) ? old->record : free_record(file);
    file.write(record, qt::Record{{card.name, card.phone, card.street, card.town}});
    card.record = record;
}

void erase_card(dos::FileView& files, const Card& card) {
    qt::RecordFile file = book_file(files);
    if (!still_holds(file, card)) return;
    file.write_raw(card.record, std::string(file.layout().length(), ' '));
    cut_blank_tail(file);
}

}  // namespace rostavo
