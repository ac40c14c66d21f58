// The built-in commands of the command processor, with their aliases.
#include "platform/cmd/builtins.h"

#include <array>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/parser.h"

namespace cmd {

namespace {

constexpr std::array kBuiltins = {
    Builtin{"BACKUP", cmd_backup}, Builtin{"CD", cmd_cd},        Builtin{"CHDIR", cmd_cd},
    Builtin{"CHKDSK", cmd_chkdsk}, Builtin{"CLS", cmd_cls},      Builtin{"COPY", cmd_copy},
    Builtin{"DATE", cmd_date},     Builtin{"DEL", cmd_erase},    Builtin{"DIR", cmd_dir},
    Builtin{"ECHO", cmd_echo},     Builtin{"ERASE", cmd_erase},  Builtin{"FIND", cmd_find},
    Builtin{"FORMAT", cmd_format}, Builtin{"LABEL", cmd_label},  Builtin{"MD", cmd_md},
    Builtin{"MKDIR", cmd_md},      Builtin{"MODE", cmd_mode},    Builtin{"MORE", cmd_more},
    Builtin{"PAUSE", cmd_pause},   Builtin{"RD", cmd_rd},        Builtin{"REM", cmd_rem},
    Builtin{"REN", cmd_rename},    Builtin{"RENAME", cmd_rename}, Builtin{"RMDIR", cmd_rd},
    Builtin{"TIME", cmd_time},     Builtin{"TYPE", cmd_type},    Builtin{"VER", cmd_ver},
    Builtin{"VERIFY", cmd_verify},
    // Flow of control: run by the processor itself.
    Builtin{"CALL", nullptr},      Builtin{"EXIT", nullptr},     Builtin{"GOTO", nullptr},
    Builtin{"IF", nullptr},        Builtin{"SHIFT", nullptr},
};

// The commands MS-DOS ships as program files (FORMAT.COM, FIND.EXE, ...).
bool is_dos_program_file(std::string_view name) {
    for (std::string_view n : {"BACKUP", "CHKDSK", "FIND", "FORMAT", "LABEL", "MODE", "MORE"})
        if (n == name) return true;
    return false;
}

}  // namespace

const Builtin* find_builtin(std::string_view upper_word) {
    for (const Builtin& b : kBuiltins)
        if (b.name == upper_word) return &b;
    return nullptr;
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
