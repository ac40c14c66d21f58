// The layout of the manual file qthelp from its plain-text source: one
// 76-byte record per line, pages of 23 records as the viewer shows them,
// chapter headings kept with their first lines, the contents list given the
// page of every chapter, and a blank record at the end, which the viewer
// never shows.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace manual {

constexpr std::size_t kRecordLength = 76;
constexpr std::size_t kPageRecords = 23;
// PgDn turns no further than page 46.
constexpr std::size_t kLastPage = 46;
// A chapter heading (rule, number and title, rule) comes onto a page only
// with the blank line and three lines of text that follow it.
constexpr std::size_t kHeadingKeep = 7;

struct Chapter {
    int number = 0;
    std::string title;      // "GETTING STARTED"
    std::size_t line = 0;   // source line of its first rule, from 1
    std::size_t record = 0; // record of its first rule, from 1
    std::size_t page = 0;
};

struct Layout {
    std::vector<std::string> records;  // each kRecordLength bytes; the last one blank
    std::vector<Chapter> chapters;
    std::vector<std::string> errors;   // "line N: ..." ; empty when the manual is good
};

// A chapter heading is a rule of '=' (at least 20), a line "  N. TITLE" and
// another rule. Before the first heading, every "##" is a contents entry's
// page: it takes the page of the chapter whose "N." starts that entry.
Layout lay_out(const std::vector<std::string>& lines);

// The source text split into lines (LF or CR LF; a last line without its
// line end counts).
std::vector<std::string> split_lines(const std::string& text);

}  // namespace manual
