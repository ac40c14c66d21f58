// CHKDSK: the disk report, /V's walk of every file with its full path, and
// for a file pattern the files that lie in more than one piece.
// qtfiles and qttools read its lines ("      C:\NAME" from column 10 for
// root files, "   Contains" in columns 4-11).
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/disk_info.h"
#include "platform/dos/host_dir.h"
#include "platform/dos/open_directory.h"
#include "platform/machine/machine.h"

namespace cmd {

namespace {

// Measures how much host space a drive's files and directories take, prints it as a disk report
// and, given a file pattern, lists the matching files that lie in several pieces. cmd_chkdsk
// checks the drive and the pattern first; then walk recurses through the tree and fills a Tally,
// report prints it, and fragmentation comes last. One Walk is passed by reference through the
// recursion, so its levels share the counts, the verbose flag and the set of directories already
// entered. An unreadable directory only costs its own contents, but an error from report ends the
// command before fragmentation.
constexpr std::string_view kDirectoryLine = "Directory ";
constexpr std::string_view kFileIndent = "      ";
constexpr std::string_view kVolume = "Volume ";
constexpr std::string_view kCreated = " created ";
constexpr std::string_view kTotalSpace = " bytes total disk space";
constexpr std::string_view kHidden = " bytes in %n hidden files";
constexpr std::string_view kDirectories = " bytes in %n directories";
constexpr std::string_view kUserFiles = " bytes in %n user files";
constexpr std::string_view kAvailable = " bytes available on disk";
constexpr std::string_view kTotalMemory = " bytes total memory";
constexpr std::string_view kFreeMemory = " bytes free";
constexpr std::string_view kContains = "   Contains %n non-contiguous blocks.";
constexpr std::string_view kAllContiguous = "All specified file(s) are contiguous.";
constexpr std::string_view kSpecNotFound = "   File not found.";
constexpr std::string_view kUnreadable = "Cannot read directory ";
// The machine the programs believe they run on: 640 KiB, most of it free.
constexpr std::uint64_t kMemoryTotal = 655360;
// Printed as it stands; nothing is measured, so the two memory lines read the same on each run.
constexpr std::uint64_t kMemoryFree = 529424;
// Trees deeper than this are not walked further (DOS paths end at 63).
constexpr int kMaxDepth = 64;

// The text must contain %n: without it find returns npos and replace throws. with_count(kHidden,
// 3) gives " bytes in 3 hidden files"; the wording stays plural for 1.
std::string with_count(std::string_view text, std::uint64_t n) {
    std::string out(text);
    out.replace(out.find("%n"), 2, std::to_string(n));
    return out;
}

// Bytes here are space allocated on the host, not file lengths. The root is not among the
// directories, since a directory is counted where its entry is met in its parent.
struct Tally {
    std::uint64_t hidden_files = 0, hidden_bytes = 0;
    std::uint64_t directories = 0, directory_bytes = 0;
    std::uint64_t user_files = 0, user_bytes = 0;
};

// The lines of /V are gathered here and handed to the console a block at a
// time: one write per line would ask the clock and look for Ctrl-C a
// hundred thousand times on a large tree. What is held when Ctrl-C stops
// the command is dropped, as the rest of the walk is.
class Lines {
public:
    explicit Lines(Output& out) : m_out(out) {}
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    void line(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        m_held.append(a).append(b).append(c).append("\r\n");
        if (m_held.size() >= kBlock) flush();
    }
    void flush() {
        if (m_held.empty()) return;
        m_out.write(m_held);
        m_held.clear();
    }

private:
    static constexpr std::size_t kBlock = 4096;
    Output& m_out;
    std::string m_held;
};

struct Walk {
    Context& ctx;
    bool verbose;
    Lines lines;
    Tally tally;
    // Device and inode together identify a host directory; an inode number alone can repeat on
    // another file system.
    std::set<std::pair<dev_t, ino_t>> seen;
};

// On Linux st_blocks counts units of 512 bytes whatever the file system's own block size, so a
// 1-byte file holding 8 of them counts as 4096.
std::uint64_t allocated(const struct stat& st) { return static_cast<std::uint64_t>(st.st_blocks) * 512; }

// One entry as the walk found it: what the report counts of it, and for a
// directory the host name it is entered by.
struct Found {
    std::string dos_name;  // 8.3 at most: held in the string itself
    std::string host_name;
    mode_t mode = 0;
    std::uint64_t bytes = 0;
    dev_t device = 0;
    ino_t inode = 0;
    bool hidden = false;  // a host dot-file
    bool is_link = false;
};

// The entries' indexes in the order of their DOS names. A name of 8.3 fits
// in sixteen bytes, which compare as two numbers (the bytes in their order,
// a shorter name padded with zeros before a longer one it begins).
std::vector<std::size_t> dos_name_order(const std::vector<Found>& entries) {
    struct Key {
        std::uint64_t high, low;
        std::size_t at;
    };
    std::vector<Key> keys(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].dos_name;
        unsigned char bytes[16] = {};
        std::memcpy(bytes, name.data(), std::min(name.size(), sizeof bytes));
        std::uint64_t high = 0, low = 0;
        for (int b = 0; b < 8; ++b) {
            high = high << 8 | bytes[b];
            low = low << 8 | bytes[8 + b];
        }
        keys[i] = {high, low, i};
    }
    const bool fits = std::all_of(entries.begin(), entries.end(), [](const Found& e) { return e.dos_name.size() <= 16; });
    if (fits)
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; });
    else
        std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) { return entries[a.at].dos_name < entries[b.at].dos_name; });
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].at;
    return order;
}

// Depth-first in DOS name order; a subdirectory is entered where its entry
// is met, so the parent's remaining files follow without a new heading.
void walk(Walk& w, const std::string& host_dir, const std::string& dos_dir, int depth) {
    if (w.verbose) w.lines.line(kDirectoryLine, dos_dir);
    std::vector<dos::NamedEntry> read;
    const dos::Result<const std::vector<dos::NamedEntry>*> listed = w.ctx.machine.files.try_host_entries_in_place(host_dir, read);
    if (!listed) {
        w.lines.flush();  // the message among the lines, where it happened
        w.ctx.err.line(std::string(kUnreadable) + dos_dir);
        return;
    }
    // The entries are looked at within the directory listed, not by their
    // full paths walked again; a subdirectory that became a link since its
    // parent was read is not entered. They are looked at in the order the
    // host listed them, which is the order it keeps them in, and sorted
    // after.
    const dos::OpenDirectory dir(host_dir, depth > 0 ? dos::OpenDirectory::Link::Refuse : dos::OpenDirectory::Link::Follow);
    std::vector<Found> entries;
    entries.reserve((*listed)->size());
    for (const dos::NamedEntry& n : **listed) {
        struct stat st {};
        if (!dir.status(n.host_name, st, false)) continue;
        Found e;
        e.is_link = S_ISLNK(st.st_mode);
        if (e.is_link) {
            struct stat target {};
            if (dir.status(n.host_name, target, true)) st = target;
        }
        e.dos_name = n.dos_name;
        if (S_ISDIR(st.st_mode)) e.host_name = n.host_name;
        e.mode = st.st_mode;
        // A link that leads nowhere still has its own metadata in st.
        e.bytes = S_ISLNK(st.st_mode) ? 0 : allocated(st);
        e.device = st.st_dev;
        e.inode = st.st_ino;
        e.hidden = n.host_name.front() == '.';
        entries.push_back(std::move(e));
    }
    const std::vector<std::size_t> order = dos_name_order(entries);
    const std::string prefix = dos_dir.back() == '\\' ? dos_dir : dos_dir + "\\";
    for (const std::size_t at : order) {
        const Found& e = entries[at];
        if (S_ISDIR(e.mode)) {
            ++w.tally.directories;
            w.tally.directory_bytes += e.bytes;
            // Links are not followed, and no directory is walked twice.
            if (e.is_link || depth >= kMaxDepth || !w.seen.insert({e.device, e.inode}).second) continue;
            walk(w, dos::host::join(host_dir, e.host_name), prefix + e.dos_name, depth + 1);
            continue;
        }
        if (w.verbose) w.lines.line(kFileIndent, prefix, e.dos_name);
        if (e.hidden) {
            ++w.tally.hidden_files;
            w.tally.hidden_bytes += e.bytes;
        } else {
            ++w.tally.user_files;
            w.tally.user_bytes += e.bytes;
        }
    }
}

// Uses the host's local time and a 12-hour clock: 13:05 gives "1:05p", while hours 0 and 12 both
// show as 12, with "a" and "p".
std::string created_text(std::time_t when) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm {};
    localtime_r(&when, &tm);
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    return std::string(kMonths[tm.tm_mon]) + " " + std::to_string(tm.tm_mday) + ", " + std::to_string(tm.tm_year + 1900) +
           " " + std::to_string(hour) + ":" + (tm.tm_min < 10 ? "0" : "") + std::to_string(tm.tm_min) +
           (tm.tm_hour < 12 ? "a" : "p");
}

// Lines go out as they are found, so when the label or the disk space cannot be read, what was
// printed before stays and the error goes to the caller.
dos::Result<void> report(Context& ctx, dos::FileView& files, char drive, const Tally& t) {
    ctx.out.line();
    const dos::Result<std::string> found_label = files.try_volume_label(drive);
    if (!found_label) return found_label.error();
    const std::string& label = *found_label;
    // A copy, because the label adds to the count but not to the bytes: a labelled drive without
    // hidden files shows 0 bytes in 1 hidden file.
    std::uint64_t hidden_files = t.hidden_files;
    if (!label.empty()) {
        const auto when = dos::volume_label_time(files, drive);
        // Without a known time the date shown is that of time 0, the start of 1970 in UTC.
        ctx.out.line(std::string(kVolume) + cmd::left_padded(label, 11) + std::string(kCreated) + created_text(when.value_or(0)));
        ctx.out.line();
        ++hidden_files;  // the label is a hidden entry of the root
    }
    const dos::Result<dos::DiskSpace> found_space = files.try_disk_space(drive);
    if (!found_space) return found_space.error();
    const dos::DiskSpace& space = *found_space;
    ctx.out.line(cmd::right_aligned(space.total_bytes, 9) + std::string(kTotalSpace));
    // Kinds with a count of zero get no line.
    if (hidden_files) ctx.out.line(cmd::right_aligned(t.hidden_bytes, 9) + with_count(kHidden, hidden_files));
    if (t.directories) ctx.out.line(cmd::right_aligned(t.directory_bytes, 9) + with_count(kDirectories, t.directories));
    if (t.user_files) ctx.out.line(cmd::right_aligned(t.user_bytes, 9) + with_count(kUserFiles, t.user_files));
    ctx.out.line(cmd::right_aligned(space.free_bytes, 9) + std::string(kAvailable));
    ctx.out.line();
    ctx.out.line(cmd::right_aligned(kMemoryTotal, 9) + std::string(kTotalMemory));
    ctx.out.line(cmd::right_aligned(kMemoryFree, 9) + std::string(kFreeMemory));
    ctx.out.line();
    return {};
}

dos::Result<void> fragmentation(Context& ctx, dos::FileView& files, const std::string& spec_text) {
    const dos::Result<dos::FileSpec> found = files.try_parse_file_spec(spec_text);
    if (!found) return found.error();
    const dos::FileSpec& filespec = *found;
    dos::Result<std::vector<dos::DirEntry>> listed = files.try_list(dos::FileView::dos_text(filespec.directory), filespec.pattern);
    if (!listed) return listed.error();
    std::vector<dos::DirEntry>& entries = *listed;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const dos::DirEntry& e) { return (e.attributes & dos::attr::kDirectory) != 0; }),
                  entries.end());
    const std::string dir = dos::FileView::dos_text(filespec.directory);
    const std::string prefix = dir.back() == '\\' ? dir : dir + "\\";
    if (entries.empty()) {
        ctx.out.line(prefix + filespec.pattern);
        ctx.out.line(kSpecNotFound);
        return {};
    }
    bool any = false;
    for (const dos::DirEntry& e : entries) {
        // Nothing is asked of a file that a link out of the drives leads to.
        const int blocks = e.outside_link ? 1 : dos::file_blocks(e.host_path).value_or(1);
        if (blocks <= 1) continue;
        any = true;
        ctx.out.line(prefix + e.name);
        ctx.out.line(with_count(kContains, static_cast<std::uint64_t>(blocks)));
    }
    if (!any) ctx.out.line(kAllContiguous);
    return {};
}

}  // namespace

Status cmd_chkdsk(Context& ctx, const Invocation& inv) {
    dos::FileView& files = ctx.machine.files;
    const std::string arg = inv.args.empty() ? std::string{} : inv.args[0];
    const char drive = files.drive_of(arg);
    const bool has_spec = !arg.empty() && !dos::FileView::split_drive(arg).drive_only();
    const auto failed = [&](const dos::Error& error) {
        ctx.err.line(cmd::message_for(error, drive, msg::kInvalidDirectory));
        return Status::Failed;
    };
    const dos::Result<std::string> root = files.try_drive_host_root(drive);
    if (!root) return failed(root.error());
    // A bad path fails before the walk.
    if (has_spec) {
        if (const auto spec = files.try_parse_file_spec(arg); !spec) return failed(spec.error());
    }
    Walk w{ctx, inv.has_switch("V"), Lines(ctx.out), {}, {}};
    if (const dos::Result<struct stat> st = files.try_status(*root)) w.seen.insert({st->st_dev, st->st_ino});
    walk(w, *root, std::string(1, drive) + ":\\", 0);
    w.lines.flush();
    if (const dos::Result<void> reported = report(ctx, files, drive, w.tally); !reported) return failed(reported.error());
    if (has_spec) {
        if (const dos::Result<void> shown = fragmentation(ctx, files, arg); !shown) return failed(shown.error());
    }
    return Status::Done;
}

}  // namespace cmd
