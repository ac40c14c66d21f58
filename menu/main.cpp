// The qtmenu binary: runs the menu shell on the terminal session.
#include "menu/qtmenu.h"
#include "platform/terminal/session.h"

int main() { return qt::run_program_binary("QTMENU.EXE", qtmenu::run); }
