// The DOS view of host directories: drive letters, a current directory per
// drive, DOS paths resolved case-insensitively onto host paths, stable
// NAME~N.EXT aliases for host names that are not 8.3, attributes, volume
// labels and free space. Failures carry the BASIC error numbers.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/config.h"
#include "platform/devices/settings_check.h"
#include "platform/dos/alias_store.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_result.h"

namespace dos {

namespace attr {
constexpr int kReadOnly = 0x01;
constexpr int kHidden = 0x02;
constexpr int kSystem = 0x04;
constexpr int kVolume = 0x08;
constexpr int kDirectory = 0x10;
constexpr int kArchive = 0x20;
}  // namespace attr

// A host directory entry and its DOS name.
struct NamedEntry {
    std::string host_name;
    std::string dos_name;
};

// One entry of a DOS directory listing.
struct DirEntry {
    std::string name;       // the DOS name, upper case, "NAME.EXT" (or "." / "..")
    std::string host_name;  // the name on the host
    std::string host_path;  // full host path
    int attributes = 0;
    std::uint64_t size = 0;
    std::time_t modified = 0;  // host modification time
    bool outside_link = false;  // a link out of every drive (see ResolvedPath)
};

// A DOS path resolved: the drive, the full DOS path from the root
// ("\QUINTREL\QTL.2") and the host path it names. When the last component
// does not exist, host_path is where it would be created (its DOS name in
// upper case) and exists is false.
struct ResolvedPath {
    char drive = 'C';
    std::string dos_path;
    std::string host_path;
    bool exists = false;
    bool is_directory = false;
    // The last component is a symbolic link that leads outside every mapped
    // drive (and its drive does not follow such links): it can be listed,
    // renamed and removed itself, but nothing is read, written or entered
    // through it ("Access denied").
    bool outside_link = false;
};

// A file specification ("A:*.TXT", "C:\\DOS", ".EXE") split into the
// directory it searches and the pattern of names in it.
struct FileSpec {
    ResolvedPath directory;     // the directory searched (exists)
    std::string pattern;        // "*.*", "QTL.?", "REPORT.TXT" (upper case)
    std::string typed_prefix;   // drive and path as typed ("A:", "C:\\DOS\\"), for messages
    bool names_directory = false;  // the whole specification named a directory
};

struct DiskSpace {
    std::uint64_t total_bytes = 0;
    std::uint64_t free_bytes = 0;
    std::uint32_t cluster_bytes = 4096;
};

class ListingCache;
class ListingScope;
class ListingPause;

// The entries of a listing handed over one at a time, in the order
// FileView::list gives them, each made (its host file looked at) only as it
// is taken: a command that shows each entry once (DIR) never holds them all.
// It reads the command's kept listing of the directory where it lies, so
// nothing may be created or removed in that directory, nor the listings
// dropped (a program run), while it is taken.
class EntryStream {
public:
    EntryStream(EntryStream&&) noexcept;
    EntryStream& operator=(EntryStream&&) noexcept;
    ~EntryStream();
    // The number of entries it gives in all.
    std::size_t size() const;
    // The next entry; false (entry untouched) after the last.
    bool next(DirEntry& entry);

private:
    friend class FileView;
    struct State;
    explicit EntryStream(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

class FileView {
public:
    // The DOS state (current drive and directories) is the session's record,
    // shared with the other programs of the session as DOS shares it. The
    // view reads it here and at reload_state, and writes it at every change;
    // a record that does not read as sound gives the home drive with every
    // drive at its root, written back.
    FileView(const qt::Config& config, DosStateRecord& session_state);
    // Takes the record as another program of the session left it: called
    // where one may have run (a child program or host program returned).
    // A record that does not read as sound is ignored and this view's own
    // state written back in its place.
    void reload_state();

    // INT 21h function 19h: 0 for A:, 2 for C:.
    int current_drive_number() const;
    char current_drive() const;
    // Raises 68 for an unmapped drive, 71 for a removable drive whose
    // directory is missing.
    void set_current_drive(char letter);
    // "\" or "\QUINTREL", for the drive (0: the current drive).
    std::string current_directory(char drive = 0) const;
    // CD: raises 76 when the path is not a directory (or too deep for the
    // session's record).
    void change_directory(std::string_view dos_path);
    // "C:\QUINTREL": the current directory of the current drive.
    std::string current_path() const;

    // Resolves a DOS path (with or without drive, relative or from the root).
    // Raises 68/71 for the drive, 76 for a missing directory on the way, 64
    // for a name DOS refuses.
    ResolvedPath resolve(std::string_view dos_path) const;
    // The host path of the current directory.
    std::string current_host_directory() const;

    // Opens a file by DOS name for reading and writing, creating it (under
    // its upper-case DOS name) when absent; returns the host path.
    std::string open_or_create(std::string_view dos_path);
    // Raises 53 when the file does not exist.
    std::string existing_file(std::string_view dos_path) const;
    bool exists(std::string_view dos_path) const;
    void remove_file(std::string_view dos_path);
    void rename_file(std::string_view from, std::string_view to);
    void make_directory(std::string_view dos_path);
    // A wildcard command acts on the entries its listing matched, not on
    // their names resolved again (the directory changes under it): the
    // entry's own host file is removed, or renamed to a new DOS name in its
    // directory. Raise as remove_file and rename_file do; 58 for a new name
    // that is taken or names a device.
    void remove_entry(const DirEntry& entry);
    void rename_entry(const DirEntry& entry, const std::string& new_dos_name);
    void remove_directory(std::string_view dos_path);

    // The entries of a directory, "." and ".." first, then by DOS name; a
    // pattern ("*.EXE", "QTL.?") filters them (empty: all). A listing of
    // Names (DIR /W) does without a look at each host file: its entries
    // have their names and the hidden attribute and nothing more (no other
    // attributes, sizes, dates or outside_link). A listing of Kinds (for a
    // copy, which looks at each file it opens) has the directory and hidden
    // attributes and outside_link, and sizes, dates and the read-only
    // attribute only of the entries the host did not say were plain files
    // or directories (links among them).
    enum class ListDetail { Full, Names, Kinds };
    std::vector<DirEntry> list(std::string_view dos_directory, std::string_view pattern = {},
                               ListDetail detail = ListDetail::Full) const;
    // The same for a directory already resolved (a walk going down a tree
    // by resolve_in), without its path walked from the root again.
    Result<std::vector<DirEntry>> try_list_in(const ResolvedPath& directory, std::string_view pattern = {},
                                              ListDetail detail = ListDetail::Full) const;
    // The same listing as a stream: the directory is resolved, checked and
    // read and its names sorted now (the errors of try_list), the entries
    // are made as they are taken.
    Result<EntryStream> try_list_stream(std::string_view dos_directory, std::string_view pattern = {},
                                        ListDetail detail = ListDetail::Full) const;
    Result<EntryStream> try_list_stream_in(const ResolvedPath& directory, std::string_view pattern = {},
                                           ListDetail detail = ListDetail::Full) const;

    // The DOS short name of a host name in its directory (NAME~N.EXT when it
    // is not a valid 8.3 name).
    std::string short_name(const std::string& host_directory, const std::string& host_name) const;
    Result<std::string> try_short_name(const std::string& host_directory, const std::string& host_name) const;

    std::string volume_label(char drive) const;
    void set_volume_label(char drive, const std::string& label);
    DiskSpace disk_space(char drive) const;
    bool drive_mapped(char drive) const;
    bool drive_removable(char drive) const;
    std::string drive_host_root(char drive) const;  // raises 68/71

    const qt::Config& config() const { return m_config; }
    // The short names kept for long host names (in the data root).
    const AliasStore& aliases() const { return m_aliases; }
    // The entries of a host directory with their DOS names.
    std::vector<NamedEntry> host_entries(const std::string& host_dir) const;

    // --- additions for the commands ---------------------------------
    // Splits a file specification: the directory must exist (76 when it
    // does not); a last component naming a directory means all its files.
    // An empty specification is the current directory of the current drive.
    FileSpec parse_file_spec(std::string_view filespec) const;
    // Resolves a path that must name an existing directory (76 otherwise).
    ResolvedPath resolve_directory(std::string_view dos_path) const;
    // "C:\\QUINTREL" for a resolved path.
    static std::string dos_text(const ResolvedPath& path);
    // The entry a resolved, existing path names (attributes, size, time).
    DirEntry entry_of(const ResolvedPath& path) const;
    // The host path to write a file at: an existing file keeps its host
    // name, a new one gets its upper-case DOS name. Raises 70 when the file
    // is read-only or its directory may not be written, 75 for a directory.
    std::string writable_file(std::string_view dos_path) const;
    // The drive of a specification ("A:X" -> 'A', else the current drive).
    char drive_of(std::string_view dos_path) const;
    // What emptying a removable drive would meet, found before anything is
    // removed: the mount points inside it (never entered, left whole) and
    // the directories whose entries this user cannot remove, as DOS paths
    // ("A:\SUB\MNT"). Raises 68/71 for the drive.
    struct DriveSurvey {
        std::vector<std::string> mount_points;
        std::vector<std::string> unremovable;
        bool clear() const { return mount_points.empty() && unremovable.empty(); }
    };
    DriveSurvey survey_drive(char drive) const;
    // What a removable drive's directory is or holds that FORMAT and BACKUP
    // must not write over: another drive, the data root, the installation
    // of the running program (none for a drive that is not removable).
    qt::DriveOverlap drive_overlap(char drive) const;
    // FORMAT: removes everything in a removable drive's directory, staying
    // on its file system. The whole drive is surveyed first and nothing is
    // removed when that finds a mount point (75, naming it) or a directory
    // that cannot be emptied (70). Raises 70 for a drive that is not
    // removable or that overlaps (drive_overlap); after a removal that
    // left something (changed meanwhile), the error of the first entry
    // left, naming it.
    void empty_drive(char drive);
    // The session text of the DOS state (current drive and directories),
    // for handing to a program started as a separate process.
    std::string state_text() const;
    void set_state_text(std::string_view text);
    // For the programs of the system: a current directory in \QUINTREL on
    // the home drive that has vanished raises 76 instead of giving way to
    // its parent, so no program makes its record files in the drive's root.
    void guard_install_directory(bool on) { m_guard_install = on; }
    // True when host_path names a file in \QUINTREL on the home drive:
    // one made there is the system's own (qt::open_system_file, 0600).
    bool in_install_directory(const std::string& host_path) const;

    // --- results for the command layer --------------------------------
    // The calls of the commands, each giving its value or the DOS error
    // that the call of the same name without "try_" raises.

    // A path as typed, split at its drive: "A:\DOS" gives 'A' and "\DOS",
    // "REPORT.TXT" no drive (0) and the whole text.
    struct DrivePath {
        char drive = 0;         // the letter typed, upper case; 0 when none was
        std::string_view path;  // the rest of the text
        // "A:" alone: the drive's current directory.
        bool drive_only() const { return drive != 0 && path.empty(); }
    };
    static DrivePath split_drive(std::string_view dos_path);
    // The last name of a typed path, after its drive and directories:
    // "A:\DOS\X.TXT" and "A:X.TXT" give "X.TXT", "A:" and "\DOS\" nothing.
    static std::string_view last_name(std::string_view dos_path);
    Result<ResolvedPath> try_resolve(std::string_view dos_path) const;
    Result<ResolvedPath> try_resolve_directory(std::string_view dos_path) const;
    Result<FileSpec> try_parse_file_spec(std::string_view filespec) const;
    Result<std::vector<DirEntry>> try_list(std::string_view dos_directory, std::string_view pattern = {},
                                           ListDetail detail = ListDetail::Full) const;
    Result<std::string> try_existing_file(std::string_view dos_path) const;
    Result<std::string> try_writable_file(std::string_view dos_path) const;
    Result<std::string> try_writable_file(const ResolvedPath& path, std::string_view shown) const;
    Result<void> try_remove_file(std::string_view dos_path);
    Result<void> try_rename_file(std::string_view from, std::string_view to);
    Result<void> try_remove_entry(const DirEntry& entry);
    Result<void> try_rename_entry(const DirEntry& entry, const std::string& new_dos_name);
    Result<void> try_make_directory(std::string_view dos_path);
    Result<void> try_remove_directory(std::string_view dos_path);
    Result<void> try_change_directory(std::string_view dos_path);
    Result<void> try_set_current_drive(char letter);
    Result<std::string> try_current_directory(char drive = 0) const;
    Result<std::string> try_current_path() const;
    Result<std::string> try_drive_host_root(char drive) const;
    Result<std::string> try_volume_label(char drive) const;
    Result<void> try_set_volume_label(char drive, const std::string& label);
    Result<DiskSpace> try_disk_space(char drive) const;
    Result<void> try_empty_drive(char drive);
    Result<DriveSurvey> try_survey_drive(char drive) const;
    Result<std::vector<NamedEntry>> try_host_entries(const std::string& host_dir) const;
    // The same to be read once in place: the kept listing's own entries
    // when that needs no copy, else those read (or copied) into `read`.
    Result<const std::vector<NamedEntry>*> try_host_entries_in_place(const std::string& host_dir,
                                                                     std::vector<NamedEntry>& read) const;
    // For BACKUP, which acts on what its listings gave: the entries of a
    // listed directory (by the entry, not its name resolved again), an
    // entry's own host status (a link itself, not what it leads to), its
    // file opened for reading (a link is refused), and a file opened by DOS
    // name for writing at its end (made under its DOS name when absent).
    Result<std::vector<DirEntry>> try_list_within(char drive, const DirEntry& directory) const;
    Result<struct stat> try_entry_status(const DirEntry& entry) const;
    Result<OpenFile> try_open_entry(const DirEntry& entry) const;
    Result<OpenFile> try_open_for_writing(std::string_view dos_path);
    // Removes a file entry whatever its read-only attribute (a target that
    // is overwritten whole); a directory that may not be written keeps it.
    Result<void> try_erase_entry(const DirEntry& entry);

    // --- the files a command names: opened here and nowhere else ------
    // Each call opens the file and then checks where the file it opened
    // really lies: one reached through a link that leads out of every
    // mapped drive (a link anywhere on its way, or put there since it was
    // resolved) is closed again and refused with 70, unless the drive it
    // lies in lets its links lead out. Nothing is read, written or
    // truncated before that check.
    //
    // A file by DOS name, for reading: 53 when it does not exist, 70 for a
    // link out, 75 for a directory, the errors of resolve on the way.
    Result<OpenFile> try_open_read(std::string_view dos_path) const;
    // A file a listing of the drive gave, for reading (a link inside the
    // drives is read as its target), opened in the directory the command's
    // listing holds. status: where given, the file's host status as opened.
    Result<OpenFile> try_open_read(char drive, const DirEntry& entry, struct stat* status = nullptr) const;
    // A host path the view gave for a file of the drive (a batch file the
    // program lookup found), for reading.
    Result<OpenFile> try_open_host_file(char drive, const std::string& host_path) const;
    // A file by DOS name, for writing: emptied, written at its end, or made
    // new (58 when something stands at its name). A new file gets its
    // upper-case DOS name; errors as writable_file gives them.
    enum class WriteMode { Truncate, Append, New };
    Result<OpenFile> try_open_write(std::string_view dos_path, WriteMode mode);
    // ATTRIB and COPY /B NAME+,,: the status of a listed file (a link
    // inside the drives as its target; 70 for a link out), its write bits
    // taken away (+R) or the owner's given back (-R), and its time set to
    // the host's now. A file that may not be written keeps its time (70).
    Result<struct stat> try_file_status(char drive, const DirEntry& entry) const;
    Result<void> try_set_read_only(char drive, const DirEntry& entry, bool on);
    Result<void> try_touch(std::string_view dos_path);
    // The host status of a directory the view gave (a drive's root for
    // CHKDSK and LABEL), its links followed.
    Result<struct stat> try_status(const std::string& host_directory) const;
    // For the walks of TREE, XCOPY /S and CHKDSK: the real path of a
    // directory the view gave when it lies within the drive's own root
    // (so that a directory reached twice through links is known), nothing
    // when it lies outside it or is gone.
    std::optional<std::string> real_path_within(char drive, const std::string& host_path) const;
    // True for a name that DOS keeps for a device (PRN, NUL, AUX.TXT,
    // CLOCK$, COM4.LOG): no host file or directory is ever made under it.
    // The one check of every call that creates a name.
    static bool names_a_device(std::string_view dos_name);

private:
    void save_state();
    Result<std::string> checked_directory(char drive) const;
    // True when a host path that is a symbolic link leads outside every
    // mapped drive and the drive it lies in does not follow such links.
    bool leads_outside(char drive, const std::string& host_path) const;
    // True when the file an open descriptor names lies inside a mapped
    // drive (or the drive lets its links lead out).
    bool opened_inside(char drive, int fd, const std::string& host_path) const;
    // The host file opened and checked by opened_inside; shown names it in
    // the error.
    Result<OpenFile> open_contained(char drive, const std::string& host_path, int flags, std::string_view shown) const;
    Result<ResolvedPath> resolve_parts(char drive, const std::vector<std::string>& parts, bool last_may_be_missing) const;
    Result<DirEntry> try_entry_of(const ResolvedPath& path) const;

    const qt::Config& m_config;
    DosStateRecord& m_session_state;
    AliasStore m_aliases;
    // This view's copy of the session's record.
    DosState m_state;
    bool m_guard_install = false;

public:
    // --- the listings of one command (listing_cache.h) ---------------
    // While a ListingScope is open, each host directory is read once and
    // its entries kept, with the view's own changes made in them. A caller
    // that creates a file itself at a path writable_file gave says so with
    // note_created; forget_listings drops them all (a program run from the
    // command may have changed the disk). Without a scope nothing is kept.
    ~FileView();
    void note_created(const std::string& host_path) const;
    void forget_listings() const;
    // Where the command makes a new file at a host path writable_file gave:
    // the kept listing's handle of its directory (the directory listed,
    // whatever the host has put at its path since; -1 when none is kept:
    // the path is walked), held open for as long as the place is kept, and
    // what the kernel takes away from a new file's mode there when the
    // umask is all it does (no default ACL), for dos::StagedFile.
    struct NewFilePlace {
        int directory = -1;
        std::optional<mode_t> mask;
        std::shared_ptr<const int> held;
    };
    NewFilePlace new_file_place(const std::string& host_path) const;
    // writable_file for a path already resolved (shown: the path as typed).
    std::string writable_file(const ResolvedPath& path, std::string_view shown) const;
    // A name in a directory already resolved, as resolve of the directory's
    // path and the name would give it, without walking the path again.
    ResolvedPath resolve_in(const ResolvedPath& directory, const std::string& name) const;
    Result<ResolvedPath> try_resolve_in(const ResolvedPath& directory, const std::string& name) const;

    // --- names taken from a host file ---------------------------------
    // A target named by a host name in a directory already resolved (a
    // copy whose name comes from its source): it exists only when an entry
    // has exactly this host name (a name that differs in case is another
    // file), and a new one is made under the name whole. Raises 64 for a
    // name no file here can take (is_usable_host_name).
    ResolvedPath resolve_host_name_in(const ResolvedPath& directory, const std::string& host_name) const;
    Result<ResolvedPath> try_resolve_host_name_in(const ResolvedPath& directory, const std::string& host_name) const;
    // A new name for an entry that is a host name, not a DOS name (a REN
    // template over a host name that is not 8.3). Raises as rename_entry
    // does: 58 when an entry has the name already as its host name or its
    // DOS name (ignoring case), or when no file can take it.
    void rename_entry_to_host_name(const DirEntry& entry, const std::string& new_host_name);
    Result<void> try_rename_entry_to_host_name(const DirEntry& entry, const std::string& new_host_name);
    // A directory made in a directory already resolved under a source's
    // host name; one that is there under exactly that name is taken as it
    // is. Gives it resolved. Raises as make_directory does.
    ResolvedPath make_directory_in(const ResolvedPath& parent, const std::string& host_name);
    Result<ResolvedPath> try_make_directory_in(const ResolvedPath& parent, const std::string& host_name);

    // --- the command processor's own looks (command_files.cpp) ---------
    // A program the lookup found at an existing path resolve gave: its
    // host file as it would be run, a link followed (a program may be a
    // link out of the drives, as the system's own in \QUINTREL are: it is
    // run, nothing else). Only a regular file is opened, without waiting,
    // for its first bytes; a FIFO or device at the name is never opened.
    struct ProgramFile {
        bool regular = false;
        bool executable = false;  // a regular file this user may execute
        std::string start;        // its first bytes, at most 4 ("MZ", "#!")
    };
    Result<ProgramFile> try_program_file(const ResolvedPath& path) const;
    // A file a command line made for itself (a pipe's file, a redirection's
    // new target), removed when the line is done with it: the entry at
    // dos_path (a full path, as the line made it) goes whatever its
    // attributes, but only while it is still the file made (made: its
    // status as opened). Whatever stands at the name instead (put there by
    // a program of the line: a link, another file) is left, with 53.
    Result<void> try_remove_made_file(std::string_view dos_path, const struct stat& made);
    // A file open for reading opened afresh (from its start, an offset of
    // its own) by its descriptor's name in /proc, never by a path: the same
    // file whatever has been put at its name since. Where that cannot be
    // done (no /proc), the descriptor duplicated.
    static Result<OpenFile> try_reopen_read(int fd);

private:
    friend class ListingScope;
    friend class ListingPause;
    friend class EntryStream;
    bool keeps_listings() const;
    Result<std::optional<NamedEntry>> find_entry(const std::string& host_dir, const std::string& component) const;
    Result<std::optional<NamedEntry>> entry_with_host_name(const std::string& host_dir, const std::string& host_name) const;
    void note_removed(const std::string& host_path) const;
    // The status of a directory as its kept listing found it, or nullptr.
    const struct stat* kept_status(const std::string& host_dir) const;
    // The kept listing's handle of a directory (O_PATH), or -1.
    int kept_handle(const std::string& host_dir) const;
    Result<void> renamed_or_forgotten(int at, const std::string& from, const std::string& to, std::string_view shown) const;
    mutable std::unique_ptr<ListingCache> m_listings;
    mutable int m_listing_depth = 0;
};

// True when name is a valid DOS 8.3 name (characters DOS allows).
bool is_valid_83_name(std::string_view name);
// Matches a DOS name against a pattern with * and ?, as DOS 3.30 does.
bool matches_pattern(std::string_view name, std::string_view pattern);

}  // namespace dos
