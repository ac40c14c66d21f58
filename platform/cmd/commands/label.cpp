// LABEL: sets a drive's volume label at once (LABEL C:NAME) or shows it and
// asks for a new one.
#include <sys/stat.h>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/disk_info.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/host_dir.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kDeleteLabel = "Delete current volume label (Y/N)? ";
constexpr std::size_t kLabelLength = 11;

// Only the ends are cut: "  MY DISK " gives first 2 and last 8, hence 7 characters with the inner
// blank kept. Once first is found, last exists too.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// The text after the drive decides the course: with a name the label is set without a question,
// with none the current label is shown first. Either way the drive root and its write permission
// are checked before anything is printed or changed.
Status cmd_label(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string tail = trimmed(inv.tail);
    const dos::FileView::DrivePath typed = dos::FileView::split_drive(tail);
    const char drive = typed.drive ? typed.drive : files.current_drive();
    // Trimmed again for a blank after the colon, as in "C: NAME".
    const std::string rest = trimmed(typed.path);
    const auto failed = [&](const dos::Error& error) {
        ctx.err.line(cmd::message_for(error, drive, msg::kInvalidDrive));
        return Status::Failed;
    };
    const dos::Result<std::string> root = files.try_drive_host_root(drive);
    if (!root) return failed(root.error());
    // The label belongs to the disk: a write-protected one keeps its own.
    if (const dos::Result<struct stat> st = files.try_status(*root); st && !dos::host::mode_writable(*st))
        return failed({qt::err::kPermissionDenied, *root});
    if (!rest.empty()) {
        const std::string label = dos::to_upper(rest);
        if (const std::string problem = dos::volume_label_problem(label); !problem.empty()) {
            ctx.err.line(problem);
            return Status::Failed;
        }
        // The whole label was checked above, before this cut; a longer one that passed keeps its
        // first 11 characters.
        const dos::Result<void> set = files.try_set_volume_label(drive, label.substr(0, kLabelLength));
        return set ? Status::Done : failed(set.error());
    }
    const dos::Result<std::string> current = files.try_volume_label(drive);
    if (!current) return failed(current.error());
    ctx.out.line(volume_line(drive, *current));
    ctx.out.line();
    const std::string label = cmd::ask_volume_label(ctx);
    // A default result counts as success, so leaving the label as it is ends in Done.
    dos::Result<void> set;
    if (!label.empty()) {
        set = files.try_set_volume_label(drive, label);
    } else if (!current->empty() && cmd::ask_yes_no(ctx, kDeleteLabel) == cmd::Answer::Yes) {
        set = files.try_set_volume_label(drive, "");
    }
    return set ? Status::Done : failed(set.error());
}

}  // namespace cmd
