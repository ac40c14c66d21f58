// The one stand-in left: a prompt context that no service answers draws
// the menu again.
#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "platform/machine.h"

namespace qtmenu {

// --- prompt continuations of the services ------------------------------------------
Next service_prompt_entered(qt::Machine&, QtMenu&, int) { return Next::MenuInit; }

}  // namespace qtmenu
