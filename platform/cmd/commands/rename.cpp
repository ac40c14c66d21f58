// RENAME and REN: new names for the files of one directory, wildcards
// keeping the characters they stand for: of the DOS name of a file whose
// DOS name is its host name (an 8.3 name), of the host name of every other
// (so a long name keeps its length and case). An existing name is never replaced.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/dos_names.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kDuplicateOrNotFound = "Duplicate file name or File not found";

// A long new name is cut to 8.3 as COPY cuts its targets: each part to its
// length, and the name ends at a second dot ("my.report.txt" is MY.REP).
// The case it was typed in is kept for the host names a wildcard builds.
std::string typed_name_pattern(std::string_view typed) {
    const std::size_t dot = typed.find('.');
    if (dot != std::string_view::npos) typed = typed.substr(0, typed.find('.', dot + 1));
    return dos::cut_dos_name(typed, dos::Wildcards::Allow);
}

// A file's new name and whether it is a host name (see the top).
struct NewName {
    std::string text;
    bool host_name = false;
};

NewName new_name(const dos::DirEntry& e, const std::string& pattern, const std::string& typed) {
    if (!dos::has_wildcards(pattern) || dos::equal_ignoring_case(e.host_name, e.name)) return {dos::apply_template(e.name, pattern)};
    return {dos::apply_host_template(e.host_name, typed), true};
}

// The order the files are renamed in. When no new name is another's, nor
// the name of any file being renamed, the order cannot change what is
// renamed, and the host directory's own order is the fastest for the host;
// otherwise the order of the listing (by DOS name), so that which file gets
// a name wanted twice does not depend on the host.
std::vector<const dos::DirEntry*> rename_order(dos::FileView& files, const std::string& host_dir,
                                               const std::vector<dos::DirEntry>& listed, const std::string& pattern,
                                               const std::string& typed) {
    std::vector<const dos::DirEntry*> order;
    std::unordered_set<std::string> old_names, new_names;
    bool independent = true;
    for (const dos::DirEntry& e : listed) {
        if (e.attributes & (dos::attr::kDirectory | dos::attr::kHidden)) continue;
        order.push_back(&e);
        old_names.insert(e.name);
        old_names.insert(dos::to_upper(e.host_name));
        if (!new_names.insert(dos::to_upper(new_name(e, pattern, typed).text)).second) independent = false;
    }
    for (const std::string& n : new_names)
        if (old_names.count(n)) independent = false;
    if (!independent) return order;
    const dos::Result<std::vector<dos::NamedEntry>> in_host_order = files.try_host_entries(host_dir);
    if (!in_host_order) return order;
    std::unordered_map<std::string, std::size_t> place;
    place.reserve(in_host_order->size());
    for (std::size_t i = 0; i < in_host_order->size(); ++i) place.emplace((*in_host_order)[i].host_name, i);
    const auto place_of = [&](const dos::DirEntry* e) {
        const auto it = place.find(e->host_name);
        return it == place.end() ? place.size() : it->second;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const dos::DirEntry* a, const dos::DirEntry* b) { return place_of(a) < place_of(b); });
    return order;
}

}  // namespace

Status cmd_rename(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string& templ = inv.args[1];
    if (templ.find_first_of("\\:") != std::string::npos) {
        ctx.err.line(msg::kInvalidParameter);
        return Status::Failed;
    }
    const std::string typed_pattern = typed_name_pattern(templ);
    const std::string new_pattern = dos::to_upper(typed_pattern);
    const auto failed = [&](const dos::Error& error) {
        const int n = error.number;
        ctx.err.line(n == qt::err::kBadFileName || n == qt::err::kFileNotFound || n == qt::err::kPathNotFound
                         ? std::string(kDuplicateOrNotFound)
                         : cmd::message_for(error, files.drive_of(inv.args[0]), kDuplicateOrNotFound));
        return Status::Failed;
    };
    if (new_pattern.empty()) return failed({qt::err::kBadFileName, templ});
    const dos::Result<dos::FileSpec> filespec = files.try_parse_file_spec(inv.args[0]);
    if (!filespec) return failed(filespec.error());
    const dos::Result<std::vector<dos::DirEntry>> listed =
        files.try_list(dos::FileView::dos_text(filespec->directory), filespec->pattern);
    if (!listed) return failed(listed.error());
    bool failed_one = false, renamed = false;
    for (const dos::DirEntry* e : rename_order(files, filespec->directory.host_path, *listed, new_pattern, typed_pattern)) {
        const NewName name = new_name(*e, new_pattern, typed_pattern);
        const dos::Result<void> done = name.host_name ? files.try_rename_entry_to_host_name(*e, name.text)
                                                      : files.try_rename_entry(*e, name.text);
        // A directory that may not be written ends it; a name taken is one
        // file not renamed.
        if (done.error_number() == qt::err::kPermissionDenied) return failed(done.error());
        if (done) renamed = true;
        else failed_one = true;
    }
    if (failed_one || !renamed) {
        ctx.err.line(kDuplicateOrNotFound);
        return Status::Failed;
    }
    return Status::Done;
}

}  // namespace cmd
