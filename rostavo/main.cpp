// The Rostavo binary: the phone and address book on the terminal.
#include "rostavo/rostavo.h"
#include "platform/terminal/session.h"

int main() { return qt::run_program_binary("ROSTAVO.EXE", rostavo::run); }
