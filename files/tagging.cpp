// Tagging: files of the current listing (T, U, the untag-all question) and
// the one tagged directory that copies go to (T, U in the walks). Each
// tagged file's host kind is kept, so that what was swapped on the host
// between the tag and the operation is left alone.
#include <sys/stat.h>

#include "files/qtfiles_flow.h"

namespace qtfiles {

namespace {

// Grows the table on demand and fills the gap with Missing, so an index that was never tagged
// reads as Missing. The returned reference holds only until the table next grows.
EntryKind& kind_at(std::vector<EntryKind>& table, long index) {
    const std::size_t at = static_cast<std::size_t>(index < 0 ? 0 : index);
    if (table.size() <= at) table.resize(at + 1, EntryKind::Missing);
    return table[at];
}

// The host path a name of the current directory has, with whether it is a
// directory (through a link); nothing when it is not there.
std::optional<dos::ResolvedPath> resolved(qt::Machine& m, const std::string& name) {
    try {
        dos::ResolvedPath path = m.files.resolve(name);
        if (path.exists) return path;
    } catch (const qt::BasicError&) {
    }
    return std::nullopt;
}

}  // namespace

// Asks lstat rather than stat, so a link is reported as Link whatever it leads to. A name that
// vanishes between the resolve and the lstat counts as Missing.
EntryKind entry_kind(qt::Machine& m, const std::string& name) {
    const std::optional<dos::ResolvedPath> path = resolved(m, name);
    struct stat st {};
    if (!path || ::lstat(path->host_path.c_str(), &st) != 0) return EntryKind::Missing;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Directory : EntryKind::Other;
}

// A link is resolved a second time and passes only if its target exists; every kind but File and
// Link leaves path empty and fails.
bool still_a_file(qt::Machine& m, const std::string& name) {
    const EntryKind kind = entry_kind(m, name);
    if (kind == EntryKind::File) return true;
    // A link that leads to a directory now would take the directory's files.
    const std::optional<dos::ResolvedPath> path = kind == EntryKind::Link ? resolved(m, name) : std::nullopt;
    return path && !path->is_directory;
}

// A file replaced by a link fails on the kind, and a link that now leads to a directory fails in
// still_a_file. A negative index turns into a huge size_t and, like one past the end, reads as
// Missing.
bool still_as_tagged(qt::Machine& m, const FilesState& s, long index, const std::string& name) {
    const std::size_t at = static_cast<std::size_t>(index);
    const EntryKind tagged = at < s.tagged_kinds.size() ? s.tagged_kinds[at] : EntryKind::Missing;
    return (tagged == EntryKind::File || tagged == EntryKind::Link) && entry_kind(m, name) == tagged &&
           still_a_file(m, name);
}

// The caller must have set selected_size, row and column for the file at s.index. A second tag
// only sounds a tone, or the file would be counted twice.
void tag_file(qt::Machine& m, FilesState& s) {
    std::string& mark = table_at(s.tag_marks, s.index);
    if (mark == "T") {
        m.tone(45, 3);
        return;
    }
    ++s.tagged_count;
    s.tagged_bytes += s.selected_size;
    put(m, s.row, s.column - 1, repeat_char(16, 1), s.colours.general, s.colours.background);
    table_at(s.tagged_names, s.index) = table_at(s.file_names, s.index);
    kind_at(s.tagged_kinds, s.index) = entry_kind(m, table_at(s.file_names, s.index));
    mark = "T";
    tag_totals(m, s);
}

void untag_file(qt::Machine& m, FilesState& s) {
    std::string& mark = table_at(s.tag_marks, s.index);
    if (mark.empty() || mark == "U") {
        m.tone(156, 3);
        return;
    }
    --s.tagged_count;
    // Held at 0 rather than going below it: 1500 less 700 leaves 800, but 500 less 700 gives 0.
    s.tagged_bytes = s.tagged_bytes > s.selected_size ? s.tagged_bytes - s.selected_size : 0;
    put(m, s.row, s.column - 1, " ", s.colours.text, s.colours.background);
    table_at(s.tagged_names, s.index).clear();
    mark = "U";
    tag_totals(m, s);
}

Next untag_all_question(qt::Machine& m, FilesState& s) {
    const Colours& c = s.colours;
    m.tone(1279, 2);
    put(m, 22, 6, std::string(57, ' '), c.text, c.background);
    put(m, 22, 6, "Untag All Files  ( Y - N )", c.text, c.background);
    const std::string key = wait_key(m);
    // The prompt row is restored before the answer is looked at, because a "no" goes straight back
    // to waiting for a key.
    file_walk_prompt_row(m, s);
    if (!is_yes(key)) return Next::FileWalkKey;
    s.selection = 1;
    close_all_files(s);
    s.byte_total = 0;
    reset_paging(s);
    drop_tags(s);
    return Next::RelistKeepTags;
}

// Only one directory can be tagged at a time; a second is refused until the first is untagged.
void tag_directory(qt::Machine& m, FilesState& s, bool in_directory_walk) {
    if (s.dir_tagged) {
        m.tone(65, 3);
        return;
    }
    s.dir_tagged = true;
    m.tone(646, 3);
    put(m, s.row, s.column - 1, repeat_char(4, 1), s.colours.general, s.colours.background);
    s.tagged_root_form = s.view_drive + "\\" + s.selected_name;
    // With current_path C:\DOS and the name BIN, the full form is C:\DOS\BIN while the root form
    // is C:\BIN.
    if (in_directory_walk && s.depth >= 1) {
        s.tagged_below_root = true;
        s.tagged_full_form = s.current_path + "\\" + s.selected_name;
    }
}

namespace {

// The flag is compared as well as the path, since C:\BIN and C:\DOS\BIN have the same root form.
bool selected_is_tagged(const FilesState& s, bool in_directory_walk) {
    if (!s.dir_tagged) return false;
    if (in_directory_walk && s.depth >= 1)
        return s.tagged_below_root && s.tagged_full_form == s.current_path + "\\" + s.selected_name;
    return !s.tagged_below_root && s.tagged_root_form == s.view_drive + "\\" + s.selected_name;
}

// tag_directory sets the flag and the full form only below the root, so both must be cleared here
// for the next tag.
void forget_tagged_directory(FilesState& s) {
    s.dir_tagged = false;
    s.tagged_root_form.clear();
    s.tagged_full_form.clear();
    s.tagged_below_root = false;
}

}  // namespace

void untag_selected_directory(qt::Machine& m, FilesState& s, bool in_directory_walk) {
    if (!selected_is_tagged(s, in_directory_walk)) return;
    const Colours& c = s.colours;
    if (!in_directory_walk) {
        put(m, s.row, s.column - 1, " ", c.text, c.background);
        m.tone(45, 3);
        forget_tagged_directory(s);
        // From the second column group on, the mark stood on the separator of the column before (7
        // + 8 = 15 = 16 - 1), so the separator is drawn again.
        if (s.group > 0) put(m, s.row, s.column - 1, repeat_char(179, 1), c.names, c.background);
        return;
    }
    forget_tagged_directory(s);
    put(m, s.row, s.column - 1, " ", c.text, c.background);
    put(m, 9, 6, repeat_char(205, 1), c.border, c.background);
    m.tone(145, 2);
}

}  // namespace qtfiles
