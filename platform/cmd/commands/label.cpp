// LABEL: sets a drive's volume label at once (LABEL C:NAME) or shows it and
// asks for a new one.
#include <sys/stat.h>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/disk_info.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/host_dir.h"
#include "platform/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kDeleteLabel = "Delete current volume label (Y/N)? ";
constexpr std::size_t kLabelLength = 11;

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

Status cmd_label(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    std::string rest = trimmed(inv.tail);
    char drive = files.current_drive();
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        rest = trimmed(rest.substr(2));
    }
    try {
        // The label belongs to the disk: a write-protected one keeps its own.
        struct stat st {};
        const std::string root = files.drive_host_root(drive);
        if (::stat(root.c_str(), &st) == 0 && !dos::host::mode_writable(st))
            qt::raise_error(qt::err::kPermissionDenied, root);
        if (!rest.empty()) {
            const std::string label = dos::to_upper(rest);
            if (const std::string problem = dos::volume_label_problem(label); !problem.empty()) {
                ctx.err.line(problem);
                return Status::Failed;
            }
            files.set_volume_label(drive, label.substr(0, kLabelLength));
            return Status::Done;
        }
        const std::string current = files.volume_label(drive);
        ctx.out.line(volume_line(drive, current));
        ctx.out.line();
        const std::string label = cmd::ask_volume_label(ctx);
        if (!label.empty()) {
            files.set_volume_label(drive, label);
        } else if (!current.empty() && cmd::ask_yes_no(ctx, kDeleteLabel) == cmd::Answer::Yes) {
            files.set_volume_label(drive, "");
        }
    } catch (const qt::BasicError& e) {
        ctx.err.line(cmd::message_for(e, drive, msg::kInvalidDrive));
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
