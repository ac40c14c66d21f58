// Finding a name: the typed text anywhere in a name, capitals or not,
// searched from the name after the selected one round to the selected one,
// so that a second search with the same text finds the next name.
#include "rostavo/rostavo_flow.h"

namespace rostavo {

Next find_name(qt::Machine& m, Rostavo& s) {
    if (s.cards.empty()) {
        refuse(m);
        return Next::WaitCommand;
    }
    show_message(m, s, "Find name:");
    FieldResult typed = edit_field(m, s, kMessageRow, 14, 30, s.last_search);
    const std::string wanted = upper_case(qt::trim_blanks(typed.text));
    if (typed.end == FieldEnd::Escape || wanted.empty()) return Next::DrawList;
    s.last_search = qt::trim_blanks(typed.text);
    const int count = static_cast<int>(s.cards.size());
    for (int step = 1; step <= count; ++step) {
        const int index = (s.selected + step) % count;
        if (upper_case(s.cards[static_cast<std::size_t>(index)].name).find(wanted) != std::string::npos) {
            s.selected = index;
            return Next::DrawList;
        }
    }
    refuse(m);
    s.message = "No name holds \"" + s.last_search + "\".";
    return Next::DrawList;
}

}  // namespace rostavo
