// Volume labels (one file per drive in the data root), free space from the
// host file system, and file fragmentation from the FIEMAP ioctl.
#include "platform/dos/disk_info.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/dos/dos_names.h"
#include "platform/dos/host_dir.h"
#include "platform/devices/system_file.h"
#include "platform/devices/error.h"

namespace dos {

namespace {

// Keeps the volume label of a drive as a small text file under the data root, reports the space of
// the host file system behind a drive, and counts the pieces a host file is stored in. The label
// functions share label_path, which upper-cases the drive letter so that "c" and "C" reach the
// same file. Methods with the try_ prefix hand back a Result, and their plain twins pass it
// through raised. A new label goes through volume_label_problem before anything is written.
// file_blocks collects extents from the kernel and leaves the counting to count_blocks.
std::string label_path(const qt::Config& config, char drive) {
    return config.data_root + "/labels/" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
}

constexpr std::string_view kLabelRefused = "*?/\\|.,;:+=<>[]\"\t";

}  // namespace

Result<std::string> FileView::try_volume_label(char drive) const {
    // With an empty data root the path would start at /labels in the host's root, so the drive
    // simply has no label.
    if (m_config.data_root.empty()) return std::string{};
    std::istringstream in(qt::system_file_text(label_path(m_config, drive)));
    std::string label;
    std::getline(in, label);
    return label.substr(0, 11);
}

std::string FileView::volume_label(char drive) const { return raised(try_volume_label(drive)); }

Result<void> FileView::try_set_volume_label(char drive, const std::string& label) {
    // Drive and label are both checked before the disk is touched, so a refused call leaves the
    // old label in place.
    if (const Result<std::string> root = try_drive_host_root(drive); !root) return root.error();
    if (!volume_label_problem(label).empty()) return Error{qt::err::kBadFileName, label};
    const std::string path = label_path(m_config, drive);
    std::error_code ec;
    if (label.empty()) {
        std::filesystem::remove(path, ec);
        return {};
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Length is not an error: "my backup disk" is stored as "MY BACKUP D", 11 characters. The
    // newline is taken off again by getline in try_volume_label.
    if (const int failure = qt::replace_system_file(path, to_upper(label).substr(0, 11) + "\n"))
        return Error{failure == ENOTSUP ? qt::err::kPathFileAccessError : qt::basic_error_from_errno(failure), path};
    return {};
}

void FileView::set_volume_label(char drive, const std::string& label) { raised(try_set_volume_label(drive, label)); }

std::optional<std::time_t> volume_label_time(const FileView& files, char drive) {
    if (files.volume_label(drive).empty()) return std::nullopt;
    struct stat st {};
    if (::stat(label_path(files.config(), drive).c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

std::string volume_label_problem(const std::string& label) {
    for (char c : label) {
        // The cast matters where char is signed: bytes above 127 would be negative there and be
        // refused as control characters.
        if (kLabelRefused.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32)
            return "Invalid characters in volume label";
    }
    return {};
}

Result<DiskSpace> FileView::try_disk_space(char drive) const {
    const Result<std::string> root = try_drive_host_root(drive);
    if (!root) return root.error();
    struct statvfs vfs {};
    if (::statvfs(root->c_str(), &vfs) != 0) return host::errno_error(errno, *root);
    DiskSpace space;
    // f_blocks and f_bavail count in units of f_frsize; f_bsize stands in when that is zero.
    const std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    space.total_bytes = static_cast<std::uint64_t>(vfs.f_blocks) * unit;
    space.free_bytes = static_cast<std::uint64_t>(vfs.f_bavail) * unit;
    space.cluster_bytes = static_cast<std::uint32_t>(vfs.f_bsize ? vfs.f_bsize : 4096);
    return space;
}

DiskSpace FileView::disk_space(char drive) const { return raised(try_disk_space(drive)); }

int count_blocks(const std::vector<Extent>& extents) {
    if (extents.empty()) return 1;
    int blocks = 1;
    for (std::size_t i = 1; i < extents.size(); ++i) {
        const Extent& prev = extents[i - 1];
        const Extent& cur = extents[i];
        // Neighbours must join both on the disk and in the file. Extents (logical 0, physical 100,
        // length 10), (10, 110, 5) and (15, 300, 5) make 2 blocks: 110 continues the first, 300
        // does not follow 115.
        const bool continues = prev.physical + prev.length == cur.physical && prev.logical + prev.length == cur.logical;
        if (!continues) ++blocks;
    }
    return blocks;
}

std::optional<int> file_blocks(const std::string& host_path) {
    const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::vector<Extent> extents;
    constexpr unsigned kBatch = 256;
    std::vector<char> buffer(sizeof(fiemap) + kBatch * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    std::uint64_t start = 0;
    bool ok = true;
    for (;;) {
        // The kernel writes its answer into the same buffer, so the last round's results are
        // cleared before the next request is filled in.
        std::fill(buffer.begin(), buffer.end(), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        // The sync flag has pending data written out first, so that the extents have their place
        // on the disk.
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = kBatch;
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0) {
            ok = false;
            break;
        }
        if (map->fm_mapped_extents == 0) break;
        bool last = false;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& e = map->fm_extents[i];
            extents.push_back({e.fe_logical, e.fe_physical, e.fe_length});
            if (e.fe_flags & FIEMAP_EXTENT_LAST) last = true;
        }
        const fiemap_extent& tail = map->fm_extents[map->fm_mapped_extents - 1];
        // The next batch starts where the last extent ended, which lets a file with more than 256
        // extents be read in several rounds.
        start = tail.fe_logical + tail.fe_length;
        if (last || extents.size() > 1'000'000) break;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return count_blocks(extents);
}

}  // namespace dos
