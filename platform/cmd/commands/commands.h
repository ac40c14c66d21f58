// The built-in commands, one file each in this folder.
#pragma once
#include "platform/cmd/command.h"

namespace cmd {

// File and disk commands.
int cmd_dir(Context&, const Invocation&);
int cmd_chkdsk(Context&, const Invocation&);
int cmd_copy(Context&, const Invocation&);
int cmd_erase(Context&, const Invocation&);   // ERASE and DEL
int cmd_rename(Context&, const Invocation&);  // RENAME and REN
int cmd_label(Context&, const Invocation&);
int cmd_md(Context&, const Invocation&);      // MD and MKDIR
int cmd_rd(Context&, const Invocation&);      // RD and RMDIR
int cmd_cd(Context&, const Invocation&);      // CD and CHDIR
int cmd_type(Context&, const Invocation&);
int cmd_format(Context&, const Invocation&);
int cmd_backup(Context&, const Invocation&);

// System and text commands.
int cmd_ver(Context&, const Invocation&);
int cmd_time(Context&, const Invocation&);
int cmd_date(Context&, const Invocation&);
int cmd_find(Context&, const Invocation&);
int cmd_more(Context&, const Invocation&);
int cmd_mode(Context&, const Invocation&);
int cmd_verify(Context&, const Invocation&);
int cmd_echo(Context&, const Invocation&);
int cmd_rem(Context&, const Invocation&);
int cmd_pause(Context&, const Invocation&);
int cmd_cls(Context&, const Invocation&);

}  // namespace cmd
