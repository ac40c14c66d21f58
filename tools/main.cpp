// The qttools binary: the memo pad, format menu, assisted add and help screen.
#include "platform/terminal/session.h"
#include "tools/qttools.h"

int main() { return qt::run_program_binary("QTTOOLS.EXE", qttools::run); }
