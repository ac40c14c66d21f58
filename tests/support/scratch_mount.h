// A real mount made by a test inside its scratch drives and undone when it
// goes out of scope: a small tmpfs, or a bind mount of a scratch
// directory. Where mounting is not permitted (no CAP_SYS_ADMIN), mounted()
// is false and why() says so, for GTEST_SKIP().
#pragma once
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace testsupport {

class ScratchMount {
public:
    enum class Kind { Tmpfs, Bind };

    // Makes the mount point (and a missing bind source) first.
    ScratchMount(Kind kind, const std::string& where, const std::string& source = {}) : m_where(where) {
        std::error_code ec;
        std::filesystem::create_directories(where, ec);
        if (kind == Kind::Bind) std::filesystem::create_directories(source, ec);
        const int rc = kind == Kind::Tmpfs ? ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m,mode=0755")
                                           : ::mount(source.c_str(), where.c_str(), nullptr, MS_BIND, nullptr);
        if (rc == 0) {
            m_mounted = true;
        } else {
            m_why = std::string("cannot mount ") + (kind == Kind::Tmpfs ? "a tmpfs" : "a bind mount") + " at " +
                    where + ": " + std::strerror(errno) + " (mounting needs root)";
        }
    }
    ~ScratchMount() {
        // A detached unmount as the last resort: the scratch tree is removed
        // after the test, and that must never reach into the mount.
        if (m_mounted && ::umount(m_where.c_str()) != 0) ::umount2(m_where.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }

private:
    std::string m_where;
    bool m_mounted = false;
    std::string m_why;
};

}  // namespace testsupport
