// Test support library anchor: the headless machine with the system's programs.
#include "support/test_machine.h"
