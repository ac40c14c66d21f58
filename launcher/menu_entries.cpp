// quintrel list, add, remove and edit: the menu's four entry files from the
// host shell, written record by record as the manual add writes them.
#include "launcher/menu_entries.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/codec/cp437.h"
#include "platform/devices/data_root.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_view.h"
#include "platform/devices/error.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"

namespace launcher {

namespace {

namespace fs = std::filesystem;

// Lists, adds, edits and removes menu entries for commands typed in the host shell. An entry is
// one record number shared by four parallel files of fixed-length records, so a number has to mean
// the same entry in each of them. run_entries_command parses and checks the words first, then
// prepares and locks the data root, runs the installer and opens a View for the change. Listing
// takes a shorter path that only reads. The functions in between report through an Outcome, whose
// status becomes the return value of the command.
constexpr std::size_t kNameWidth = 25;
constexpr std::size_t kLocationWidth = 45;
constexpr std::size_t kCommandWidth = 40;
const char* const kEntryFiles[] = {"QTL.2", "QTL.5", "QTL.6", "MEMRES.QTL"};
// Goes by index with kEntryFiles and with the fields array in read_entry: name, location, command,
// memory flag. The first three lengths must stay equal to the width constants above, which padded
// uses when writing.
constexpr long kRecordLengths[] = {25, 45, 40, 1};

// Status 2 is for a request that cannot be accepted as given, status 1 for work that went wrong on
// the way.
Outcome refused(std::string why) { return {2, std::move(why)}; }
Outcome failed(std::string why) { return {1, std::move(why)}; }

// Takes NUL bytes off as well as blanks, but only at the right end, so leading blanks of a field
// still show in the listing.
std::string trimmed_right(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// The records a file holds, without creating it: the shell's reads leave
// a data root as they found it.
long records_in(dos::FileView& files, const char* name, long record_length) {
    const dos::Result<dos::ResolvedPath> path = files.try_resolve(name);
    // A missing file counts as zero records, the same as an empty one, and so does anything that
    // is not a regular file.
    if (!path || !path->exists) return 0;
    struct stat st {};
    if (::stat(path->host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // Whole records only: 60 bytes of 25-byte records count as 2, and the 10 bytes left over are
    // ignored.
    return static_cast<long>(st.st_size / record_length);
}

// The name file alone decides how many entries there are; further records in the other three files
// do not add any.
long entry_count(dos::FileView& files) { return records_in(files, "QTL.2", 25); }

// The memory flag is left out on purpose of the test: a removed entry still has a blank flag
// record, and its number must count as free for add_entry.
bool is_empty(const qt::MenuEntry& entry) {
    return qt::trim_blanks(entry.name).empty() && qt::trim_blanks(entry.location).empty() &&
           qt::trim_blanks(entry.command).empty();
}

qt::MenuEntry read_entry(dos::FileView& files, long n) {
    qt::MenuEntry entry;
    std::string* fields[] = {&entry.name, &entry.location, &entry.command, &entry.memory};
    for (int i = 0; i < 4; ++i) {
        // The four files may differ in length. A field whose file has no record n stays empty, and
        // that file is not opened through RecordFile at all.
        if (n > records_in(files, kEntryFiles[i], kRecordLengths[i])) continue;
        qt::RecordLayout layout{{static_cast<std::size_t>(kRecordLengths[i])}};
        *fields[i] = qt::RecordFile(files, kEntryFiles[i], layout).read_raw(n);
    }
    return entry;
}

// "C:CD\GAMES" as "C:\GAMES"; "" for a location of another form.
std::string directory_of(const std::string& location) {
    const std::string loc = trimmed_right(location);
    // Four characters is the shortest text with a drive, a colon and CD, and the size test comes
    // first so that the indexing and substr below stay in range. "C:CD" passes here but has no
    // path after it, so it gives "" further down.
    if (loc.size() < 4 || loc[1] != ':' || !std::isalpha(static_cast<unsigned char>(loc[0]))) return {};
    if (!dos::equal_ignoring_case(loc.substr(2, 2), "CD")) return {};
    const std::string path = loc.substr(4);
    if (path.empty() || path[0] != '\\') return {};
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(loc[0])))) + ":" + path;
}

// The screens take the characters of the prompt line: printable ASCII.
std::optional<std::string> checked_text(const std::string& field, const std::string& value, std::size_t width,
                                        bool required, std::string& why) {
    // Characters are tested before the length, so by the time size() is compared each byte is one
    // character and the count in the message is right.
    for (unsigned char c : value) {
        if (c < 32 || c > 126) {
            why = field + ": only the characters the menu's prompt line takes (printable ASCII) are allowed";
            return std::nullopt;
        }
    }
    if (value.size() > width) {
        why = field + ": at most " + std::to_string(width) + " characters (" + std::to_string(value.size()) +
              " given)";
        return std::nullopt;
    }
    if (required && qt::trim_blanks(value).empty()) {
        why = field + ": must not be empty";
        return std::nullopt;
    }
    // The value comes back as typed, blanks included; check_change only looks at whether there is
    // one.
    return value;
}

// Any word but "all" gives "1", so check_change has to restrict the words to all and child before
// this is used.
std::string memory_flag(const std::string& word) { return word == "all" ? "0" : "1"; }

std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

// The data root's files through the DOS view, in \QUINTREL on the home drive.
struct View {
    explicit View(qt::Config settings) : config(std::move(settings)), files(config, state.record()) {
        dos::DosState start;
        start.drive = config.home_drive;
        // The drive letter is the index, A being 0, so home drive C fills slot 2.
        start.directories[static_cast<std::size_t>(config.home_drive - 'A')] = "\\QUINTREL";
        dos::write_dos_state(state.record(), start);
        files.set_current_drive(config.home_drive);
        files.change_directory("\\QUINTREL");
    }
    // The order of these three members matters: they are constructed as declared, and files is
    // built from both config and state, so it has to stay last.
    qt::Config config;  // the view keeps a reference to it
    dos::DosStateStore state;
    dos::FileView files;
};

// The location of a change as the entry files hold it, or the refusal.
std::optional<std::string> location_of(dos::FileView& files, const qt::Config& config, const EntryChange& change,
                                       Outcome& outcome) {
    std::string why;
    // Needs change.dir to be set. For add, check_change has made sure of it; edit_entry tests it
    // before calling.
    std::optional<std::string> location = to_location(files, config, *change.dir, why);
    if (!location) outcome = refused("--dir: " + why);
    return location;
}

qt::MenuEntry padded(const qt::MenuEntry& entry) {
    return {qt::fit_field(entry.name, kNameWidth), qt::fit_field(entry.location, kLocationWidth),
            qt::fit_field(entry.command, kCommandWidth), qt::fit_field(entry.memory, 1)};
}

Outcome write_entry(dos::FileView& files, long n, const qt::MenuEntry& entry) {
    try {
        qt::files::write_menu_entry(files, n, padded(entry));
    } catch (const qt::BasicError& e) {
        // The DOS error is turned into an Outcome here, so add_entry and edit_entry need only look
        // at the status.
        return failed("cannot write entry " + std::to_string(n) + ": " + qt::basic_error_text(e.number()));
    }
    return {};
}

}  // namespace

bool is_entries_command(const std::string& word) {
    return word == "list" || word == "add" || word == "remove" || word == "edit";
}

std::vector<ListedEntry> list_entries(dos::FileView& files) {
    std::vector<ListedEntry> listed;
    const long count = entry_count(files);
    for (long n = 1; n <= count; ++n) {
        const qt::MenuEntry entry = read_entry(files, n);
        // Blank entries are skipped but the numbering is not closed up: with entry 2 blank the
        // list shows 1 and 3, the numbers that edit and remove expect.
        if (is_empty(entry)) continue;
        ListedEntry e;
        e.number = n;
        e.name = qt::cp437_to_utf8(trimmed_right(entry.name));
        e.location = qt::cp437_to_utf8(trimmed_right(entry.location));
        e.directory = qt::cp437_to_utf8(directory_of(entry.location));
        e.command = qt::cp437_to_utf8(trimmed_right(entry.command));
        // An entry without a flag record gets a single blank, which print_entries then shows as
        // "all", since only "1" means child.
        e.memory_flag = entry.memory.empty() ? " " : entry.memory.substr(0, 1);
        listed.push_back(std::move(e));
    }
    return listed;
}

// Plain output is one line per entry with tabs between the fields, and falls back to the raw
// location when that could not be read as a directory. JSON gives both, with null for the
// directory in that case.
void print_entries(const std::vector<ListedEntry>& entries, bool json, std::ostream& out) {
    auto memory = [](const ListedEntry& e) { return std::string(e.memory_flag == "1" ? "child" : "all"); };
    if (!json) {
        for (const ListedEntry& e : entries)
            out << e.number << '\t' << e.name << '\t' << (e.directory.empty() ? e.location : e.directory) << '\t'
                << e.command << '\t' << memory(e) << '\n';
        return;
    }
    out << "[";
    bool first = true;
    for (const ListedEntry& e : entries) {
        out << (first ? "\n" : ",\n") << "  {\"number\": " << e.number << ", \"name\": " << json_text(e.name)
            << ", \"location\": " << json_text(e.location) << ", \"directory\": "
            << (e.directory.empty() ? std::string("null") : json_text(e.directory))
            << ", \"command\": " << json_text(e.command) << ", \"memory\": " << json_text(memory(e))
            << ", \"memory_flag\": " << json_text(e.memory_flag) << "}";
        first = false;
    }
    // first is still true when nothing was printed, which closes the list as "[]" on one line.
    out << (first ? "]\n" : "\n]\n");
}

Outcome check_change(const EntryChange& change, bool adding) {
    std::string why;
    // The number of edit and remove is tested here too, because run_entries_command copies it into
    // the change beforehand.
    if (change.number && (*change.number < 1 || *change.number > qt::kMaxMenuEntries))
        return refused("--number: an entry number from 1 to " + std::to_string(qt::kMaxMenuEntries));
    // Only add needs a complete entry. An edit may leave fields out, and they then keep their old
    // contents.
    if (adding) {
        if (!change.name) return refused("--name: required");
        if (!change.dir) return refused("--dir: required");
        if (!change.command) return refused("--command: required");
    }
    if (change.name && !checked_text("--name", *change.name, kNameWidth, true, why)) return refused(why);
    if (change.command && !checked_text("--command", *change.command, kCommandWidth, true, why)) return refused(why);
    // The limit is far above the 45 characters of the location field because a long host path can
    // become a short DOS path. to_location measures the converted text instead.
    if (change.dir && !checked_text("--dir", *change.dir, 4096, true, why)) {
        // A host directory may hold any character; only a DOS path is held
        // to the prompt line's.
        if (change.dir->empty() || (*change.dir)[0] != '/') return refused(why);
    }
    if (change.memory && *change.memory != "all" && *change.memory != "child")
        return refused("--memory: all (the program needs all memory: run through L2.BAT) or child");
    return {};
}

std::optional<std::string> to_location(dos::FileView& files, const qt::Config& config, const std::string& dir,
                                       std::string& why) {
    std::string dos_path;
    if (!dir.empty() && dir[0] == '/') {
        // A host directory: its DOS path in the drive that holds it most
        // closely, name by name as the view shows them.
        std::error_code ec;
        // canonical resolves links and ".." here and for the drive roots below, which is what
        // makes comparing the two as plain text meaningful.
        const fs::path host = fs::canonical(dir, ec);
        if (ec || !fs::is_directory(host, ec)) {
            why = dir + " is not a directory";
            return std::nullopt;
        }
        // Drives may lie inside one another, so the longest matching root wins. With C at /srv/c
        // and D at /srv/c/games, the directory /srv/c/games/chess matches both, and D is chosen
        // with 12 characters against 6. For equal roots the earlier letter stays.
        std::size_t best_length = 0;
        for (char letter = 'A'; letter <= 'H'; ++letter) {
            const std::string& root_dir = config.drive(letter).host_directory;
            if (root_dir.empty()) continue;
            const fs::path root = fs::canonical(root_dir, ec);
            if (ec) continue;
            const std::string r = root.string();
            const std::string h = host.string();
            // The character after the root must be a slash, or /srv/c would seem to hold /srv/cd.
            // The root "/" is exempt because it ends in the slash itself.
            const bool inside = h == r || (h.compare(0, r.size(), r) == 0 && (r == "/" || h[r.size()] == '/'));
            if (!inside || (best_length && r.size() <= best_length)) continue;
            std::string path = std::string(1, letter) + ":";
            fs::path walked = root;
            // walked follows the host directories while path collects the DOS names, since
            // short_name is asked for each name together with the host directory it is in. When
            // host is the root itself, relative gives ".", which is skipped, and the path is
            // completed to the form "C:\" below.
            for (const fs::path& part : fs::relative(host, root)) {
                if (part == ".") continue;
                path += "\\" + files.short_name(walked.string(), part.string());
                walked /= part;
            }
            if (path.size() == 2) path += "\\";
            dos_path = path;
            best_length = r.size();
        }
        if (dos_path.empty()) {
            why = dir + " is outside every drive of quintrel.conf";
            return std::nullopt;
        }
    } else {
        const std::string upper = dos::to_upper(dir);
        // After the colon there must be nothing or a backslash: "C:" and "C:\GAMES" are accepted,
        // "C:GAMES" is refused.
        if (upper.size() < 2 || upper[1] != ':' || upper[0] < 'A' || upper[0] > 'Z' ||
            (upper.size() > 2 && upper[2] != '\\')) {
            why = "a DOS path such as C:\\GAMES, or a host directory inside a drive";
            return std::nullopt;
        }
        // Brings the spellings of one directory together: "c:" becomes "C:\" and "C:\GAMES\"
        // becomes "C:\GAMES". The loop stops at three characters, so the backslash of a drive's
        // root stays.
        dos_path = upper.size() == 2 ? upper + "\\" : upper;
        while (dos_path.size() > 3 && dos_path.back() == '\\') dos_path.pop_back();
    }
    // Puts CD between drive and path, so "C:\GAMES" is stored as "C:CD\GAMES"; directory_of undoes
    // this. The two added characters count against the field, leaving 43 for the DOS path.
    const std::string location = dos_path.substr(0, 2) + "CD" + dos_path.substr(2);
    if (location.size() > kLocationWidth) {
        why = "the location " + location + " is longer than " + std::to_string(kLocationWidth) + " characters";
        return std::nullopt;
    }
    return location;
}

// Expects a change that check_change has passed with adding set, because name, dir and command are
// dereferenced without a test.
Outcome add_entry(dos::FileView& files, const qt::Config& config, const EntryChange& change) {
    Outcome outcome;
    const std::optional<std::string> location = location_of(files, config, change, outcome);
    if (!location) return outcome;
    const long count = entry_count(files);
    long n = count + 1;
    if (change.number) {
        n = *change.number;
    } else {
        // The lowest blank number is used before the menu grows: with entries 1, 2 and 4 in use
        // the new one becomes 3, and with no gap it becomes 5.
        for (long i = 1; i <= count; ++i) {
            if (is_empty(read_entry(files, i))) {
                n = i;
                break;
            }
        }
        // Only the search needs this test; a number given by the user was already held to the
        // limit in check_change.
        if (n > qt::kMaxMenuEntries)
            return refused("the menu is full: all " + std::to_string(qt::kMaxMenuEntries) + " entries are taken");
    }
    qt::MenuEntry entry{*change.name, *location, *change.command, memory_flag(change.memory.value_or("child"))};
    outcome = write_entry(files, n, entry);
    if (outcome.status == 0) outcome.message = "entry " + std::to_string(n) + " added";
    return outcome;
}

Outcome edit_entry(dos::FileView& files, const qt::Config& config, long number, const EntryChange& change) {
    if (number < 1 || number > entry_count(files) || is_empty(read_entry(files, number)))
        return refused("entry " + std::to_string(number) + ": no such entry");
    // The whole entry is read and written back, so fields the change does not name keep what they
    // held.
    qt::MenuEntry entry = read_entry(files, number);
    if (change.dir) {
        Outcome outcome;
        const std::optional<std::string> location = location_of(files, config, change, outcome);
        // Nothing has been written yet at this point, so a refused directory leaves the entry as
        // it was, even if other fields were to change too.
        if (!location) return outcome;
        entry.location = *location;
    }
    if (change.name) entry.name = *change.name;
    if (change.command) entry.command = *change.command;
    if (change.memory) entry.memory = memory_flag(*change.memory);
    Outcome outcome = write_entry(files, number, entry);
    if (outcome.status == 0) outcome.message = "entry " + std::to_string(number) + " changed";
    return outcome;
}

Outcome remove_entry(dos::FileView& files, long number) {
    const long count = entry_count(files);
    if (number < 1 || number > count || is_empty(read_entry(files, number)))
        return refused("entry " + std::to_string(number) + ": no such entry");
    try {
        if (number < count) {
            // The later entries keep their numbers (the timer and the user
            // launch by number): this one is left blank.
            qt::files::write_menu_entry(files, number, padded({"", "", "", " "}));
        } else {
            // Removing the last entry also drops blank ones just before it. With entry 1 in use, 2
            // and 3 blank and 4 removed, keep goes from 3 down to 1 and the files are cut to one
            // record. It may reach 0, which empties them.
            long keep = number - 1;
            while (keep > 0 && is_empty(read_entry(files, keep))) --keep;
            for (int i = 0; i < 4; ++i) {
                // Each file is measured by itself, so one that is missing or already short enough
                // is not opened.
                if (records_in(files, kEntryFiles[i], kRecordLengths[i]) <= keep) continue;
                qt::RecordLayout layout{{static_cast<std::size_t>(kRecordLengths[i])}};
                qt::RecordFile(files, kEntryFiles[i], layout).truncate(keep);
            }
        }
    } catch (const qt::BasicError& e) {
        return failed("cannot remove entry " + std::to_string(number) + ": " + qt::basic_error_text(e.number()));
    }
    return {0, "entry " + std::to_string(number) + " removed"};
}

namespace {

// The words after add or edit: --name NAME or --name=NAME, and the others.
std::optional<EntryChange> parse_change(const std::vector<std::string>& args, std::size_t from, std::string& why) {
    EntryChange change;
    for (std::size_t i = from; i < args.size(); ++i) {
        std::string word = args[i], value;
        // Only the first equals sign splits the word, so --command=SET A=1 given as one argument
        // keeps "SET A=1" as its value.
        const std::size_t eq = word.find('=');
        bool inline_value = word.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inline_value) {
            value = word.substr(eq + 1);
            word = word.substr(0, eq);
        } else if (i + 1 < args.size()) {
            // The next word is only looked at here. take moves past it once the option is known to
            // be one that wants a value.
            value = args[i + 1];
        }
        // Stores the value in the given field and steps over a separate value word, so that the
        // loop does not read it as an option. An option given twice keeps its last value.
        auto take = [&](std::optional<std::string>& field) {
            if (!inline_value && i + 1 >= args.size()) {
                why = word + " needs a value";
                return false;
            }
            if (!inline_value) ++i;
            field = value;
            return true;
        };
        if (word == "--name") {
            if (!take(change.name)) return std::nullopt;
        } else if (word == "--dir") {
            if (!take(change.dir)) return std::nullopt;
        } else if (word == "--command") {
            if (!take(change.command)) return std::nullopt;
        } else if (word == "--memory") {
            if (!take(change.memory)) return std::nullopt;
        } else if (word == "--number") {
            std::optional<std::string> text;
            if (!take(text)) return std::nullopt;
            char* end = nullptr;
            const long n = std::strtol(text->c_str(), &end, 10);
            // end must have reached the terminating NUL, so "12x" is refused. Empty text needs its
            // own test, since there end is at the NUL without a digit read.
            if (text->empty() || *end != '\0') {
                why = "--number: an entry number from 1 to " + std::to_string(qt::kMaxMenuEntries);
                return std::nullopt;
            }
            change.number = n;
        } else {
            why = "unknown option: " + word;
            return std::nullopt;
        }
    }
    return change;
}

std::optional<long> parse_number(const std::string& text) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // The same whole-text test as for --number; the range is left to check_change.
    if (text.empty() || *end != '\0') return std::nullopt;
    return n;
}

}  // namespace

int run_entries_command(const std::string& subcommand, const std::vector<std::string>& args,
                        const std::string& data_root, Installer install, std::ostream& out, std::ostream& err) {
    // Messages for refusals and failures go to err and the status is passed through, so a call can
    // be returned directly.
    auto say = [&err](const Outcome& o) {
        if (!o.message.empty()) err << "quintrel: " << o.message << "\n";
        return o.status;
    };
    if (subcommand == "list") {
        bool json = false;
        for (const std::string& a : args) {
            if (a == "--json") json = true;
            else return say(refused("unknown option: " + a + " (quintrel list [--json])"));
        }
        std::error_code ec;
        // A data root that was never set up has no entries; list makes none.
        if (!fs::exists(data_root + "/quintrel.conf", ec)) {
            print_entries({}, json, out);
            return 0;
        }
        try {
            // Listing reads the settings from the file's text and skips the preparation, the lock
            // and the installer further down, so a running Quintrel does not keep it from working.
            View view(qt::parse_config(data_root, [&] {
                std::ifstream in(data_root + "/quintrel.conf", std::ios::binary);
                return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            }()));
            print_entries(list_entries(view.files), json, out);
        } catch (const std::exception& e) {
            return say(failed(std::string("cannot read the menu: ") + e.what()));
        }
        return 0;
    }

    // The change, checked before anything is opened.
    std::size_t from = 0;
    std::optional<long> number;
    if (subcommand != "add") {
        // Assigns and tests in one step: edit and remove take their number as the first word, and
        // options are read from the second word on.
        if (args.empty() || !(number = parse_number(args[0])))
            return say(refused(subcommand + " needs an entry number from 1 to " +
                               std::to_string(qt::kMaxMenuEntries)));
        from = 1;
    }
    EntryChange change;
    if (subcommand == "remove") {
        if (args.size() > 1) return say(refused("remove takes one entry number"));
    } else {
        std::string why;
        std::optional<EntryChange> parsed = parse_change(args, from, why);
        if (!parsed) return say(refused(why));
        change = *parsed;
        if (subcommand == "edit" && change.number) return say(refused("edit takes its number before the options"));
        if (subcommand == "edit" && !change.name && !change.dir && !change.command && !change.memory)
            return say(refused("edit needs --name, --dir, --command or --memory"));
    }
    // Puts the leading number where check_change looks for it. For remove it is the only part of
    // the change that is set.
    if (number) change.number = number;
    if (Outcome o = check_change(change, subcommand == "add"); o.status != 0) return say(o);

    // Declared outside the switch so that the lock object lives until the function returns,
    // through the installer and the change itself.
    qt::DataRootLock lock;
    if (std::string reason = qt::prepare_data_root(data_root); !reason.empty())
        return say(failed("cannot use the data root " + data_root + ": " + reason));
    switch (lock.take(data_root)) {
    case qt::DataRootLock::Result::Taken: break;
    case qt::DataRootLock::Result::Busy: return say(failed("Quintrel is running on this data root"));
    case qt::DataRootLock::Result::Failed:
        return say(failed("cannot use the data root " + data_root + ": " + lock.error()));
    }
    // Runs with the lock already taken and before the settings are loaded, so the View below sees
    // what it set up. An empty installer is skipped; one that returns false ends the command with
    // status 1 and no message from here.
    if (install && !install(data_root)) return 1;
    try {
        View view(qt::load_config(data_root));
        Outcome outcome;
        // The last branch stands for remove, so callers should pass only words that
        // is_entries_command accepts. The dereferenced number is set for edit and remove, as the
        // parsing above returns early without one.
        if (subcommand == "add") outcome = add_entry(view.files, view.config, change);
        else if (subcommand == "edit") outcome = edit_entry(view.files, view.config, *number, change);
        else outcome = remove_entry(view.files, *number);
        // A finished change is reported on out; anything else goes to err through say, which keeps
        // the two apart for scripts.
        if (outcome.status == 0) {
            out << outcome.message << "\n";
            return 0;
        }
        return say(outcome);
    } catch (const std::exception& e) {
        return say(failed(e.what()));
    }
}

}  // namespace launcher
