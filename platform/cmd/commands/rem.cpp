// REM: a remark; the line is seen only through the echo of a batch file.
#include "platform/cmd/commands/commands.h"

namespace cmd {

Status cmd_rem(Context&, const Invocation&) { return Status::Done; }

}  // namespace cmd
