// The manual file qthelp as the build lays it out from manual/manual.txt:
// one 76-byte record per line, a chapter heading never split by a page end
// and always with its first lines, the contents given the page of every
// chapter, at most the 46 pages the viewer turns to, and a blank record at
// the end because the viewer never shows the last one.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <filesystem>

#include "help/qthelp.h"
#include "help_fixture.h"
#include "manual/layout.h"

namespace qthelp_test {
namespace {

const std::string kSource = std::string(QUINTREL_SOURCE_DIR) + "/manual/manual.txt";
const std::string kBuilt = std::string(QUINTREL_BIN_DIR) + "/qthelp.manual";

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string rule() { return std::string(74, '='); }

// A chapter: its heading and `body` lines of text.
void add_chapter(std::vector<std::string>& lines, int number, int body) {
    lines.push_back(rule());
    lines.push_back("  " + std::to_string(number) + ". CHAPTER " + std::to_string(number));
    lines.push_back(rule());
    lines.push_back("");
    for (int i = 1; i <= body; ++i) lines.push_back("  text " + std::to_string(i));
}

std::vector<std::string> filler(int count) { return std::vector<std::string>(count, "  filler"); }

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(ManualLayout, AHeadingComesOntoAPageOnlyWithItsFirstLines) {
    struct Case {
        int before;              // lines before the heading
        std::size_t heading_at;  // its record, from 1
    } cases[] = {
        {0, 1},    // the first row of page 1
        {16, 17},  // rows 17 to 23 hold the heading, the blank and three lines
        {17, 24},  // row 18 would leave two lines: page 2
        {22, 24},  // the last row
        {23, 24},  // page 2 anyway
        {39, 40},  // row 17 of page 2 holds it
        {40, 47},  // row 18 of page 2 does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::vector<std::string> lines = filler(c.before);
        add_chapter(lines, 1, 10);
        manual::Layout layout = manual::lay_out(lines);
        ASSERT_TRUE(layout.errors.empty()) << layout.errors.front();
        ASSERT_EQ(layout.chapters.size(), 1u);
        EXPECT_EQ(layout.chapters[0].record, c.heading_at);
        EXPECT_EQ(trimmed(layout.records[c.heading_at - 1]), rule());
        EXPECT_EQ(trimmed(layout.records[c.heading_at]), "  1. CHAPTER 1");
        EXPECT_EQ(layout.chapters[0].page, (c.heading_at - 1) / 23 + 1);
        // Every line is there, in order, padded to a record.
        std::vector<std::string> shown;
        for (const std::string& record : layout.records) {
            ASSERT_EQ(record.size(), 76u);
            if (record != std::string(76, ' ')) shown.push_back(trimmed(record));
        }
        std::vector<std::string> written;
        for (const std::string& line : lines)
            if (!line.empty()) written.push_back(line);
        EXPECT_EQ(shown, written);
        EXPECT_EQ(layout.records.back(), std::string(76, ' '));
    }
}

TEST(ManualLayout, AShortChapterNeedsOnlyItsOwnLines) {
    std::vector<std::string> lines = filler(18);  // the heading at row 19
    add_chapter(lines, 1, 1);                     // five lines in all: rows 19 to 23
    manual::Layout layout = manual::lay_out(lines);
    ASSERT_TRUE(layout.errors.empty());
    EXPECT_EQ(layout.chapters[0].record, 19u);
}

TEST(ManualLayout, TheContentsGetThePagesOfTheChapters) {
    std::vector<std::string> lines = {"  CONTENTS", "   1. One ........ ##     2. Two ........ ##",
                                      "   3. Three ...... ##"};
    add_chapter(lines, 1, 30);
    add_chapter(lines, 2, 3);
    add_chapter(lines, 3, 60);
    manual::Layout layout = manual::lay_out(lines);
    ASSERT_TRUE(layout.errors.empty()) << layout.errors.front();
    ASSERT_EQ(layout.chapters.size(), 3u);
    EXPECT_EQ(layout.chapters[0].page, 1u);
    EXPECT_EQ(layout.chapters[1].page, 2u);
    EXPECT_EQ(layout.chapters[2].page, 3u);  // row 22 of page 2: it goes on
    EXPECT_EQ(trimmed(layout.records[1]), "   1. One ........  1     2. Two ........  2");
    EXPECT_EQ(trimmed(layout.records[2]), "   3. Three ......  3");
}

TEST(ManualLayout, FaultsNameTheLineToMend) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string error_starts;
    } cases[] = {
        {"long line", {std::string(77, 'x')}, "line 1: line is 77 bytes"},
        {"tab", {"a", "\tb"}, "line 2: tabs are not allowed"},
        {"not ASCII", {"caf\xc3\xa9"}, "line 1: only printable ASCII"},
        {"unknown chapter", {"   4. Four ... ##"}, "line 1: the contents name chapter 4"},
        {"mark without a number", {"   Four ... ##"}, "line 1: a page mark ## without"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manual::Layout layout = manual::lay_out(c.lines);
        ASSERT_FALSE(layout.errors.empty());
        EXPECT_EQ(layout.errors.front().substr(0, c.error_starts.size()), c.error_starts) << layout.errors.front();
    }

    std::vector<std::string> unlisted = {"   1. One ... ##"};
    add_chapter(unlisted, 1, 3);
    add_chapter(unlisted, 2, 3);
    manual::Layout layout = manual::lay_out(unlisted);
    ASSERT_EQ(layout.errors.size(), 1u);
    EXPECT_NE(layout.errors[0].find("chapter 2 has no page mark"), std::string::npos) << layout.errors[0];

    layout = manual::lay_out(filler(46 * 23 + 1));
    ASSERT_EQ(layout.errors.size(), 1u);
    EXPECT_NE(layout.errors[0].find("takes 47 pages"), std::string::npos) << layout.errors[0];
    EXPECT_TRUE(manual::lay_out(filler(46 * 23)).errors.empty());
}

TEST(ManualLayout, LinesEndWithLfOrCrLf) {
    EXPECT_EQ(manual::split_lines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(manual::split_lines("a\n"), (std::vector<std::string>{"a"}));
}

// The shipped manual itself.
class ShippedManual : public ::testing::Test {
protected:
    manual::Layout layout = manual::lay_out(manual::split_lines(read_all(kSource)));
};

TEST_F(ShippedManual, KeepsTheRulesAndIsTheBuiltFile) {
    for (const std::string& error : layout.errors) ADD_FAILURE() << "manual.txt " << error;
    ASSERT_GE(layout.chapters.size(), 20u);
    EXPECT_LE(layout.records.size() - 1, 46u * 23u);
    for (const manual::Chapter& chapter : layout.chapters) {
        SCOPED_TRACE(chapter.title);
        const std::size_t row = (chapter.record - 1) % 23 + 1;
        EXPECT_LE(row, 23 - manual::kHeadingKeep + 1);
    }
    std::string bytes;
    for (const std::string& record : layout.records) bytes += record;
    EXPECT_EQ(read_all(kBuilt), bytes) << "the build's qthelp.manual is not the laid-out manual.txt";
}

// The page that the contents give each chapter, read from the built file
// where the source has the entry's "##".
std::map<int, int> contents_pages(const std::vector<std::string>& lines, const std::string& built) {
    std::map<int, int> pages;
    for (std::size_t i = 0; i < lines.size() && lines[i].find("=====") == std::string::npos; ++i) {
        std::size_t from = 0;
        for (std::size_t mark = lines[i].find("##"); mark != std::string::npos; mark = lines[i].find("##", from)) {
            int number = std::atoi(lines[i].c_str() + from);
            pages[number] = std::atoi(built.substr(i * 76 + mark, 2).c_str());
            from = mark + 2;
        }
    }
    return pages;
}

TEST_F(ShippedManual, TheContentsNameThePageEachChapterStartsOn) {
    const std::string built = read_all(kBuilt);
    const std::map<int, int> pages = contents_pages(manual::split_lines(read_all(kSource)), built);
    for (const manual::Chapter& chapter : layout.chapters) {
        SCOPED_TRACE(chapter.title);
        ASSERT_TRUE(pages.count(chapter.number));
        const int page = pages.at(chapter.number);
        // The heading's title row lies on that page.
        const std::string title = "  " + std::to_string(chapter.number) + ". " + chapter.title;
        bool found = false;
        for (int record = (page - 1) * 23; record < page * 23 && !found; ++record)
            found = trimmed(built.substr(static_cast<std::size_t>(record) * 76, 76)) == title;
        EXPECT_TRUE(found) << "not on page " << page;
    }
    // And the viewer shows it there: the last chapter, turned to page by page.
    const manual::Chapter& last = layout.chapters.back();
    qt::SystemMachine hm;
    hm.write_file("qtl.21", "M");
    hm.write_file("qthelp", built);
    for (std::size_t page = 1; page < last.page; ++page) hm.host().wait_passes(2).extended(qt::scan::kPgDn);
    hm.run("QTHELP.EXE");
    EXPECT_EQ(page_label_of(hm), "Page  " + std::to_string(last.page));
    EXPECT_TRUE(hm.screen_contains(std::to_string(last.number) + ". " + last.title)) << hm.screen_dump();
}

TEST_F(ShippedManual, TheViewerShowsTheFirstAndTheLastLine) {
    std::vector<std::string> lines = manual::split_lines(read_all(kSource));
    qt::SystemMachine hm;
    hm.write_file("qtl.21", "M");
    hm.write_file("qthelp", read_all(kBuilt));
    hm.host().wait_passes(2).extended(qt::scan::kEnd);
    hm.run("QTHELP.EXE");
    EXPECT_EQ(trimmed(hm.row(24).substr(0, 76)), trimmed(lines.back()));
    EXPECT_EQ(page_label_of(hm), "Page  45");
    qt::SystemMachine first;
    first.write_file("qtl.21", "M");
    first.write_file("qthelp", read_all(kBuilt));
    first.run("QTHELP.EXE");
    EXPECT_EQ(trimmed(first.row(2).substr(0, 76)), trimmed(lines.front()));
}

// Text with every run of blanks made one blank.
std::string collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The string literals of a C++ source, unescaped and joined by blanks, so
// that a text the screen writes in pieces reads as one.
std::string literals_of(const std::string& source) {
    std::string joined;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (source[i] == '\'') {
            i += source[i + 1] == '\\' ? 3 : 2;
            continue;
        }
        if (source[i] != '"') continue;
        std::string text;
        for (++i; i < source.size() && source[i] != '"'; ++i) {
            if (source[i] == '\\' && i + 1 < source.size()) ++i;
            text.push_back(source[i]);
        }
        joined += " " + text;
    }
    return collapsed(joined);
}

// Every text a qthelp chapter quotes in double quotes is one that qthelp
// writes, with its spelling, capitals and dots.
TEST_F(ShippedManual, TheQthelpChaptersQuoteTheScreensAsTheyAre) {
    std::string program_texts;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUINTREL_SOURCE_DIR) + "/help"))
        if (entry.path().extension() == ".cpp") program_texts += " " + literals_of(read_all(entry.path()));
    const std::vector<std::string> lines = manual::split_lines(read_all(kSource));
    int quotes = 0;
    for (std::size_t c = 0; c < layout.chapters.size(); ++c) {
        const manual::Chapter& chapter = layout.chapters[c];
        if (chapter.title.find("PAGOVIA") != 0 && chapter.title.find("SCRIVALO") != 0) continue;
        const std::size_t end = c + 1 < layout.chapters.size() ? layout.chapters[c + 1].line - 1 : lines.size();
        std::string text;
        for (std::size_t i = chapter.line + 2; i < end; ++i) text += " " + lines[i];
        text = collapsed(text);
        for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
            const std::size_t close = text.find('"', open + 1);
            ASSERT_NE(close, std::string::npos) << chapter.title << ": a quote is not closed";
            const std::string quoted = text.substr(open + 1, close - open - 1);
            EXPECT_NE(program_texts.find(quoted), std::string::npos) << chapter.title << ": \"" << quoted << "\"";
            ++quotes;
            open = close;
        }
    }
    EXPECT_GT(quotes, 15);
}

}  // namespace
}  // namespace qthelp_test
