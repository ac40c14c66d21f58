// Record files and number texts.
#include "platform/machine/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "platform/dos/file_view.h"
#include "platform/devices/error.h"
#include "platform/devices/system_file.h"

namespace qt {

std::string number_text(double value) {
    // Single-precision-like text: up to 7 significant digits, no exponent
    // for the magnitudes the programs store.
    char buf[64];
    // Whole values below 1e15 keep all their digits: 12345678 stays as it is, where the %.7g
    // branch would round it to seven digits and add an exponent.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.7g", value);
        std::string s = buf;
        // Zeros are cut only behind a decimal point and with no exponent. 1234569.9 prints as
        // 1234570, whose last zero counts, and cutting 1.5e-10 would leave 1.5e-1.
        if (s.find('e') == std::string::npos && s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        // BASIC writes fractions without a leading zero: .5, -.25
        if (s.rfind("0.", 0) == 0) s.erase(0, 1);
        if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
        std::snprintf(buf, sizeof buf, "%s", s.c_str());
    }
    std::string text = buf;
    // Negative zero equals its floor, so %.0f prints it as "-0"; it must lose the sign before the
    // next line looks for one.
    if (text == "-0") text = "0";
    if (text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

// Reads the longest number at the start of the text and ignores what follows: "12abc" gives 12, "1
// 2" gives 1, and text without a digit gives 0.
double numeric_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.push_back(text[i++]);
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            number.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            number.push_back(c);
            point = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digits) {
            std::size_t j = i + 1;
            // strtod does not know BASIC's D exponent, so either letter is rewritten as "e":
            // "1.5D2" becomes "1.5e2", or 150.
            std::string exponent = "e";
            if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent.push_back(text[j++]);
            std::size_t start = exponent.size();
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent.push_back(text[j++]);
            // An exponent letter without digits is dropped, so "5E+" reads as 5.
            if (exponent.size() > start) number += exponent;
            break;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    double value = std::strtod(number.c_str(), nullptr);
    // Too large an exponent, as in "1E999", makes strtod return infinity; it counts as 0.
    if (!std::isfinite(value)) return 0;
    return value;
}

long numeric_int(std::string_view text) {
    double value = numeric_value(text);
    // The limits are those of 32 bits even where long is wider, and they are applied before
    // lround, whose result is unspecified when out of range. Halves round away from zero: 2.5
    // gives 3, -2.5 gives -3.
    if (value > 2147483647.0) return 2147483647L;
    if (value < -2147483648.0) return -2147483647L - 1;
    return std::lround(value);
}

// Cuts or pads on the right to exactly width bytes: at width 4, "ABCDE" becomes "ABCD" and "AB"
// gets two blanks.
std::string fit_field(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, std::min(text.size(), width)));
    field.resize(width, ' ');
    return field;
}

std::string rtrim(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

std::string trim_blanks(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    return rtrim(text.substr(begin));
}

std::size_t RecordLayout::length() const { return std::accumulate(widths.begin(), widths.end(), std::size_t{0}); }

// Fields lie end to end without separators: with widths 3, 5 and 2, field 2 starts at byte 8.
// Fields count from 0, and field must not exceed the number of widths.
std::size_t RecordLayout::offset(std::size_t field) const {
    return std::accumulate(widths.begin(), widths.begin() + static_cast<long>(field), std::size_t{0});
}

namespace {

// Closes the descriptor on every way out of the scope. It must not be copied, or both copies would
// close the same descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The record files hold the user's menu, log and settings: a file just
// made (still empty) is for its owner only, as files under ~/.ssh are.
void keep_private(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0600);
}

// Records count from 1; this keeps the (n - 1) * length offsets from going negative.
void check_record_number(long n) {
    if (n < 1) raise_error(err::kBadRecordNumber, std::to_string(n));
}

}  // namespace

RecordFile::RecordFile(dos::FileView& files, std::string_view name, RecordLayout layout)
    : m_path(files.open_or_create(name)), m_layout(std::move(layout)) {
    keep_private(m_path);
}

RecordFile::RecordFile(std::string host_path, RecordLayout layout)
    : m_path(std::move(host_path)), m_layout(std::move(layout)) {
    // Opened only to create the file and to report a failure at once; the descriptor closes here,
    // and later calls open the path again.
    Fd f{open_system_file_or_raise(m_path, O_RDWR | O_CREAT)};
}

// Counts whole records only: 25 bytes at length 10 make 2. A missing file has none. The layout's
// length must not be zero, since it is the divisor.
long RecordFile::count() const {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) return 0;
    return static_cast<long>(static_cast<std::size_t>(st.st_size) / m_layout.length());
}

std::string RecordFile::read_raw(long n) const {
    check_record_number(n);
    std::size_t length = m_layout.length();
    std::string bytes(length, ' ');
    Fd f{open_system_file(m_path, O_RDONLY)};
    if (f.fd < 0) {
        if (errno == ENOENT) return bytes;
        raise_system_file_error(m_path, errno);
    }
    off_t at = static_cast<off_t>((n - 1)) * static_cast<off_t>(length);
    ssize_t got = ::pread(f.fd, bytes.data(), length, at);
    if (got < 0) raise_error(basic_error_from_errno(errno), m_path);
    // A record at or past the end (or its cut-off tail) reads as blanks.
    if (static_cast<std::size_t>(got) < length) {
        // With 25 bytes at length 10, record 3 reads 5 bytes, but count() is 2, so those bytes are
        // blanked too.
        if (static_cast<std::size_t>(got) < length && got >= 0 && count() < n)
            std::fill(bytes.begin(), bytes.end(), ' ');
    }
    return bytes;
}

Record RecordFile::read(long n) const {
    std::string raw = read_raw(n);
    Record record;
    std::size_t at = 0;
    for (std::size_t width : m_layout.widths) {
        // Fields keep their padding blanks; a caller that wants the bare text trims them.
        record.fields.push_back(raw.substr(at, width));
        at += width;
    }
    return record;
}

void RecordFile::write_raw(long n, std::string_view bytes) {
    check_record_number(n);
    std::size_t length = m_layout.length();
    std::string record = fit_field(bytes, length);
    Fd f{open_system_file_or_raise(m_path, O_RDWR | O_CREAT)};
    // A write beyond the end fills the gap with blanks from the end of the
    // file: the tail of a file whose length is not a whole number of
    // records is kept, filled out to a whole record.
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) raise_error(basic_error_from_errno(errno), m_path);
    // With 25 bytes at length 10, writing record 5 puts 15 blanks at byte 25 and then the record
    // at byte 40.
    const off_t gap_end = static_cast<off_t>(n - 1) * static_cast<off_t>(length);
    if (st.st_size < gap_end) {
        std::string blank(static_cast<std::size_t>(gap_end - st.st_size), ' ');
        ssize_t filled = ::pwrite(f.fd, blank.data(), blank.size(), st.st_size);
        if (filled < 0) raise_error(basic_error_from_errno(errno), m_path);
        // A short write sets no errno, so it is reported as a full disk.
        if (static_cast<std::size_t>(filled) != blank.size()) raise_error(err::kDiskFull, m_path);
    }
    ssize_t put = ::pwrite(f.fd, record.data(), length, static_cast<off_t>(n - 1) * static_cast<off_t>(length));
    if (put < 0) raise_error(basic_error_from_errno(errno), m_path);
    if (static_cast<std::size_t>(put) != length) raise_error(err::kDiskFull, m_path);
}

void replace_host_file(const std::string& path, std::string_view bytes) {
    if (const int failure = replace_system_file(path, bytes)) raise_system_file_error(path, failure);
}

// Builds the whole file anew, the fitted first record followed by everything after the old one,
// and hands it over in one replacement instead of overwriting in place. A missing file becomes a
// single record.
void RecordFile::replace_first(std::string_view bytes) {
    std::string content = fit_field(bytes, m_layout.length());
    Fd f{open_system_file(m_path, O_RDONLY)};
    if (f.fd < 0 && errno != ENOENT) raise_system_file_error(m_path, errno);
    if (f.fd >= 0) {
        char buf[4096];
        off_t at = static_cast<off_t>(m_layout.length());
        ssize_t got;
        while ((got = ::pread(f.fd, buf, sizeof buf, at)) > 0) {
            content.append(buf, static_cast<std::size_t>(got));
            at += got;
        }
    }
    replace_host_file(m_path, content);
}

// Fields the record lacks are written as blanks, and those beyond the layout are ignored.
void RecordFile::write(long n, const Record& record) {
    std::string bytes;
    for (std::size_t i = 0; i < m_layout.widths.size(); ++i)
        bytes += fit_field(i < record.fields.size() ? record.fields[i] : std::string(), m_layout.widths[i]);
    write_raw(n, bytes);
}

void RecordFile::write_field(long n, std::size_t field, std::string_view text) {
    Record record = read(n);
    // at() throws for a field outside the layout before anything is written; write() then fits the
    // text to its width.
    record.fields.at(field) = std::string(text);
    write(n, record);
}

// Keeps the first n records; a negative n empties the file. At length 10, truncate(2) cuts 25
// bytes to 20, dropping the partial tail.
void RecordFile::truncate(long n) {
    if (n < 0) n = 0;
    if (::truncate(m_path.c_str(), static_cast<off_t>(n) * static_cast<off_t>(m_layout.length())) != 0)
        raise_error(basic_error_from_errno(errno), m_path);
}

}  // namespace qt
