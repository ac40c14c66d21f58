// DIR: the listing of a directory in MS-DOS 3.30's layout, which qtfiles
// and qthelp read by character position (name 1-8, extension 10-12,
// <DIR> 14-18, size ending at 21, date 24-31, time 34-39). A size or a
// free-space figure wider than its field is never cut: it takes the room
// it needs and moves the rest of its line to the right.
#include <cstdint>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/dos_names.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kVolumeInDrive = " Volume in drive ";
constexpr std::string_view kVolumeIs = " is ";
constexpr std::string_view kNoLabel = " has no label";
constexpr std::string_view kDirectoryOf = " Directory of  ";
constexpr std::string_view kDirMark = " <DIR>   ";
constexpr std::string_view kFilesCount = " File(s) ";
constexpr std::string_view kBytesFree = " bytes free";

}  // namespace

// " Volume in drive C is LABEL      " (the label blank-padded to 11) or
// " Volume in drive C has no label"; LABEL shows the same line.
std::string volume_line(char drive, const std::string& label) {
    const std::string head = std::string(kVolumeInDrive) + drive;
    return label.empty() ? head + std::string(kNoLabel) : head + std::string(kVolumeIs) + cmd::left_padded(label, 11);
}

namespace {

// Name and extension as columns 1-12 of the listing.
std::string name_columns(const dos::DirEntry& e) {
    if (e.name == "." || e.name == "..") return cmd::left_padded(e.name, 12);
    std::string base, ext;
    dos::split_name(e.name, base, ext);
    return cmd::left_padded(base, 8) + " " + cmd::left_padded(ext, 3);
}

// DIR's own reading of its argument: ".EXE" is "*.EXE", a name without a
// dot is "name.*", "name." only names without an extension.
struct DirSpec {
    std::string text;   // what the file view parses
    bool add_any_extension = false;
};

DirSpec dir_spec(std::string_view arg) {
    const std::string_view path = dos::FileView::split_drive(arg).path;
    const std::size_t cut = path.rfind('\\');
    const std::size_t split = arg.size() - path.size() + (cut == std::string_view::npos ? 0 : cut + 1);
    const std::string prefix(arg.substr(0, split));
    std::string last(arg.substr(split));
    DirSpec filespec;
    if (!last.empty() && last[0] == '.' && last != "." && last != "..") last = "*" + last;
    filespec.add_any_extension = !last.empty() && last.find('.') == std::string::npos;
    if (!last.empty() && last.back() == '.' && last != "." && last != "..") last.pop_back();
    filespec.text = prefix + last;
    return filespec;
}

}  // namespace

std::string dir_entry_line(const dos::DirEntry& e) {
    std::string line = name_columns(e);
    if (e.attributes & dos::attr::kDirectory) line += kDirMark;
    else line += cmd::right_aligned(e.size, 9);
    return line + "  " + cmd::dir_date(e.modified) + "  " + cmd::dir_time(e.modified);
}

Status cmd_dir(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string arg = inv.args.empty() ? std::string{} : inv.args[0];
    const char drive = files.drive_of(arg);
    const auto failed = [&](const dos::Error& error) {
        ctx.err.line(error.number == qt::err::kBadFileName ? std::string(msg::kFileNotFound)
                                                           : cmd::message_for(error, drive, msg::kInvalidDirectory));
        return Status::Failed;
    };
    const DirSpec typed = dir_spec(arg);
    dos::Result<dos::FileSpec> parsed = files.try_parse_file_spec(typed.text);
    if (!parsed) return failed(parsed.error());
    dos::FileSpec& filespec = *parsed;
    if (typed.add_any_extension && !filespec.names_directory) filespec.pattern += ".*";
    const dos::Result<std::string> label = files.try_volume_label(filespec.directory.drive);
    if (!label) return failed(label.error());
    // The wide listing shows names only: no file needs a look of its own.
    // The entries are shown as they are made, none kept after its line.
    const bool wide = inv.has_switch("W");
    dos::Result<dos::EntryStream> listed =
        files.try_list_stream(dos::FileView::dos_text(filespec.directory), filespec.pattern,
                              wide ? dos::FileView::ListDetail::Names : dos::FileView::ListDetail::Full);
    if (!listed) return failed(listed.error());
    const dos::Result<dos::DiskSpace> space = files.try_disk_space(filespec.directory.drive);
    if (!space) return failed(space.error());

    cmd::Pager pager(ctx, inv.has_switch("P"));
    pager.line();
    pager.line(volume_line(filespec.directory.drive, *label));
    pager.line(std::string(kDirectoryOf) + dos::FileView::dos_text(filespec.directory));
    pager.line();
    std::uint64_t shown = 0;
    std::string row;
    for (dos::DirEntry e; listed->next(e);) {
        if (e.attributes & (dos::attr::kHidden | dos::attr::kSystem | dos::attr::kVolume)) continue;
        if (!wide) {
            pager.line(dir_entry_line(e));
        } else {
            if (shown % 5) row += '\t';
            row += name_columns(e);
            if (shown % 5 == 4) {
                pager.line(row);
                row.clear();
            }
        }
        ++shown;
    }
    if (shown == 0) {
        ctx.err.line(msg::kFileNotFound);
        return Status::Failed;
    }
    if (!row.empty()) pager.line(row);
    pager.line(cmd::right_aligned(shown, 9) + std::string(kFilesCount) + cmd::right_aligned(space->free_bytes, 9) +
               std::string(kBytesFree));
    return Status::Done;
}

}  // namespace cmd
