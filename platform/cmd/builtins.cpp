// The built-in commands of the command processor, with their aliases.
#include "platform/cmd/builtins.h"

#include <array>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/dos/listing_cache.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kNumber = msg::kInvalidNumberOfParameters;
constexpr std::string_view kParameter = msg::kInvalidParameter;

// One row per command word: the word, the command, what it accepts. A new
// command is one file in commands/ and one row here.
constexpr std::array kBuiltins = {
    Builtin{"ATTRIB", cmd_attrib, takes("S", 0, Syntax::kAny)},  // its +R -R +A -A +H -H are arguments
    Builtin{"BACKUP", cmd_backup, takes("SMA", 2, 2, kNumber, kNumber)},
    Builtin{"BREAK", cmd_break},
    Builtin{"CALL", cmd_call},
    Builtin{"CD", cmd_cd, takes("", 0, 1)},
    Builtin{"CHDIR", cmd_cd, takes("", 0, 1)},
    Builtin{"CHKDSK", cmd_chkdsk, takes("VF", 0, 1)},
    Builtin{"CLS", cmd_cls},
    Builtin{"COMP", cmd_comp, takes("", 0, 2, kNumber, kNumber)},  // asks for a name not given
    Builtin{"COPY", cmd_copy, takes("VAB", 0, Syntax::kAny)},  // counts its "+"-joined items itself
    Builtin{"DATE", cmd_date},
    Builtin{"DEL", cmd_erase, takes("", 1, 1)},
    Builtin{"DIR", cmd_dir, takes("PW", 0, 1)},
    Builtin{"ECHO", cmd_echo},
    Builtin{"ERASE", cmd_erase, takes("", 1, 1)},
    Builtin{"EXIT", cmd_exit},
    Builtin{"FIND", cmd_find,
            takes("VCN", 1, Syntax::kAny, msg::kFindBadCount).with_bad_switch(msg::kFindBadSwitch).with_switches_first()},
    Builtin{"FOR", cmd_for},
    Builtin{"FORMAT", cmd_format, takes("S18VB4", 0, Syntax::kAny)},
    Builtin{"GOTO", cmd_goto},
    Builtin{"IF", cmd_if},
    Builtin{"LABEL", cmd_label},
    Builtin{"MD", cmd_md, takes("", 1, 1)},
    Builtin{"MKDIR", cmd_md, takes("", 1, 1)},
    Builtin{"MODE", cmd_mode, takes("", 1, 1, kParameter)},
    Builtin{"MORE", cmd_more},
    Builtin{"PATH", cmd_path},
    Builtin{"PAUSE", cmd_pause},
    Builtin{"PROMPT", cmd_prompt},
    Builtin{"RD", cmd_rd, takes("", 1, 1)},
    Builtin{"REM", cmd_rem},
    Builtin{"REN", cmd_rename, takes("", 2, 2, kNumber, kNumber)},
    Builtin{"RENAME", cmd_rename, takes("", 2, 2, kNumber, kNumber)},
    Builtin{"RMDIR", cmd_rd, takes("", 1, 1)},
    Builtin{"SET", cmd_set},
    Builtin{"SHIFT", cmd_shift},
    Builtin{"SORT", cmd_sort, takes("R", 0, 0, kParameter, kParameter).with_valued("+")},  // /+n: from column n
    Builtin{"TIME", cmd_time},
    Builtin{"TREE", cmd_tree, takes("F", 0, 1)},
    Builtin{"TYPE", cmd_type, takes("", 1, 1)},
    Builtin{"VER", cmd_ver},
    Builtin{"VERIFY", cmd_verify},
    Builtin{"VOL", cmd_vol, takes("", 0, 1)},
    Builtin{"XCOPY", cmd_xcopy, takes("SEPV", 1, 2, kNumber)},
};

// A switch the syntax knows: a letter alone, or a letter that carries a
// value with its value.
bool known_switch(const Syntax& syntax, std::string_view sw) {
    if (sw.empty()) return false;
    if (sw.size() == 1) return syntax.switches.find(sw[0]) != std::string_view::npos;
    return syntax.valued.find(sw[0]) != std::string_view::npos;
}

// The commands DOS 3.30 ships as program files (FORMAT.COM, FIND.EXE, ...).
bool is_dos_program_file(std::string_view name) {
    for (std::string_view n : {"ATTRIB", "BACKUP", "CHKDSK", "COMP", "FIND", "FORMAT", "LABEL", "MODE", "MORE", "SORT",
                              "TREE", "XCOPY"})
        if (n == name) return true;
    return false;
}

constexpr std::array<std::string_view, 35> kDosCommandNames = {
    "APPEND", "ASSIGN",   "ATTRIB", "BACKUP", "CHKDSK", "COMP",    "DEBUG",   "DISKCOMP", "DISKCOPY",
    "EDLIN",  "EXE2BIN",  "FASTOPEN", "FDISK", "FIND",  "FORMAT",  "GRAFTABL", "GRAPHICS", "JOIN",
    "KEYB",   "LABEL",    "LINK",   "MODE",   "MORE",   "NLSFUNC", "PRINT",   "RECOVER",  "REPLACE",
    "RESTORE", "SELECT",  "SHARE",  "SORT",   "SUBST",  "SYS",     "TREE",    "XCOPY",
};

}  // namespace

bool is_reserved_dos_command(std::string_view upper_word) {
    for (std::string_view n : kDosCommandNames)
        if (n == upper_word) return true;
    return false;
}

const Builtin* find_builtin(std::string_view upper_word) {
    for (const Builtin& b : kBuiltins)
        if (b.name == upper_word) return &b;
    return nullptr;
}

std::optional<std::string_view> syntax_problem(const Syntax& syntax, const Invocation& inv) {
    if (!syntax.checked) return std::nullopt;
    const int count = static_cast<int>(inv.args.size());
    bool unknown_switch = false;
    for (const std::string& sw : inv.switches)
        if (!known_switch(syntax, sw)) unknown_switch = true;
    if (count < syntax.min_args && !(unknown_switch && syntax.switches_first)) return syntax.too_few;
    if (unknown_switch) return syntax.bad_switch;
    if (count > syntax.max_args) return syntax.too_many;
    return std::nullopt;
}

namespace {

Status run_checked(const Builtin& builtin, Context& ctx, const Invocation& inv) {
    if (auto problem = syntax_problem(builtin.syntax, inv)) {
        ctx.err.line(*problem);
        return Status::Failed;
    }
    // The command works from the directories it has read; the next one
    // reads them afresh.
    const dos::ListingScope listings(ctx.machine.files);
    return builtin.run(ctx, inv);
}

}  // namespace

Status run_builtin(const Builtin& builtin, Context& ctx, const Invocation& inv) {
    if (!is_dos_program_file(builtin.name)) return run_checked(builtin, ctx, inv);
    // A command that DOS ships as a program file ends with an exit code,
    // which becomes ERRORLEVEL: the one it gives itself (BACKUP's), else 0
    // when it did its work and 1 when it failed. Commands of COMMAND.COM
    // itself leave ERRORLEVEL as it was.
    int own_level = -1;
    Context program{ctx.machine, ctx.out, ctx.err, ctx.in, own_level, ctx.session, ctx.processor, ctx.streams};
    const Status status = run_checked(builtin, program, inv);
    ctx.errorlevel = own_level >= 0 ? own_level : status == Status::Done ? 0 : 1;
    return status;
}

Status run_builtin(CommandFn fn, Context& ctx, const Invocation& inv) {
    for (const Builtin& b : kBuiltins)
        if (b.run == fn && b.name == inv.name) return run_builtin(b, ctx, inv);
    for (const Builtin& b : kBuiltins)
        if (b.run == fn) return run_builtin(b, ctx, inv);
    return fn(ctx, inv);
}

std::optional<BuiltinMatch> match_builtin(std::string_view word, std::string_view tail) {
    const std::string name = upper(word);
    if (const Builtin* b = find_builtin(name)) return BuiltinMatch{b, std::string(tail)};
    const std::size_t cut = name.find_first_of("\\.");
    if (cut == std::string::npos || cut == 0) return std::nullopt;
    const Builtin* b = find_builtin(name.substr(0, cut));
    if (!b) return std::nullopt;
    // The commands that DOS keeps as program files answer to their file
    // names too: "FORMAT.COM A:" is FORMAT A:.
    const std::string rest = name.substr(cut);
    if ((rest == ".COM" || rest == ".EXE") && is_dos_program_file(b->name)) return BuiltinMatch{b, std::string(tail)};
    return BuiltinMatch{b, std::string(word.substr(cut)) + std::string(tail)};
}

}  // namespace cmd
