// The full tmpfs of the tests.
#include "support/full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qt::test {

namespace {

constexpr const char* kFiller = ".filler";

// Writes to fd until the file system refuses; false when it never did.
bool write_until_full(int fd) {
    std::vector<char> block(4096, 'F');
    for (std::size_t size = block.size(); size > 0;) {
        const ssize_t put = ::write(fd, block.data(), size);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && errno != ENOSPC) return false;
        if (put <= 0) size /= 2;  // the last blocks a byte at a time
    }
    return true;
}

}  // namespace

FullDisk::FullDisk(std::string dir, std::size_t size) : m_dir(std::move(dir)) {
    const std::string options = "size=" + std::to_string(size) + ",nr_inodes=1024,mode=0700";
    if (::mount("tmpfs", m_dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_why_not = "cannot mount a small tmpfs for a full disk (" + std::string(std::strerror(errno)) +
                    "); CI runs as root and runs this test";
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk() {
    if (m_mounted) ::umount2(m_dir.c_str(), MNT_DETACH);
}

void FullDisk::fill() {
    if (!m_mounted) return;
    const std::string filler = m_dir + "/" + kFiller;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    write_until_full(fd);
    ::close(fd);
}

void FullDisk::make_room() {
    if (!m_mounted) return;
    ::unlink((m_dir + "/" + kFiller).c_str());
}

}  // namespace qt::test
