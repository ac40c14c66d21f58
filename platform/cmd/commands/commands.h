// The built-in commands, one file each in this folder.
#pragma once
#include "platform/cmd/command.h"

namespace cmd {

// File and disk commands.
Status cmd_dir(Context&, const Invocation&);
Status cmd_chkdsk(Context&, const Invocation&);
Status cmd_copy(Context&, const Invocation&);
Status cmd_erase(Context&, const Invocation&);   // ERASE and DEL
Status cmd_rename(Context&, const Invocation&);  // RENAME and REN
Status cmd_label(Context&, const Invocation&);
Status cmd_md(Context&, const Invocation&);      // MD and MKDIR
Status cmd_rd(Context&, const Invocation&);      // RD and RMDIR
Status cmd_cd(Context&, const Invocation&);      // CD and CHDIR
Status cmd_type(Context&, const Invocation&);
Status cmd_format(Context&, const Invocation&);
Status cmd_backup(Context&, const Invocation&);
Status cmd_vol(Context&, const Invocation&);
Status cmd_tree(Context&, const Invocation&);
Status cmd_comp(Context&, const Invocation&);
Status cmd_attrib(Context&, const Invocation&);
Status cmd_xcopy(Context&, const Invocation&);

// System and text commands.
Status cmd_ver(Context&, const Invocation&);
Status cmd_time(Context&, const Invocation&);
Status cmd_date(Context&, const Invocation&);
Status cmd_find(Context&, const Invocation&);
Status cmd_more(Context&, const Invocation&);
Status cmd_mode(Context&, const Invocation&);
Status cmd_verify(Context&, const Invocation&);
Status cmd_echo(Context&, const Invocation&);
Status cmd_rem(Context&, const Invocation&);
Status cmd_pause(Context&, const Invocation&);
Status cmd_cls(Context&, const Invocation&);
Status cmd_sort(Context&, const Invocation&);
Status cmd_break(Context&, const Invocation&);

// The flow of control, run by the command processor (flow.cpp).
Status cmd_call(Context&, const Invocation&);
Status cmd_exit(Context&, const Invocation&);
Status cmd_for(Context&, const Invocation&);
Status cmd_goto(Context&, const Invocation&);
Status cmd_if(Context&, const Invocation&);
Status cmd_shift(Context&, const Invocation&);

// The environment: SET, PATH, PROMPT.
Status cmd_set(Context&, const Invocation&);
Status cmd_path(Context&, const Invocation&);
Status cmd_prompt(Context&, const Invocation&);

}  // namespace cmd
