// A book's record file: reading a record, finding a free one, writing and
// erasing one.
#include "books/book_file.h"

#include <algorithm>

namespace books {

bool is_damaged(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u < 32 || u == 127;
    });
}

bool is_blank(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

BookFile::BookFile(dos::FileView& files, std::string_view name, qt::RecordLayout layout)
    : m_file(files, name, std::move(layout)) {}

std::optional<std::string> BookFile::read(long n) const {
    std::string raw = m_file.read_raw(n);
    if (is_damaged(raw)) return std::nullopt;
    return raw;
}

long BookFile::free_record() const {
    const long count = m_file.count();
    for (long n = 1; n <= count; ++n)
        if (is_blank(m_file.read_raw(n))) return n;
    return count + 1;
}

void BookFile::write(long n, const qt::Record& record) { m_file.write(n, record); }

void BookFile::erase(long n) {
    m_file.write_raw(n, std::string(m_file.layout().length(), ' '));
    long count = m_file.count();
    long keep = count;
    while (keep > 0 && is_blank(m_file.read_raw(keep))) --keep;
    if (keep < count) m_file.truncate(keep);
}

}  // namespace books
