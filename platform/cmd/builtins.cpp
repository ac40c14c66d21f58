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
    if (const Builtin* b = find_builtin(name.substr(0, cut)))
        return BuiltinMatch{b, std::string(word.substr(cut)) + std::string(tail)};
    return std::nullopt;
}

}  // namespace cmd
