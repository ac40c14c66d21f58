// The Zephrin binary: the appointment book on the terminal.
#include "platform/terminal/session.h"
#include "zephrin/zephrin.h"

int main() { return qt::run_program_binary("ZEPHRIN.EXE", zephrin::run); }
