// The qtfiles binary: the file manager on the terminal.
#include "files/qtfiles.h"
#include "platform/terminal/session.h"

int main() { return qt::run_program_binary("QTFILES.EXE", qtfiles::run); }
