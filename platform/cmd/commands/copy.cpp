// COPY: files to a file, a directory, a name template or a device, with
// wildcards and + for concatenation, and COPY CON. A copy is written beside
// its target and moved into place when complete, so a failed copy loses nothing.
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/io.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/parser.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/copy_data.h"
#include "platform/dos/dos_names.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

constexpr std::string_view kDestinationLost = "Content of destination lost before copy";

struct Source {
    std::string shown;      // as typed, with the found name
    std::string dos_name;   // the found name
    std::string host_path;
    bool by_wildcard = false;  // found by a pattern, not named
    // How it is read, when /A or /B says so for its name.
    std::optional<dos::CopyMode> mode{};
    std::string host_name{};
    dos::DirEntry entry{};  // as the listing found it, opened through the view
    char drive = 'C';
};

struct CopyJob {
    Context& ctx;
    dos::FileView& files;
    dos::CopyMode mode = dos::CopyMode::Binary;     // how a source without /A or /B is read
    bool text_target = false;                        // the target ends in a Ctrl-Z
    bool verify = false;
    int copied = 0;
    bool stop = false;
};

// Arguments as DOS reads them: "A+B", "A +B" and "A + B" are one source list.
std::vector<std::string> join_plus(const std::vector<std::string>& args) {
    std::vector<std::string> items;
    bool glue = false;
    for (const std::string& a : args) {
        if (!items.empty() && (glue || a.front() == '+')) items.back() += a;
        else items.push_back(a);
        glue = items.back().back() == '+';
    }
    return items;
}

std::vector<std::string> split_plus(const std::string& item) { return dos::split_nonempty(item, '+'); }

// The files a source pattern finds (a directory stands for its files),
// added to sources with the mode its name was given.
dos::Result<void> find_sources(dos::FileView& files, const std::string& spec_text, std::optional<dos::CopyMode> mode,
                               bool& wildcard, std::vector<Source>& sources) {
    const dos::Result<dos::FileSpec> filespec = files.try_parse_file_spec(spec_text);
    if (!filespec) return filespec.error();
    wildcard = wildcard || dos::has_wildcards(filespec->pattern) || filespec->names_directory;
    const dos::Result<std::vector<dos::DirEntry>> listed =
        files.try_list(dos::FileView::dos_text(filespec->directory), filespec->pattern, dos::FileView::ListDetail::Kinds);
    if (!listed) return listed.error();
    for (const dos::DirEntry& e : *listed) {
        if (e.attributes & (dos::attr::kDirectory | dos::attr::kHidden)) continue;
        // Nothing is read through a link out of the drives: a named one is
        // refused, a wildcard passes it by.
        if (e.outside_link) {
            if (dos::has_wildcards(filespec->pattern)) continue;
            return dos::Error{qt::err::kPermissionDenied, e.name};
        }
        sources.push_back({filespec->typed_prefix + e.name, e.name, e.host_path, dos::has_wildcards(filespec->pattern), mode,
                           e.host_name, e, filespec->directory.drive});
    }
    return {};
}

// The DOS error of a file not copied, for the caller of the command.
void failed_file(CopyJob& job, int error_number) { job.ctx.machine.command.copy_error = error_number; }

// Reports a failure of the copy; disk full ends the whole command.
void report(CopyJob& job, int host_errno, char drive) {
    failed_file(job, qt::basic_error_from_errno(host_errno));
    job.ctx.err.line(creation_message(host_errno, drive));
    if (ends_the_copy(qt::basic_error_from_errno(host_errno))) job.stop = true;
}

// COPY /V: the target as written holds the source's bytes.
bool verified(const dos::FileView& files, const Source& source, const std::string& target_dos) {
    const dos::Result<dos::OpenFile> a = files.try_open_read(source.drive, source.entry);
    const dos::Result<dos::OpenFile> b = files.try_open_read(target_dos);
    return a && b && dos::same_contents(a->fd(), b->fd());
}

// Writes the sources, one after the other, as the target file (resolved
// once by the caller).
void write_target(CopyJob& job, const std::vector<Source>& sources, const dos::ResolvedPath& resolved,
                  const std::string& target_dos, bool text_end) {
    const dos::Result<std::string> writable = job.files.try_writable_file(resolved, target_dos);
    if (!writable) {
        failed_file(job, writable.error_number());
        job.ctx.err.line(creation_message(writable.error(), resolved.drive));
        if (ends_the_copy(writable.error_number())) job.stop = true;
        return;
    }
    const std::string& target = *writable;
    const auto open_source = [&](const Source& s, struct stat* status) -> std::optional<dos::OpenFile> {
        dos::Result<dos::OpenFile> source = job.files.try_open_read(s.drive, s.entry, status);
        if (source) return std::move(*source);
        failed_file(job, source.error_number());
        job.ctx.err.line(message_for(source.error(), s.drive, msg::kFileNotFound));
        return std::nullopt;
    };
    // One source gives the target its times and mode, taken from the file
    // copied as it stands open; the target is made with that mode.
    struct stat single_status {};
    std::optional<dos::OpenFile> single;
    if (sources.size() == 1 && !(single = open_source(sources[0], &single_status))) return;
    // A target that was not there is made new: a file that has appeared
    // under its name since (on the host, meanwhile) is not replaced.
    const dos::FileView::NewFilePlace place = job.files.new_file_place(target);
    dos::StagedFile staged(target, resolved.exists ? dos::StagedFile::Target::Replace : dos::StagedFile::Target::New,
                           place.directory,
                           single ? std::optional<mode_t>(dos::StagedFile::target_mode(single_status.st_mode)) : std::nullopt,
                           place.mask);
    if (staged.error()) return report(job, staged.error(), resolved.drive);
    for (const Source& s : sources) {
        std::optional<dos::OpenFile> opened;
        if (!single && !(opened = open_source(s, nullptr))) return;
        const dos::OpenFile& source = single ? *single : *opened;
        const std::uint64_t size = single ? static_cast<std::uint64_t>(single_status.st_size) : 0;
        if (const int rc = dos::append_data(source.fd(), staged.fd(), s.mode.value_or(job.mode), size))
            return report(job, rc, resolved.drive);
    }
    if (text_end && ::write(staged.fd(), "\x1a", 1) != 1) return report(job, errno, resolved.drive);
    if (const int rc = single ? staged.commit_with(&single_status) : staged.commit()) {
        job.files.forget_listings();
        if (rc != EEXIST) return report(job, rc, resolved.drive);
        failed_file(job, qt::err::kFileAlreadyExists);
        job.ctx.err.line(target_taken_line(target_dos));
        return;
    }
    job.files.note_created(target);
    if (job.verify && sources.size() == 1 && sources[0].mode.value_or(job.mode) == dos::CopyMode::Binary && !text_end &&
        !verified(job.files, sources[0], target_dos)) {
        failed_file(job, qt::err::kPathFileAccessError);
        job.ctx.err.line(msg::kVerifyError);
        return;
    }
    ++job.copied;
}

std::string target_in(const dos::FileSpec& dest, const std::string& name) {
    const std::string dir = dos::FileView::dos_text(dest.directory);
    return (dir.back() == '\\' ? dir : dir + "\\") + name;
}

// The name of a copy's target. Where it comes from the source (a target
// that is a directory, "*.*") it is the source's host name whole (its DOS
// name where the host name is a device's); a
// template acts on the DOS name of a file whose DOS name is its host name,
// as DOS's own COPY does, and on the host name of every other (typed: the
// template in the case it was typed in); a name typed without wildcards is
// the DOS name typed.
struct TargetName {
    std::string text;
    bool host_name = false;  // resolved by exactly this host name
};

TargetName target_name(const Source& s, const std::string& pattern, const std::string& typed) {
    // A host name DOS keeps for a device (prn, aux.txt) is never made: such
    // a source lends its target its DOS name (PRN~1) instead.
    const bool device = dos::is_device_name(s.host_name);
    if (pattern == "*.*" && !device) return {s.host_name, true};
    if (!dos::has_wildcards(pattern) || device || dos::equal_ignoring_case(s.host_name, s.dos_name))
        return {dos::apply_template(s.dos_name, pattern)};
    return {dos::apply_host_template(s.host_name, typed), true};
}

// A target that cannot be resolved ends the command.
dos::Result<void> copy_each(CopyJob& job, const std::vector<Source>& sources, const dos::FileSpec& dest,
                            const std::string& typed_template, bool show) {
    for (const Source& s : sources) {
        if (job.stop) break;
        if (show) job.ctx.out.line(s.shown);
        const TargetName name = target_name(s, dest.pattern, typed_template);
        const dos::Result<dos::ResolvedPath> t = name.host_name ? job.files.try_resolve_host_name_in(dest.directory, name.text)
                                                                : job.files.try_resolve_in(dest.directory, name.text);
        if (!t) return t.error();
        const std::string target = name.host_name ? dos::FileView::dos_text(*t) : target_in(dest, name.text);
        if (t->exists && dos::same_file(t->host_path, s.host_path)) {
            failed_file(job, qt::err::kPathFileAccessError);
            job.ctx.err.line(msg::kOntoItself);
            continue;
        }
        write_target(job, {s}, *t, target, job.text_target);
    }
    return {};
}

// Concatenation: every source into one target. The result is written
// beside the target first, so the target may be any of the sources (DOS
// lost a later one's content; here it is read before being replaced).
dos::Result<void> concatenate(CopyJob& job, const std::vector<Source>& sources, const std::string& target, bool show) {
    const dos::Result<dos::ResolvedPath> resolved = job.files.try_resolve(target);
    if (!resolved) return resolved.error();
    const dos::ResolvedPath& t = *resolved;
    if (sources.size() == 1 && t.exists && dos::same_file(t.host_path, sources[0].host_path)) {
        if (show) job.ctx.out.line(sources[0].shown);
        job.ctx.err.line(msg::kOntoItself);
        return {};
    }
    // COPY *.TXT ALL.TXT does not take the old ALL.TXT in again: its old
    // contents are replaced, and DOS says so where it would have been read.
    std::vector<Source> parts;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (show) job.ctx.out.line(sources[i].shown);
        if (i > 0 && sources[i].by_wildcard && t.exists && dos::same_file(t.host_path, sources[i].host_path)) {
            job.ctx.err.line(kDestinationLost);
            continue;
        }
        parts.push_back(sources[i]);
    }
    write_target(job, parts, t, target, job.text_target);
    return {};
}

// The devices COPY writes to instead of a file: NUL, the console and the
// printer; the serial port (AUX, COM1) is not there, so it takes the text
// as NUL does. None of them becomes a file of that name.
enum class Sink { None, Nul, Console, Printer };

Sink device_of(const std::string& text) {
    const std::optional<Device> device = device_name(text);
    if (!device) return Sink::None;
    switch (*device) {
    case Device::Con: return Sink::Console;
    case Device::Prn: return Sink::Printer;
    case Device::Nul:
    case Device::Aux: return Sink::Nul;
    }
    return Sink::None;
}

// The output a device stands for while one COPY writes to it.
class DeviceOutput {
public:
    DeviceOutput(Context& ctx, Sink device) : m_printer(ctx.machine, ctx.err), m_ctx(ctx), m_device(device) {}
    Output& out() {
        if (m_device == Sink::Nul) return m_nul;
        if (m_device == Sink::Printer) return m_printer;
        return m_ctx.out;
    }

private:
    NullOutput m_nul;
    PrinterOutput m_printer;
    Context& m_ctx;
    Sink m_device;
};

// COPY to a device sends the text of each file (up to a Ctrl-Z).
void copy_to_device(CopyJob& job, const std::vector<Source>& sources, Sink device, bool show) {
    DeviceOutput sink(job.ctx, device);
    Output& out = sink.out();
    for (const Source& s : sources) {
        if (show) job.ctx.out.line(s.shown);
        const dos::Result<dos::OpenFile> file = job.files.try_open_read(s.drive, s.entry);
        const std::optional<std::string> text = file ? read_whole(*file) : std::nullopt;
        if (!text) {
            job.ctx.err.line(msg::kFileNotFound);
            continue;
        }
        out.write(std::string_view(*text).substr(0, text->find('\x1a')));
        ++job.copied;
    }
}

// The host file that COPY CON writes; "" after saying why there is none.
std::string console_target(CopyJob& job, const std::string& target_text) {
    const dos::Result<dos::FileSpec> dest = job.files.try_parse_file_spec(target_text);
    const dos::Result<std::string> target =
        !dest                                                            ? dest.error()
        : dest->names_directory || dos::has_wildcards(dest->pattern) ? dos::Error{qt::err::kBadFileName, target_text}
                                                                         : job.files.try_writable_file(target_in(*dest, dest->pattern));
    if (target) return *target;
    job.ctx.err.line(creation_message(target.error(), job.files.drive_of(target_text)));
    return {};
}

// Returns 0 or the errno.
int write_whole(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// COPY CON NAME: the lines typed at the console up to a Ctrl-Z (or the end
// of the input) become the file, in text mode with its end mark. Returns
// the number of files copied.
int copy_from_console(CopyJob& job, const std::string& target_text) {
    ConsoleInput console(job.ctx.machine);
    std::string text;
    while (std::optional<std::string> line = console.read_line()) text += *line + "\r\n";
    if (const Sink device = device_of(target_text); device != Sink::None) {
        DeviceOutput sink(job.ctx, device);
        sink.out().write(text);
        return 1;
    }
    const std::string target = console_target(job, target_text);
    if (target.empty()) return 0;
    text.push_back('\x1a');
    dos::StagedFile staged(target);
    int rc = staged.error();
    if (rc == 0) rc = write_whole(staged.fd(), text);
    if (rc == 0) rc = staged.commit();
    if (rc != 0) {
        report(job, rc, job.files.drive_of(target_text));
        return 0;
    }
    job.files.note_created(target);
    return 1;
}

// The /A and /B switches where they stand: a switch applies to the file
// it follows and to those after it, until the next switch, so one written
// after the target is the target's alone. Nothing set: the command's
// default for that file.
struct CopyModes {
    std::vector<std::optional<dos::CopyMode>> sources;  // one for each source name, in order
    std::optional<dos::CopyMode> target;
    std::optional<dos::CopyMode> source(std::size_t i) const { return i < sources.size() ? sources[i] : std::nullopt; }
};

CopyModes copy_modes(std::string_view tail, bool has_target) {
    std::vector<std::optional<dos::CopyMode>> names;  // every name, the target last
    std::optional<dos::CopyMode> current;
    for (std::size_t i = 0; i < tail.size();) {
        if (is_separator(tail[i]) || tail[i] == '+') {
            ++i;
            continue;
        }
        const bool is_switch = tail[i] == '/';
        if (is_switch) ++i;
        std::string text;
        while (i < tail.size() && !is_separator(tail[i]) && tail[i] != '/' && tail[i] != '+') text.push_back(tail[i++]);
        text = upper(text);
        if (!is_switch) {
            names.push_back(current);
        } else if (text == "A" || text == "B") {
            current = text == "A" ? dos::CopyMode::Text : dos::CopyMode::Binary;
            if (!names.empty()) names.back() = current;
        }
    }
    CopyModes modes;
    if (has_target && !names.empty()) {
        modes.target = names.back();
        names.pop_back();
    } else {
        modes.target = current;
    }
    modes.sources = std::move(names);
    return modes;
}

// COPY /B NAME+,, : the files keep their contents and get the host's
// current time. A read-only file is refused as a write to it would be.
Status touch_files(CopyJob& job, const std::vector<Source>& sources) {
    for (const Source& s : sources) {
        if (!job.files.try_touch(s.shown)) {
            job.ctx.err.line(msg::kAccessDenied);
            continue;
        }
        ++job.copied;
    }
    job.ctx.out.line(copied_line(static_cast<std::uint64_t>(job.copied)));
    return job.copied > 0 ? Status::Done : Status::Failed;
}

}  // namespace

static Status run_copy(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::vector<std::string> items = join_plus(inv.args);
    if (items.empty() || items.size() > 2) {
        ctx.err.line(msg::kInvalidNumberOfParameters);
        return Status::Failed;
    }
    const std::vector<std::string> filespecs = split_plus(items[0]);
    CopyJob job{ctx, files};
    // VERIFY ON checks every copy as /V does.
    job.verify = inv.has_switch("V") || ctx.machine.command.verify;
    if (filespecs.size() == 1 && device_name(filespecs[0]) == Device::Con) {
        if (items.size() < 2) {
            ctx.err.line(msg::kOntoItself);
            ctx.out.line(copied_line(0));
            return Status::Failed;
        }
        job.copied = copy_from_console(job, items[1]);
        ctx.out.line(copied_line(static_cast<std::uint64_t>(job.copied)));
        return job.copied > 0 ? Status::Done : Status::Failed;
    }
    // NUL as the source: an empty file (or nothing for a device target).
    if (filespecs.size() == 1 && device_name(filespecs[0]) == Device::Nul) {
        if (items.size() == 2 && device_of(items[1]) == Sink::None) {
            const dos::Result<dos::OpenFile> made = files.try_open_write(items[1], dos::FileView::WriteMode::Truncate);
            if (!made) {
                ctx.err.line(creation_message(made.error(), files.drive_of(items[1]), msg::kFileCreationError));
                ctx.out.line(copied_line(0));
                return Status::Failed;
            }
        }
        ctx.out.line(copied_line(1));
        return Status::Done;
    }
    const CopyModes modes = copy_modes(inv.tail, items.size() == 2);
    bool wildcard = false;
    std::vector<Source> sources;
    for (std::size_t i = 0; i < filespecs.size(); ++i) {
        const std::string& filespec = filespecs[i];
        if (const dos::Result<void> found = find_sources(files, filespec, modes.source(i), wildcard, sources); !found) {
            ctx.err.line(cmd::message_for(found.error(), files.drive_of(filespecs.empty() ? "" : filespecs[0]), msg::kFileNotFound));
            ctx.out.line(copied_line(0));
            return Status::Failed;
        }
    }
    if (sources.empty()) {
        ctx.err.line(msg::kFileNotFound);
        ctx.out.line(copied_line(0));
        return Status::Failed;
    }
    if (items.size() == 1 && filespecs.size() == 1 && items[0].back() == '+') return touch_files(job, sources);
    const bool plus = filespecs.size() > 1;
    const bool show = wildcard || plus;
    if (items.size() == 2 && device_of(items[1]) != Sink::None) {
        copy_to_device(job, sources, device_of(items[1]), show);
        ctx.out.line(copied_line(static_cast<std::uint64_t>(job.copied)));
        return job.copied > 0 ? Status::Done : Status::Failed;
    }
    const std::string dest_text = items.size() == 2 ? items[1] : (plus ? filespecs[0] : std::string{});
    const dos::Result<dos::FileSpec> dest = files.try_parse_file_spec(dest_text);
    dos::Result<void> copied = dest ? dos::Result<void>() : dos::Result<void>(dest.error());
    if (dest) {
        const bool one_target = !dest->names_directory && !dos::has_wildcards(dest->pattern) && !dest_text.empty();
        // Joined files are text unless /B says otherwise; a plain copy is binary.
        const bool joining = plus || (wildcard && one_target);
        const dos::CopyMode fallback = joining ? dos::CopyMode::Text : dos::CopyMode::Binary;
        job.mode = fallback;
        job.text_target = modes.target.value_or(fallback) == dos::CopyMode::Text;
        const std::string typed_template = dos::cut_dos_name(dos::FileView::last_name(dest_text), dos::Wildcards::Allow);
        copied = joining ? concatenate(job, sources, target_in(*dest, dest->pattern), show)
                         : copy_each(job, sources, *dest, typed_template, show);
    }
    if (!copied) {
        ctx.machine.command.copy_error = copied.error_number();
        // A target name DOS refuses ("A[B") cannot be created.
        ctx.err.line(creation_message(copied.error(), files.drive_of(items.size() == 2 ? items[1] : "")));
    }
    ctx.out.line(copied_line(static_cast<std::uint64_t>(job.copied)));
    return job.copied > 0 ? Status::Done : Status::Failed;
}

Status cmd_copy(Context& ctx, const Invocation& inv) {
    ctx.machine.command.copy_error = 0;
    const Status status = run_copy(ctx, inv);
    // A copy that made nothing has failed, even where no file said why.
    if (status == Status::Failed && ctx.machine.command.copy_error == 0) ctx.machine.command.copy_error = qt::err::kPathFileAccessError;
    return status;
}

}  // namespace cmd
