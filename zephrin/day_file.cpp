// ZEPHRIN.QTL, the book: one record of 670 characters per day that has
// appointments, in this order: the date (10, "MM-DD-YYYY"), then the text
// of each hour from 8:00 to 18:00 (eleven fields of 60). A blank record is
// free; one whose date is not a date or that holds control characters (a
// damaged file) reads as empty and is left as it stands.
#include <algorithm>

#include "books/book_file.h"
#include "zephrin/zephrin_flow.h"

namespace zephrin {

namespace {

constexpr const char* kBookFile = "ZEPHRIN.QTL";

books::BookFile book_file(dos::FileView& files) {
    return books::BookFile(files, kBookFile,
                           qt::RecordLayout{10, kTextWidth, kTextWidth, kTextWidth, kTextWidth, kTextWidth, kTextWidth,
                                            kTextWidth, kTextWidth, kTextWidth, kTextWidth, kTextWidth});
}

// The day of a record, or nothing for a free or damaged one.
std::optional<Day> day_of(const books::BookFile& file, long n) {
    const std::optional<std::string> raw = file.read(n);
    if (!raw) return std::nullopt;
    const qt::RecordLayout& layout = file.layout();
    auto field = [&](std::size_t i) { return std::string_view(*raw).substr(layout.offset(i), layout.widths[i]); };
    if (!valid_date(field(0))) return std::nullopt;
    Day day{n, std::string(field(0)), {}};
    for (std::size_t hour = 0; hour < kHours; ++hour) day.texts[hour] = qt::rtrim(field(hour + 1));
    return day;
}

bool has_appointments(const Day& day) {
    return std::any_of(day.texts.begin(), day.texts.end(), [](const std::string& t) { return !t.empty(); });
}

bool holds_date(const books::BookFile& file, long n, const std::string& date) {
    if (n < 1 || n > file.count()) return false;
    std::optional<Day> now = day_of(file, n);
    return now && now->date == date;
}

}  // namespace

Day read_day(dos::FileView& files, const std::string& date) {
    books::BookFile file = book_file(files);
    const long count = file.count();
    for (long n = 1; n <= count; ++n) {
        std::optional<Day> day = day_of(file, n);
        if (day && day->date == date) return *day;
    }
    return Day{0, date, {}};
}

void write_day(dos::FileView& files, Day& day) {
    books::BookFile file = book_file(files);
    const bool in_place = holds_date(file, day.record, day.date);
    if (!has_appointments(day)) {
        if (in_place) {
            file.erase(day.record);
        }
        day.record = 0;
        return;
    }
    // A record of this date written since the day was read (the book
    // changed on the host) is the one to keep it in.
    long record = in_place ? day.record : read_day(files, day.date).record;
    if (record == 0) record = file.free_record();
    qt::Record r;
    r.fields.push_back(day.date);
    for (const std::string& text : day.texts) r.fields.push_back(text);
    file.write(record, r);
    day.record = record;
}

std::string appointment_flags(dos::FileView& files, const std::string& date) {
    const Day day = read_day(files, date);
    std::string flags;
    for (const std::string& text : day.texts) flags += text.empty() ? 'N' : 'Y';
    return flags;
}

void write_todays_flags(qt::Machine& m) {
    qt::files::write_appointment_flags(m.files, appointment_flags(m.files, m.clock.date_text()));
}

}  // namespace zephrin
