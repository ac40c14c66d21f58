// The field editor of every qtfiles prompt: a one-line input at a fixed
// place with a length limit and the character set of its prompt identity.
// ENTER hands the text to the prompt's operation; ESC abandons it for the
// "View Another Drive" question.
#include "files/qtfiles_flow.h"

namespace qtfiles {

namespace {

KeySet set_of(int identity) {
    if (identity == 50 || identity == 79) return KeySet::Name;
    if (identity == 30) return KeySet::Rename;
    return KeySet::Path;
}

}  // namespace

std::optional<std::string> edit_field(qt::Machine& m, FilesState& s, int row, int column, int max_length,
                                      int identity) {
    s.field.clear();
    s.field_count = 1;
    while (true) {
        m.console.locate(row, column, 1);
        const FilteredKey key = get_filtered_key(m, set_of(identity));
        if (key.extended) continue;  // no set of a field takes extended keys
        if (key.key == 8) {
            if (s.field.empty()) {
                m.tone(45, 1);
                continue;
            }
            --s.field_count;
            --column;
            s.field.pop_back();
            m.console.print_at(row, column, " ");
            continue;
        }
        if (key.key == 13) return s.field;
        if (key.key == 27) {
            close_all_files(s);
            reset_paging(s);
            s.field.clear();
            s.field_count = 1;
            colour(m, s.colours.text, s.colours.background);
            return std::nullopt;
        }
        if (s.field_count == max_length + 1) {
            m.tone(45, 1);
            continue;
        }
        if (s.dos_line_colours) colour(m, 15, 1);
        else colour(m, s.colours.names, s.colours.background);
        m.console.print_at(row, column, std::string(1, key.key));
        s.field.push_back(key.key);
        ++s.field_count;
        ++column;
    }
}

}  // namespace qtfiles
