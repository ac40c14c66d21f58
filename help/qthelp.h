// qthelp: the manual viewer Pagovia and the batch file builder Scrivalo,
// started by qtmenu as a child program; qtl.21 tells which of the two opens.
#pragma once
#include "platform/machine/machine.h"

namespace qthelp {

// Runs qthelp on a machine until it ends; returns the exit code (0).
int run(qt::Machine& machine);

}  // namespace qthelp
