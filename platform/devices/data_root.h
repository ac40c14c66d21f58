// The data root as the launcher takes it over: made (mode 0700) or found
// usable before anything is written into it, and held by one run at a time.
#pragma once
#include <string>
#include <sys/types.h>

namespace qt {

// Creates the data root when it is missing (only its owner may enter it)
// and checks that this user can use it: a directory of this user that can
// be read and written. Returns the reason it cannot be used, or "" when
// it can; nothing is created when it cannot.
std::string prepare_data_root(const std::string& root);

// The lock of one run on a data root (quintrel.lock in it, holding the
// process id of the run). The kernel lets go of it when the process ends
// in any way, kill -9 included.
class DataRootLock {
public:
    DataRootLock() = default;
    ~DataRootLock();
    DataRootLock(const DataRootLock&) = delete;
    DataRootLock& operator=(const DataRootLock&) = delete;

    enum class Result { Taken, Busy, Failed };
    // Busy: another process holds it (its id in holder()); Failed: the lock
    // file cannot be made (reason in error()).
    Result take(const std::string& root);
    pid_t holder() const { return m_holder; }
    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    pid_t m_holder = 0;
    std::string m_error;
};

}  // namespace qt
