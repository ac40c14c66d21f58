// FORMAT: empties a removable drive (the "diskette") after its own prompts
// and gives it a label with /V. Drives that are not removable, that are or
// hold another drive, the data directory or the programs, and drives with
// a mount point inside are refused and left untouched.
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kInsertDiskette = "Insert new diskette for drive %c:";
constexpr std::string_view kStrikeEnter = "and strike ENTER when ready";
constexpr std::string_view kProgress = "Head: 0 Cylinder:  0";
constexpr std::string_view kComplete = "Format complete";
constexpr std::string_view kSystemTransferred = "System transferred";
constexpr std::string_view kTotalSpace = " bytes total disk space";
constexpr std::string_view kAvailable = " bytes available on disk";
constexpr std::string_view kFormatAnother = "Format another (Y/N)?";
constexpr std::string_view kNotCompatible = "Parameters not compatible";
constexpr std::string_view kFormatFailure = "Format failure";
constexpr std::string_view kWriteProtect = "Attempted write-protect violation";
constexpr std::string_view kNeedDrive = "Drive letter must be specified";
// Not a DOS text: DOS would format a fixed disk after a warning; this
// system keeps FORMAT to the drives marked removable.
constexpr std::string_view kNotRemovable = "Drive %c: is not a removable drive - not formatted";
// Nor one that would take another drive, the data directory or the
// programs with it, nor one with another file system mounted inside.
constexpr std::string_view kNotFormatted = " - not formatted";
constexpr std::string_view kHoldsMountPoint = "Drive %c: holds a mount point, ";

// "Drive A: holds drive C: - not formatted".
std::string overlap_line(char drive, const qt::DriveOverlap& overlap) {
    const char* what = overlap.same ? "is" : "holds";
    std::string line = cmd::with_drive("Drive %c: ", drive) + what;
    switch (overlap.kind) {
    case qt::DriveOverlap::Kind::Drive: line += std::string(overlap.same ? " the directory of" : "") + " drive " + overlap.other + ":"; break;
    case qt::DriveOverlap::Kind::DataRoot: line += " the data directory of Quintrel"; break;
    case qt::DriveOverlap::Kind::Installation: line += overlap.same ? " the directory of the Quintrel programs" : " the Quintrel programs"; break;
    case qt::DriveOverlap::Kind::None: break;
    }
    return line + std::string(kNotFormatted);
}

// "A:" as the one argument; 0 when it is missing or not a drive.
char drive_argument(const Invocation& inv) {
    if (inv.args.size() != 1) return 0;
    const dos::FileView::DrivePath typed = dos::FileView::split_drive(inv.args[0]);
    if (!typed.drive_only() || !std::isalpha(static_cast<unsigned char>(typed.drive))) return 0;
    return typed.drive;
}

// Done and Failed both lead to the question about another diskette; Stopped ends the command
// without asking.
enum class Round { Done, Failed, Stopped };

Round format_once(Context& ctx, const Invocation& inv, char drive) {
    dos::FileView& files = ctx.machine.files;
    ctx.out.line(cmd::with_drive(kInsertDiskette, drive));
    ctx.out.write(kStrikeEnter);
    for (;;) {
        const std::string key = ctx.wait_key();
        if (key.empty()) {
            ctx.out.line();
            return Round::Stopped;
        }
        if (key == "\r") break;
    }
    ctx.out.line();
    const dos::Result<std::string> root = files.try_drive_host_root(drive);
    dos::Result<void> emptied = root ? dos::Result<void>() : dos::Result<void>(root.error());
    // The whole drive is looked at before anything is removed: a mount
    // point inside or a directory that cannot be emptied refuses it all.
    if (emptied) {
        if (const qt::DriveOverlap overlap = files.drive_overlap(drive)) {
            ctx.err.line(overlap_line(drive, overlap));
            ctx.err.line(kFormatFailure);
            return Round::Failed;
        }
        const dos::Result<dos::FileView::DriveSurvey> survey = files.try_survey_drive(drive);
        if (!survey) {
            emptied = survey.error();
        } else if (!survey->mount_points.empty()) {
            for (const std::string& mount_point : survey->mount_points)
                ctx.err.line(cmd::with_drive(kHoldsMountPoint, drive) + mount_point + std::string(kNotFormatted));
            ctx.err.line(kFormatFailure);
            return Round::Failed;
        } else if (!survey->unremovable.empty()) {
            emptied = dos::Error{qt::err::kPermissionDenied, survey->unremovable.front()};
        }
    }
    if (emptied) {
        if (ctx.out.is_console()) ctx.out.write(std::string(kProgress) + "\r");
        emptied = files.try_empty_drive(drive);
    }
    if (!emptied) {
        ctx.err.line(emptied.error_number() == qt::err::kPermissionDenied ? std::string(kWriteProtect)
                                                                          : cmd::message_for(emptied.error(), drive, msg::kInvalidDrive));
        ctx.err.line(kFormatFailure);
        return Round::Failed;
    }
    ctx.out.line(cmd::left_padded(kComplete, kProgress.size()));
    if (inv.has_switch("S")) ctx.out.line(kSystemTransferred);
    std::string label;
    if (inv.has_switch("V")) {
        ctx.out.line();
        label = cmd::ask_volume_label(ctx);
    }
    const dos::Result<void> labelled = files.try_set_volume_label(drive, label);
    const dos::Result<dos::DiskSpace> space = labelled ? files.try_disk_space(drive) : labelled.error();
    if (!space) {
        ctx.err.line(cmd::message_for(space.error(), drive, msg::kInvalidDrive));
        return Round::Failed;
    }
    ctx.out.line();
    ctx.out.line(cmd::right_aligned(space->total_bytes, 9) + std::string(kTotalSpace));
    ctx.out.line(cmd::right_aligned(space->free_bytes, 9) + std::string(kAvailable));
    ctx.out.line();
    return Round::Done;
}

Status format_command(Context& ctx, const Invocation& inv);

}  // namespace

// FORMAT's exit code, which batch files and the format menu test with IF
// ERRORLEVEL: 0 formatted, 4 not (refused or failed).
Status cmd_format(Context& ctx, const Invocation& inv) {
    constexpr int kNotFormatted = 4;
    const Status status = format_command(ctx, inv);
    ctx.errorlevel = status == Status::Done ? 0 : kNotFormatted;
    return status;
}

namespace {

Status format_command(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    if ((inv.has_switch("B") && (inv.has_switch("S") || inv.has_switch("V"))) || (inv.has_switch("V") && inv.has_switch("8"))) {
        ctx.err.line(kNotCompatible);
        return Status::Failed;
    }
    const char drive = drive_argument(inv);
    if (drive == 0) {
        ctx.err.line(inv.args.empty() ? kNeedDrive : msg::kInvalidDrive);
        return Status::Failed;
    }
    if (!files.drive_mapped(drive)) {
        ctx.err.line(msg::kInvalidDrive);
        return Status::Failed;
    }
    if (!files.drive_removable(drive)) {
        ctx.err.line(cmd::with_drive(kNotRemovable, drive));
        return Status::Failed;
    }
    if (const qt::DriveOverlap overlap = files.drive_overlap(drive)) {
        ctx.err.line(overlap_line(drive, overlap));
        return Status::Failed;
    }
    for (;;) {
        const Round round = format_once(ctx, inv, drive);
        if (round == Round::Stopped) return Status::Failed;
        ctx.out.write(kFormatAnother);
        const std::string key = ctx.wait_key();
        ctx.out.line(key.size() == 1 && key[0] >= ' ' ? key : std::string{});
        if (key != "Y" && key != "y") return round == Round::Done ? Status::Done : Status::Failed;
        ctx.out.line();
    }
}

}  // namespace

}  // namespace cmd
