// FIND: the lines that hold a string, case counting, /V /C /N, files with
// their headings, doubled quotes, and its three error messages.
#include <gtest/gtest.h>

#include "cmd_fixture.h"
#include "platform/cmd/io.h"

namespace {

using Lines = std::vector<std::string>;

class Find : public cmdtest::CmdFixture {
protected:
    Find() { write("LIST.TXT", "      C:\\QTMENU.EXE\r\nDirectory C:\\DOS\r\n      C:\\DOS\\format.exe\r\nsay \"hi\"\r\n"); }
};

TEST_F(Find, FiltersStandardInputWithEachSwitch) {
    struct Case {
        std::string args, expected;
    };
    const Case cases[] = {
        {"\".EXE\"", "      C:\\QTMENU.EXE\r\n"},
        {"/V \".EXE\"", "Directory C:\\DOS\r\n      C:\\DOS\\format.exe\r\nsay \"hi\"\r\n"},
        {"/C \"DOS\"", "2\r\n"},
        {"/N \"DOS\"", "[2]Directory C:\\DOS\r\n[3]      C:\\DOS\\format.exe\r\n"},
        {"/V/C \"C:\"", "1\r\n"},
        {"\"say \"\"hi\"\"\"", "say \"hi\"\r\n"},
        {"\"\"", "      C:\\QTMENU.EXE\r\nDirectory C:\\DOS\r\n      C:\\DOS\\format.exe\r\nsay \"hi\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        run("FIND " + c.args + " < LIST.TXT > OUT.TXT");
        EXPECT_EQ(read("OUT.TXT"), c.expected);
    }
    EXPECT_EQ(text_rows(), Lines{});
}

TEST_F(Find, FilesGetAHeadingWithTheNameAsGiven) {
    write("TWO.TXT", "no match\r\nDOS again\r\n");
    run("FIND \"DOS\" list.txt TWO.TXT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"),
              "\r\n---------- list.txt\r\nDirectory C:\\DOS\r\n      C:\\DOS\\format.exe\r\n"
              "\r\n---------- TWO.TXT\r\nDOS again\r\n");
    run("FIND /C \"DOS\" LIST.TXT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "\r\n---------- LIST.TXT: 2\r\n");
}

TEST_F(Find, ErrorsGoToTheScreen) {
    run("FIND \"DOS\" MISSING.TXT LIST.TXT > OUT.TXT");
    run("FIND > OUT2.TXT");
    run("FIND DOS LIST.TXT");
    run("FIND \"DOS LIST.TXT");
    run("FIND /X \"DOS\" LIST.TXT");
    EXPECT_EQ(read("OUT.TXT"), "\r\n---------- LIST.TXT\r\nDirectory C:\\DOS\r\n      C:\\DOS\\format.exe\r\n");
    EXPECT_EQ(text_rows(), (Lines{"FIND: File not found MISSING.TXT", "FIND: Invalid number of parameters",
                                  "FIND: Syntax error", "FIND: Syntax error", "FIND: Invalid parameter"}));
}

TEST_F(Find, PipedIntoFindWithoutBlanks) {
    run("TYPE LIST.TXT|FIND \"C:\\DOS\"|FIND /V \"Directory\" > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "      C:\\DOS\\format.exe\r\n");
}

TEST_F(Find, AFileWithoutLineEndsIsReadInPieces) {
    // 200,000 bytes with no line end, then one short line: FIND neither
    // holds the whole file as one line nor loses what follows it.
    write("IMAGE.DAT", std::string(200000, 'a') + "\r\nDOS end\r\n");
    run("FIND /C \"a\" IMAGE.DAT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "\r\n---------- IMAGE.DAT: 4\r\n");
    run("FIND \"DOS\" < IMAGE.DAT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "DOS end\r\n");
    cmd::FileInput in(std::move(*machine().files.try_open_read("C:\\QUINTREL\\IMAGE.DAT")));
    const std::size_t piece = cmd::FileInput::kLongestLine;
    for (std::size_t size : {piece, piece, piece, 200000 - 3 * piece}) EXPECT_EQ(in.read_line()->size(), size);
    EXPECT_EQ(*in.read_line(), "DOS end");
}

TEST_F(Find, LineEndsAreFoundAcrossTheBlocksAFileIsReadIn) {
    // The file is read in blocks of 64 KiB: a CR LF split between two
    // blocks is one line end, and a Ctrl-Z in a later block ends the text.
    const std::size_t block = 64 * 1024;
    const std::string first(block - 1, 'a');
    write("SPLIT.TXT", first + "\r\nb\rc\nd\r\n" + std::string(block, 'e') + "\x1a" "after\r\n");
    cmd::FileInput in(std::move(*machine().files.try_open_read("C:\\QUINTREL\\SPLIT.TXT")));
    EXPECT_EQ(*in.read_line(), first);
    for (const char* expected : {"b", "c", "d"}) EXPECT_EQ(*in.read_line(), expected);
    EXPECT_EQ(*in.read_line(), std::string(block, 'e'));
    EXPECT_EQ(in.read_line(), std::nullopt);
    EXPECT_EQ(in.read_line(), std::nullopt);
}

TEST_F(Find, AFileNamedGivesTheLinesItsStandardInputWould) {
    // A file named is searched a block at a time, standard input line by
    // line; both see the same lines: long ones in pieces (a string across
    // a piece's end is not found), CR LF across the blocks the file is
    // read in, a CR alone, a last line without its end.
    const std::size_t piece = cmd::FileInput::kLongestLine;
    std::string text;
    for (std::size_t length : {piece - 1, piece, piece + 1, 2 * piece + 3})
        for (const char* end : {"\r\n", "\n", "\r"}) text += std::string(length - 1, 'a') + "x" + end + "x\r\n";
    text += std::string(piece - 1, 'b') + "xx\r\n";       // the second x opens the next piece
    text += std::string(piece - 1, 'c') + "xy\r\n";       // xy is cut in two
    text += std::string(3 * piece - text.size() % piece - 1, 'd') + "\r\nx\rx";
    write("EDGES.TXT", text);
    for (const char* options : {"/N \"x\"", "/C \"xy\"", "/N \"ax\"", "/C \"x\""}) {
        SCOPED_TRACE(options);
        run(std::string("FIND ") + options + " < EDGES.TXT > LINES.TXT");
        run(std::string("FIND ") + options + " EDGES.TXT > BLOCKS.TXT");
        const std::string heading = std::string("\r\n---------- EDGES.TXT") + (options[1] == 'C' ? ": " : "\r\n");
        EXPECT_EQ(read("BLOCKS.TXT"), heading + read("LINES.TXT"));
    }
    run("FIND /C \"xy\" EDGES.TXT > BLOCKS.TXT");
    EXPECT_EQ(read("BLOCKS.TXT"), "\r\n---------- EDGES.TXT: 0\r\n");
    run("FIND /C \"x\" EDGES.TXT > BLOCKS.TXT");
    EXPECT_EQ(read("BLOCKS.TXT"), "\r\n---------- EDGES.TXT: 29\r\n");
}

}  // namespace
