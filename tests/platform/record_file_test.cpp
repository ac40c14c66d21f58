// Record files and number texts: the rules every shared file relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/devices/error.h"
#include "platform/machine/headless.h"
#include "platform/machine/record_file.h"

namespace {

using qt::numeric_int;
using qt::numeric_value;
using qt::number_text;

// The first character is the place of the sign: a blank for zero and above, a minus below. A zero
// before the decimal point is dropped, so 0.25 gives " .25" and -0.5 gives "-.5".
TEST(NumberText, WritesLeadingBlankAndFractionOnlyWhenPresent) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, " 0"}, {1, " 1"}, {204, " 204"}, {-3, "-3"}, {2.5, " 2.5"}, {0.25, " .25"}, {-0.5, "-.5"},
                 {1000, " 1000"}, {175, " 175"}};
    for (const Case& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// The longest number at the start of the text counts and the rest is ignored; a text that starts
// with none gives 0. "1.5.2" stops at the second point, "2e" has no exponent digits and stays 2,
// and in "- 5" the blank after the sign leaves no number.
TEST(NumericValue, ReadsAsBasicsValDoes) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{" 204", 204}, {"   0", 0}, {"", 0}, {"abc", 0}, {"12abc", 12}, {"3.30", 3.3}, {"3.3", 3.3},
                 {"-7", -7}, {"  2.5xyz", 2.5}, {"\x01\xff\x80", 0}, {"1e3", 1000}, {".", 0}, {"+5", 5},
                 {"1.5.2", 1.5}, {"2e", 2}, {"3:30", 3}, {"12-20-2026", 12},
                 // Only leading blanks are skipped: a blank ends the number.
                 {"1 2", 1}, {" 12 34", 12}, {"- 5", 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numeric_value(c.text), c.value) << c.text;
    // The whole-number reading rounds where it might have cut, 2.5 to 3, and a value too large is
    // held at 2147483647, the top of a signed 32-bit number, so it cannot wrap round.
    EXPECT_EQ(numeric_int(" 2.5"), 3);
    EXPECT_EQ(numeric_int("99999999999999"), 2147483647L);
}

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory;
        // within one process TearDown clears it between tests.
        m_dir = std::filesystem::temp_directory_path() / ("qt-rec-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    // Reads the file without going through RecordFile, so the layout on disk is checked
    // independently of the class under test.
    std::string bytes(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path m_dir;
};

TEST_F(RecordFileTest, OpeningCreatesAnEmptyFileAndBeyondTheEndReadsBlank) {
    qt::RecordFile file(path("QTL.14"), {1, 1, 2});
    EXPECT_TRUE(std::filesystem::exists(path("QTL.14")));
    EXPECT_EQ(file.count(), 0);
    // Reading past the end is no error: the record has all its fields, filled with blanks, and
    // blanks read as the number 0.
    qt::Record r = file.read(1);
    ASSERT_EQ(r.fields.size(), 3u);
    EXPECT_EQ(r[0], " ");
    EXPECT_EQ(numeric_int(r[2]), 0);
}

TEST_F(RecordFileTest, FieldsAreFittedAndAppendingExtends) {
    qt::RecordFile file(path("QTL.LOG"), {22, 10, 8, 8});
    // A record is the sum of its widths, 22 + 10 + 8 + 8 = 48 bytes, so two make the 96 checked
    // below. Long texts are cut and short ones filled with blanks on the right; the empty last
    // field becomes eight blanks.
    file.write(1, qt::Record{{"A very long program name indeed", "12-20-2026", "09:00:00", ""}});
    file.write(2, qt::Record{{"Short", "12-20-2026", "10:00:00", "10:05:00"}});
    EXPECT_EQ(file.count(), 2);
    EXPECT_EQ(bytes("QTL.LOG").size(), 96u);
    EXPECT_EQ(file.read(1)[0], "A very long program na");
    EXPECT_EQ(file.read(1)[3], "        ");
    // Records count from 1 but fields from 0: field 3 is the fourth, bytes 40 to 47 of the file.
    // Record 2 begins at byte 48 and must come through unchanged.
    file.write_field(1, 3, "09:30:00");
    EXPECT_EQ(file.read(1)[3], "09:30:00");
    EXPECT_EQ(file.read(2)[0], "Short                 ");
}

TEST_F(RecordFileTest, RecordZeroOrLessIsABadRecordNumber) {
    qt::RecordFile file(path("QTL.2"), {25});
    // Reading is caught by hand because the error number matters as well as the type; FAIL covers
    // a read that returns normally.
    for (long n : {0L, -1L}) {
        try {
            file.read(n);
            FAIL() << "read " << n;
        } catch (const qt::BasicError& e) {
            EXPECT_EQ(e.number(), qt::err::kBadRecordNumber);
        }
        EXPECT_THROW(file.write_raw(n, "x"), qt::BasicError);
    }
}

TEST_F(RecordFileTest, OddLengthsAndBinaryBytesReadByTheRules) {
    // A file of another record length: the count is the whole records, the
    // cut-off tail reads as a record past the end.
    std::ofstream(path("QTL.18"), std::ios::binary) << std::string(45, '\xfe');
    // The widths add up to 30 bytes, so 45 bytes hold one whole record and a tail of 15. That tail
    // is not counted, and record 2 reads as blanks.
    qt::RecordFile file(path("QTL.18"), {2, 4, 4, 4, 4, 4, 4, 4});
    EXPECT_EQ(file.count(), 1);
    EXPECT_EQ(numeric_int(file.read(1)[0]), 0);
    EXPECT_EQ(file.read(2)[0], "  ");
    // Writing past the end fills the gap with blank records.
    qt::RecordFile names(path("QTL.2"), {25});
    // The new file has no records yet, so writing record 3 must also create records 1 and 2.
    names.write_raw(3, "Third");
    EXPECT_EQ(names.count(), 3);
    EXPECT_EQ(names.read_raw(2), std::string(25, ' '));
}

TEST(RecordFileByName, OpensInTheCurrentDirectoryWhateverTheCaseAndCreatesItEmpty) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    qt::RecordFile created(fv, "qtl.9", {1});
    EXPECT_TRUE(hm.file_exists("QTL.9"));
    EXPECT_EQ(hm.read_file("QTL.9"), "");
    EXPECT_EQ(created.count(), 0);
    // The write goes through a second RecordFile that is gone at the end of the statement. The one
    // opened earlier still sees the new record, so its count cannot be one remembered from
    // opening.
    qt::RecordFile(fv, "Qtl.9", {1}).write_raw(1, "1");
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(created.read_raw(1), "1");
}

}  // namespace
