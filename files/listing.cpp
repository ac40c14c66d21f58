// The listings and their lines. Every list of qtfiles is read in DIR's
// layout by character position (name 1-8, extension 10-12, <DIR> at 14-18,
// the size ending at 21, date 24-31, time 34-39; a size too wide for its
// field moves the date and time right by what it takes more), with each
// file's size beside its line as a number. The listings of directories are taken from the
// file view and kept in memory under their temporary names; only where the
// view cannot list (DIR would print its message) does DIR run into a
// temporary file. Those live in the install directory, never among the
// user's files, so a file of the user's named TEE or TM3 is never written
// over or deleted.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "files/qtfiles_flow.h"
#include "platform/cmd/command_support.h"
#include "platform/dos/dos_names.h"
#include "platform/devices/system_file.h"

namespace qtfiles {

std::string temp_file(const FilesState& s, std::string_view name) {
    return s.install_dir + "\\" + std::string(name);
}

void run_dos(qt::Machine& m, std::string_view line) {
    m.console.locate(23, 6, 0);
    m.run_command(line);
}

void run_into_temp(qt::Machine& m, std::string_view line) {
    m.command.redirect_error = 0;
    run_dos(m, line);
    // A listing that ran out of room is a full disk, not a missing file.
    if (m.command.redirect_error == qt::err::kDiskFull) qt::raise_error(qt::err::kDiskFull, std::string(line));
}

namespace {

// The listing DIR would write for "DIR spec" (spec empty or an extension
// filter such as ".EXE"), taken from the file view. Nothing when DIR would
// not list (a message of its own instead): the caller runs DIR then.
std::optional<ListingLines> view_listing(qt::Machine& m, std::string_view spec) {
    std::string pattern = "*.*";
    if (!spec.empty()) {
        if (spec.size() < 2 || spec[0] != '.') return std::nullopt;
        for (char ch : spec.substr(1))
            if (!std::isalnum(static_cast<unsigned char>(ch))) return std::nullopt;
        pattern = "*" + std::string(spec);
    }
    dos::FileView& files = m.files;
    const dos::Result<dos::FileSpec> parsed = files.try_parse_file_spec(pattern);
    if (!parsed) return std::nullopt;
    const dos::FileSpec& filespec = *parsed;
    const dos::Result<std::string> label = files.try_volume_label(filespec.directory.drive);
    if (!label) return std::nullopt;
    if (!filespec.directory.host_path.empty() && ::access(filespec.directory.host_path.c_str(), R_OK | X_OK) != 0)
        return std::nullopt;
    const std::string directory = dos::FileView::dos_text(filespec.directory);
    // Each entry is made as its line is: the entries are never all held
    // beside the lines.
    dos::Result<dos::EntryStream> listed = files.try_list_stream(directory, filespec.pattern);
    if (!listed) return std::nullopt;
    const dos::Result<dos::DiskSpace> space = files.try_disk_space(filespec.directory.drive);
    if (!space) return std::nullopt;
    constexpr int kNotListed = dos::attr::kHidden | dos::attr::kSystem | dos::attr::kVolume;

    ListingLines out;
    const std::size_t most = listed->size() + 5;
    out.lines.reserve(most);
    out.sizes.reserve(most);
    const auto add = [&out](std::string line, std::uint64_t size = 0) {
        out.lines.push_back(std::move(line));
        out.sizes.push_back(size);
    };
    add("");
    add(cmd::volume_line(filespec.directory.drive, *label));
    add(" Directory of  " + directory);
    add("");
    std::uint64_t shown = 0;
    for (dos::DirEntry e; listed->next(e);) {
        if (e.attributes & kNotListed) continue;
        const bool is_directory = (e.attributes & dos::attr::kDirectory) != 0;
        add(cmd::dir_entry_line(e), is_directory ? 0 : e.size);
        ++shown;
    }
    if (shown == 0) return std::nullopt;  // "File not found"
    add(cmd::right_aligned(shown, 9) + " File(s) " + cmd::right_aligned(space->free_bytes, 9) + " bytes free");
    return out;
}

// A listing file written by DIR, read back whole.
ListingLines read_listing_file(const FilesState& s, qt::Machine& m, std::string_view temp_name) {
    std::string host;
    try {
        host = m.files.existing_file(temp_file(s, temp_name));
    } catch (const qt::BasicError& e) {
        // A listing that was never written (the command processor could
        // not create it) is no missing file of the user's: the generic path.
        qt::raise_error(qt::err::kPathFileAccessError, std::string(temp_name) + ": " + e.what());
    }
    std::string bytes;
    if (qt::read_system_file(host, bytes) != 0) qt::raise_error(qt::err::kPathFileAccessError, std::string(temp_name));
    std::istringstream in(bytes);
    ListingLines listing;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        listing.sizes.push_back(line_kind(line) == LineKind::File ? entry_size(line) : 0);
        listing.lines.push_back(line);
    }
    return listing;
}

}  // namespace

Listing read_listing(qt::Machine& m, const FilesState& s, std::string_view temp_name) {
    Listing listing;
    if (const auto kept = s.kept_listings.find(temp_name); kept != s.kept_listings.end()) listing.data = kept->second;
    else listing.data = std::make_shared<const ListingLines>(read_listing_file(s, m, temp_name));
    listing.open = true;
    return listing;
}

Listing dir_into(qt::Machine& m, FilesState& s, std::string_view spec, std::string_view temp_name) {
    s.kept_listings.erase(std::string(temp_name));
    m.console.locate(23, 6, 0);
    if (std::optional<ListingLines> lines = view_listing(m, spec)) {
        s.kept_listings[std::string(temp_name)] = std::make_shared<const ListingLines>(std::move(*lines));
        return read_listing(m, s, temp_name);
    }
    run_into_temp(m, "DIR " + std::string(spec) + " > " + temp_file(s, temp_name));
    return read_listing(m, s, temp_name);
}

void delete_temp(qt::Machine& m, FilesState& s, std::string_view temp_name) {
    if (const auto kept = s.kept_listings.find(temp_name); kept != s.kept_listings.end()) {
        s.kept_listings.erase(kept);
        return;
    }
    try {
        if (m.files.exists(temp_file(s, temp_name))) m.files.remove_file(temp_file(s, temp_name));
    } catch (const qt::BasicError&) {
        // A listing that cannot be removed is left for the next run to
        // overwrite; it lies in the install directory only.
    }
}

std::string columns(std::string_view line, int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        out.push_back(at < line.size() ? line[at] : ' ');
    }
    return out;
}

std::string trim_right(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(0, end));
}

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    return trim_right(text.substr(begin));
}

LineKind line_kind(std::string_view line) {
    if (line.empty() || line[0] == '.') return LineKind::Skip;
    if (line[0] == ' ') {
        if (line.substr(0, 3) == " Vo") return LineKind::Volume;
        if (line.substr(0, 3) == " Di") return LineKind::Directory;
        const std::string trimmed = trim_right(line);
        if (trimmed.size() >= 4 && trimmed.substr(trimmed.size() - 4) == "free") return LineKind::Summary;
        return LineKind::Header;
    }
    if (columns(line, 15, 17) == "DIR") return LineKind::SubDirectory;
    return LineKind::File;
}

bool is_temp_line(std::string_view line) {
    return line.substr(0, 3) == "TEE" || line.substr(0, 3) == "TM3" || line.substr(0, 4) == "TEM1";
}

namespace {

// The digits of the size field: from column 13 past its blanks, to the
// first character that is no digit (column 21, or later for a figure too
// wide for the field).
std::string_view size_digits(std::string_view line) {
    std::size_t begin = 12;
    while (begin < line.size() && begin < 21 && line[begin] == ' ') ++begin;
    std::size_t end = begin;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    return begin < line.size() ? line.substr(begin, end - begin) : std::string_view{};
}

}  // namespace

std::uint64_t entry_size(std::string_view line) {
    std::uint64_t value = 0;
    for (char ch : size_digits(line)) value = value * 10 + static_cast<std::uint64_t>(ch - '0');
    return value;
}

int entry_overflow(std::string_view line) {
    const std::string_view digits = size_digits(line);
    if (digits.empty()) return 0;
    const std::size_t end = static_cast<std::size_t>(digits.data() - line.data()) + digits.size();
    return end > 21 ? static_cast<int>(end - 21) : 0;
}

std::string entry_file_name(std::string_view line) {
    const std::string name = trim(columns(line, 1, 8));
    const std::string extension = trim(columns(line, 10, 12));
    return extension.empty() ? name : name + "." + extension;
}

std::string volume_label_of(std::string_view line) {
    const std::string_view tail = line.size() > 12 ? line.substr(line.size() - 12) : line;
    return trim(tail);
}

std::string path_of(std::string_view line, int last_column) { return trim(columns(line, 16, last_column)); }

std::uint64_t free_bytes_of(std::string_view summary) {
    std::string text = trim(summary);
    constexpr std::string_view kBytesFree = "bytes free";
    if (text.size() < kBytesFree.size() || text.substr(text.size() - kBytesFree.size()) != kBytesFree) return 0;
    text = trim(text.substr(0, text.size() - kBytesFree.size()));
    const std::size_t blank = text.find_last_of(' ');
    const std::string digits = blank == std::string::npos ? text : text.substr(blank + 1);
    std::uint64_t value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    return value;
}

namespace {

std::string with_commas(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string right_aligned(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string fit_number(double value, int width, bool commas) {
    if (value < 0) value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(value + 0.5));
    std::string text = commas ? with_commas(buffer) : std::string(buffer);
    if (static_cast<int>(text.size()) <= width) return right_aligned(text, width);
    // The unit that leaves fewer than 1024 of it, so the figure reads as
    // people write sizes.
    static constexpr std::string_view kUnits = "KMGT";
    double scaled = value / 1024;
    std::size_t unit = 0;
    while (scaled >= 1024 && unit + 1 < kUnits.size()) {
        scaled /= 1024;
        ++unit;
    }
    std::snprintf(buffer, sizeof buffer, "%.1f%c", scaled, kUnits[unit]);
    if (static_cast<int>(std::string(buffer).size()) <= width) return right_aligned(buffer, width);
    return std::string(static_cast<std::size_t>(width), '*');
}

std::string number_text(long value) { return (value >= 0 ? " " : "") + std::to_string(value); }

std::string& table_at(std::vector<std::string>& table, long index) {
    const std::size_t at = static_cast<std::size_t>(index < 0 ? 0 : index);
    if (table.size() <= at) table.resize(at + 1);
    return table[at];
}

}  // namespace qtfiles
