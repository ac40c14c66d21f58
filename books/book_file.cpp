// A book's record file: reading a record, finding a free one, writing and
// erasing one.
#include "books/book_file.h"

#include <sys/stat.h>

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

bool BookFile::cut_short() const {
    struct stat st {};
    if (::stat(m_file.host_path().c_str(), &st) != 0) return false;
    return static_cast<std::size_t>(st.st_size) % m_file.layout().length() != 0;
}

long BookFile::free_record() const {
    const long count = m_file.count();
    for (long n = 1; n <= count; ++n)
        if (is_blank(m_file.read_raw(n))) return n;
    // The bytes of a cut-short last record are the user's, though they do
    // not read as an entry: a new one goes after them.
    return cut_short() ? count + 2 : count + 1;
}

void BookFile::write(long n, const qt::Record& record) { m_file.write(n, record); }

void BookFile::erase(long n) {
    m_file.write_raw(n, std::string(m_file.layout().length(), ' '));
    // Blank records before a cut-short last one stay: cutting them off
    // would take it with them.
    if (cut_short()) return;
    long count = m_file.count();
    long keep = count;
    while (keep > 0 && is_blank(m_file.read_raw(keep))) --keep;
    if (keep < count) m_file.truncate(keep);
}

}  // namespace books
