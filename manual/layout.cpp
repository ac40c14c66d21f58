// The manual's layout rules, applied when the build makes the manual file,
// so that a chapter of any length lands on the pages by rule and nobody
// places lines by hand.
#include "manual/layout.h"

#include <cctype>
#include <map>

namespace manual {

namespace {

bool is_rule(const std::string& line) {
    return line.size() >= 20 && line.find_first_not_of('=') == std::string::npos;
}

// "  12. TITLE": the chapter number, or 0.
int heading_number(const std::string& line, std::string& title) {
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[at]))) return 0;
    int number = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
        number = number * 10 + (line[at++] - '0');
    if (at + 1 >= line.size() || line[at] != '.' || line[at + 1] != ' ') return 0;
    title = line.substr(at + 2);
    return number;
}

bool is_heading(const std::vector<std::string>& lines, std::size_t i, Chapter& chapter) {
    if (i + 2 >= lines.size() || !is_rule(lines[i]) || !is_rule(lines[i + 2])) return false;
    chapter.number = heading_number(lines[i + 1], chapter.title);
    chapter.line = i + 1;
    return chapter.number > 0;
}

std::string where(std::size_t line) { return "line " + std::to_string(line) + ": "; }

void check_line(const std::string& line, std::size_t number, std::vector<std::string>& errors) {
    if (line.size() > kRecordLength)
        errors.push_back(where(number) + "line is " + std::to_string(line.size()) + " bytes, a record holds " +
                         std::to_string(kRecordLength));
    for (char c : line) {
        if (c == '\t') {
            errors.push_back(where(number) + "tabs are not allowed; the viewer shows every byte as stored");
            return;
        }
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            errors.push_back(where(number) + "only printable ASCII belongs in the manual");
            return;
        }
    }
}

// A page mark of the contents: where its "##" is and which chapter it names.
struct PageMark {
    std::size_t line = 0;    // index into the lines
    std::size_t column = 0;  // of the "##"
    int chapter = 0;
};

// The marks of one contents line: each "##" belongs to the entry that ends
// there, and that entry starts with its chapter's "N.".
void find_marks(const std::string& line, std::size_t index, std::vector<PageMark>& marks,
                std::vector<std::string>& errors) {
    std::size_t entry_start = 0;
    for (std::size_t at = line.find("##"); at != std::string::npos; at = line.find("##", entry_start)) {
        std::string title;
        int number = heading_number(line.substr(entry_start, at - entry_start), title);
        if (number == 0)
            errors.push_back(where(index + 1) + "a page mark ## without \"N. \" before it");
        else
            marks.push_back({index, at, number});
        entry_start = at + 2;
    }
}

// Blank records up to the next page when a heading would not have its
// first lines with it on this page.
void keep_heading_together(std::vector<std::string>& records, std::size_t keep) {
    const std::size_t row = records.size() % kPageRecords;  // 0: the page's first row
    if (row == 0 || row + keep <= kPageRecords) return;
    while (records.size() % kPageRecords != 0) records.emplace_back(kRecordLength, ' ');
}

// Lines of the chapter from its heading to the next heading (or the end),
// up to kHeadingKeep.
std::size_t heading_keep(const std::vector<std::string>& lines, std::size_t heading) {
    std::size_t keep = 0;
    Chapter next;
    for (std::size_t i = heading; i < lines.size() && keep < kHeadingKeep; ++i, ++keep)
        if (i > heading && is_heading(lines, i, next)) break;
    return keep;
}

std::string padded(std::string line) {
    line.resize(kRecordLength, ' ');
    return line;
}

std::string page_text(std::size_t page) {
    std::string text = std::to_string(page);
    return text.size() < 2 ? " " + text : text;
}

}  // namespace

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

Layout lay_out(const std::vector<std::string>& lines) {
    Layout layout;
    std::vector<PageMark> marks;
    std::vector<std::size_t> record_of_line(lines.size(), 0);
    bool in_chapters = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        check_line(lines[i], i + 1, layout.errors);
        Chapter chapter;
        if (is_heading(lines, i, chapter)) {
            in_chapters = true;
            keep_heading_together(layout.records, heading_keep(lines, i));
            chapter.record = layout.records.size() + 1;
            chapter.page = layout.records.size() / kPageRecords + 1;
            layout.chapters.push_back(chapter);
        } else if (!in_chapters) {
            find_marks(lines[i], i, marks, layout.errors);
        }
        record_of_line[i] = layout.records.size();
        layout.records.push_back(padded(lines[i]));
    }

    const std::size_t pages = (layout.records.size() + kPageRecords - 1) / kPageRecords;
    if (pages > kLastPage)
        layout.errors.push_back("the manual takes " + std::to_string(pages) + " pages; the viewer turns to page " +
                                std::to_string(kLastPage) + " at most");

    std::map<int, const Chapter*> by_number;
    for (const Chapter& chapter : layout.chapters) {
        if (!by_number.emplace(chapter.number, &chapter).second)
            layout.errors.push_back(where(chapter.line) + "a second chapter " + std::to_string(chapter.number));
    }
    std::map<int, bool> listed;
    for (const PageMark& mark : marks) {
        auto found = by_number.find(mark.chapter);
        if (found == by_number.end()) {
            layout.errors.push_back(where(mark.line + 1) + "the contents name chapter " +
                                    std::to_string(mark.chapter) + ", which the manual does not have");
            continue;
        }
        listed[mark.chapter] = true;
        layout.records[record_of_line[mark.line]].replace(mark.column, 2, page_text(found->second->page));
    }
    if (!marks.empty()) {
        for (const Chapter& chapter : layout.chapters)
            if (!listed[chapter.number])
                layout.errors.push_back(where(chapter.line) + "chapter " + std::to_string(chapter.number) +
                                        " has no page mark ## in the contents");
    }

    layout.records.emplace_back(kRecordLength, ' ');
    return layout;
}

}  // namespace manual
