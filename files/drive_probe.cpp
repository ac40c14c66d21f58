// The probes that test whether a drive or a copy destination can be
// written: a file is created and deleted at once. It is always a file of a
// name that nothing in that directory has, created exclusively, so a
// user's file named like the probe is never opened, let alone deleted.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "files/drive_probe.h"
#include "platform/devices/error.h"

namespace qtfiles {

namespace {

std::string joined(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '\\' || directory.back() == ':') return directory + name;
    return directory + "\\" + name;
}

}  // namespace

void probe_writable(dos::FileView& files, const std::string& directory, const std::string& stem) {
    constexpr int kCandidates = 1000;
    for (int n = 0; n < kCandidates; ++n) {
        const std::string name = n == 0 ? stem : stem + "." + std::to_string(n);
        const std::string path = joined(directory, name);
        const dos::ResolvedPath where = files.resolve(path);
        if (where.exists) continue;
        const std::string host = files.writable_file(path);
        const int fd = ::open(host.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            qt::raise_error(qt::basic_error_from_errno(errno), path);
        }
        ::close(fd);
        ::unlink(host.c_str());
        return;
    }
    qt::raise_error(qt::err::kPathFileAccessError, joined(directory, stem));
}

}  // namespace qtfiles

namespace qtfiles {

namespace {

std::string real_path(const std::string& host_path) {
    char* resolved = ::realpath(host_path.c_str(), nullptr);
    if (!resolved) return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

bool below(const std::string& path, const std::string& root) {
    if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
    return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

}  // namespace

bool within_drives(const dos::FileView& files, const std::string& dos_path) {
    std::string host;
    try {
        const dos::ResolvedPath where = files.resolve(dos_path);
        host = where.host_path;
        if (!where.exists) host = host.substr(0, host.rfind('/'));
    } catch (const qt::BasicError&) {
        return false;
    }
    const std::string real = real_path(host);
    if (real.empty()) return false;
    for (const qt::DriveMapping& drive : files.config().drives) {
        if (drive.host_directory.empty()) continue;
        if (below(real, real_path(drive.host_directory))) return true;
    }
    return false;
}

}  // namespace qtfiles
