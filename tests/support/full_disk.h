// A really full disk for tests: a small tmpfs mounted over a directory,
// filled to its last byte once the test has put its fixtures there, and
// taken away again at the end. Mounting needs root (CI runs as root); where
// it is not permitted, why_not() says so for GTEST_SKIP.
#pragma once
#include <cstddef>
#include <string>

namespace qt::test {

class FullDisk {
public:
    // Mounts a tmpfs of size bytes over dir (which must exist); what dir
    // held is hidden until the end.
    explicit FullDisk(std::string dir, std::size_t size = 256 * 1024);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why_not() const { return m_why_not; }
    // Takes every free byte with a filler file (hidden, a dot-file), so that
    // the next write of any size fails with ENOSPC.
    void fill();
    // Frees the filler again.
    void make_room();

private:
    std::string m_dir;
    bool m_mounted = false;
    std::string m_why_not;
};

}  // namespace qt::test
