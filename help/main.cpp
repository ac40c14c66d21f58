// The qthelp binary: the manual viewer and batch file builder on the terminal.
#include "help/qthelp.h"
#include "platform/terminal/session.h"

int main() { return qt::run_program_binary("QTHELP.EXE", qthelp::run); }
