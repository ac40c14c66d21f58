// Record files: fixed-length records of fixed-width text fields, opened by
// bare name in the current DOS directory (created empty when absent), read
// and written by record number from 1. And the number texts stored in them.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dos {
class FileView;
}

namespace qt {

// STR$: a leading blank for a number that is not negative, fractions only
// when present (0 -> " 0", 204 -> " 204", 2.5 -> " 2.5", -3 -> "-3").
std::string number_text(double value);
// VAL: leading blanks skipped, then an optional sign, digits with one
// decimal point and an exponent; it stops at the first character that cannot
// belong to the number (a blank after it included, so "1 2" reads 1); text
// without a number reads 0.
double numeric_value(std::string_view text);
// VAL rounded to an integer, as the programs store whole numbers.
long numeric_int(std::string_view text);

// Left-justifies text in a field of width, cutting a longer text.
std::string fit_field(std::string_view text, std::size_t width);
// Removes trailing blanks (RTRIM$), and leading and trailing (LTRIM$+RTRIM$).
std::string rtrim(std::string_view text);
std::string trim_blanks(std::string_view text);

// The field widths of a record, in order; they add up to its length.
struct RecordLayout {
    std::vector<std::size_t> widths;
    RecordLayout(std::initializer_list<std::size_t> w) : widths(w) {}
    std::size_t length() const;
    std::size_t offset(std::size_t field) const;  // field counts from 0
};

// One record's fields, as text.
struct Record {
    std::vector<std::string> fields;
    const std::string& operator[](std::size_t i) const { return fields.at(i); }
    std::string& operator[](std::size_t i) { return fields.at(i); }
};

// Writes a host file whole or not at all: the bytes go to a new file in the
// same directory (mode 0600), which is renamed over path once it is all
// written. Raises the error of the failed write (61 for a full disk) and
// leaves path as it was.
void replace_host_file(const std::string& path, std::string_view bytes);

class RecordFile {
public:
    // Opens (creating it empty when absent) a file by DOS name in the current
    // directory of the file view.
    RecordFile(dos::FileView& files, std::string_view name, RecordLayout layout);
    // Opens a host path directly (for tests and the data root's own files).
    RecordFile(std::string host_path, RecordLayout layout);

    // The file length divided by the record length.
    long count() const;
    // Record n (from 1). At or beyond the end: blank fields (no digit, no
    // letter). n < 1 raises 63 (bad record number).
    Record read(long n) const;
    std::string read_raw(long n) const;
    // Writes record n whole; n == count() + 1 appends. Beyond that the gap
    // is filled with blank records. n < 1 raises 63.
    void write(long n, const Record& record);
    void write_raw(long n, std::string_view bytes);
    // Writes record 1 so that the file holds either its old bytes or the
    // new ones, never an empty or cut-off record (a new file is written
    // beside it and renamed over it): for the files that hand work to the
    // next program. Later records are kept.
    void replace_first(std::string_view bytes);
    // Writes one field of record n, keeping the other fields.
    void write_field(long n, std::size_t field, std::string_view text);
    // Cuts the file to n records.
    void truncate(long n);

    const RecordLayout& layout() const { return m_layout; }
    const std::string& host_path() const { return m_path; }

private:
    std::string m_path;
    RecordLayout m_layout;
};

}  // namespace qt
