// Deleting the selected name, after a question on the message line.
#include "rostavo/rostavo_flow.h"

namespace rostavo {

Next delete_name(qt::Machine& m, Rostavo& s) {
    if (s.cards.empty()) {
        refuse(m);
        return Next::WaitCommand;
    }
    const Card card = s.cards[static_cast<std::size_t>(s.selected)];
    show_message(m, s, "Delete " + card.name + "?  (Y - N)");
    std::string key = wait_key(m);
    if (key != "Y" && key != "y") return Next::DrawList;
    erase_card(m.files, card);
    reload_book(m, s, 0);
    s.message = "Deleted " + card.name + ".";
    return Next::DrawList;
}

}  // namespace rostavo
