// A book's record file: fixed-length records of text fields in the current
// DOS directory. A record with a control character in it (a damaged file)
// reads as nothing and is left as it stands; a blank record is free and is
// the first taken by a new entry. A write changes no byte outside the
// record it writes: a file that ends inside a record (cut short by a full
// disk or a copy) keeps that last part record, and a new entry goes after
// it, the part record filled out with blanks to a whole one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/record_file.h"

namespace dos {
class FileView;
}

namespace books {

bool is_damaged(std::string_view bytes);
bool is_blank(std::string_view bytes);

class BookFile {
public:
    BookFile(dos::FileView& files, std::string_view name, qt::RecordLayout layout);

    // The number of whole records.
    long count() const { return m_file.count(); }
    // The bytes of record n, or nothing for a damaged one.
    std::optional<std::string> read(long n) const;
    // The first free record, else the one after the last (after a cut-short
    // last record too).
    long free_record() const;
    void write(long n, const qt::Record& record);
    // Blanks record n; blank records at the end of the file are cut off,
    // unless a cut-short record follows them.
    void erase(long n);

    const qt::RecordLayout& layout() const { return m_file.layout(); }

private:
    // The file ends inside a record.
    bool cut_short() const;

    qt::RecordFile m_file;
};

}  // namespace books
