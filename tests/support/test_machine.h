// A headless machine with the programs of the system registered, for tests
// that run whole programs.
#pragma once
#include "launcher/programs.h"
#include "platform/machine/headless.h"

namespace qt {

class SystemMachine : public HeadlessMachine {
public:
    SystemMachine() { register_system_programs(machine()); }
};

}  // namespace qt
