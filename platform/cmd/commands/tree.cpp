// TREE [d:][path] [/F]: every directory below the start with its
// sub-directories and, with /F, its files. A directory reached a second
// time through a link (a loop in the host tree) is not walked again, and
// one the view refuses to enter (a link out of the drive) is named only.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cmd/command_support.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kIndent = "                  ";  // the column of the names

struct TreeWalk {
    Context& ctx;
    bool files = false;
    char drive = 'C';
    std::set<std::string> walked;  // host directories, canonical
    int directories = 0;
};

std::string joined(const std::string& dir, const std::string& name) {
    return dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

// "NAME    .EXT" as DIR and TREE show names.
std::string padded_name(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0) return name;
    return left_padded(name.substr(0, dot), 8) + "." + name.substr(dot + 1);
}

void print_names(Context& ctx, std::string_view heading, const std::vector<std::string>& names) {
    if (names.empty()) {
        ctx.out.line(std::string(heading) + "None");
        ctx.out.line();
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        ctx.out.line((i == 0 ? std::string(heading) : std::string(kIndent)) + names[i]);
    ctx.out.line();
}

// True for a directory inside the drive not walked before: a link out of
// the drive is only named, a link back up the tree is not followed again.
bool first_visit(TreeWalk& walk, const std::string& host_path) {
    const std::optional<std::string> real = walk.ctx.machine.files.real_path_within(walk.drive, host_path);
    return real && walk.walked.insert(*real).second;
}

void walk_directory(TreeWalk& walk, const std::string& dos_dir, bool print) {
    const dos::Result<std::vector<dos::DirEntry>> listed = walk.ctx.machine.files.try_list(dos_dir);
    if (!listed) return;  // refused (a link out of the drive) or gone meanwhile
    const std::vector<dos::DirEntry>& entries = *listed;
    std::vector<std::string> dirs, files;
    std::vector<const dos::DirEntry*> subdirs;
    for (const dos::DirEntry& e : entries) {
        if (e.name == "." || e.name == ".." || (e.attributes & (dos::attr::kHidden | dos::attr::kVolume))) continue;
        if (e.attributes & dos::attr::kDirectory) {
            dirs.push_back(e.name);
            subdirs.push_back(&e);
        } else {
            files.push_back(padded_name(e.name));
        }
    }
    if (print) {
        ++walk.directories;
        walk.ctx.out.line("Path: " + dos_dir.substr(2));
        walk.ctx.out.line();
        print_names(walk.ctx, "Sub-directories:  ", dirs);
        if (walk.files) print_names(walk.ctx, "Files:            ", files);
    }
    for (const dos::DirEntry* sub : subdirs) {
        if (!first_visit(walk, sub->host_path)) continue;
        walk_directory(walk, joined(dos_dir, sub->name), true);
    }
}

}  // namespace

Status cmd_tree(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string start_text = inv.args.empty() ? std::string(1, files.current_drive()) + ":\\" : inv.args[0];
    const dos::Result<dos::ResolvedPath> found =
        files.try_resolve_directory(dos::FileView::split_drive(start_text).drive_only() ? start_text + "\\" : start_text);
    if (!found) {
        ctx.err.line(message_for(found.error(), files.drive_of(start_text), msg::kInvalidDirectory));
        return Status::Failed;
    }
    const dos::ResolvedPath& start = *found;
    TreeWalk walk{ctx, inv.has_switch("F"), start.drive, {}, 0};
    const std::string label = files.volume_label(start.drive);
    ctx.out.line();
    ctx.out.line(label.empty() ? std::string("DIRECTORY PATH LISTING") : "DIRECTORY PATH LISTING FOR VOLUME " + label);
    ctx.out.line();
    first_visit(walk, start.host_path);
    const std::string start_dos = dos::FileView::dos_text(start);
    walk_directory(walk, start_dos, start.dos_path != "\\");
    if (walk.directories == 0) ctx.out.line("No sub-directories exist");
    return Status::Done;
}

}  // namespace cmd
