// A library of the host that a device needs only once it is used: the CUPS
// client for a printout to a queue, the sound server's client for a tone.
// It is loaded then, by its soname, and stays loaded; a run that never
// prints or sounds a tone never maps it, nor pays for it at its start.
#pragma once
#include <string>

namespace qt {

class HostLibrary {
public:
    explicit HostLibrary(const char* soname);
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    // Why it could not be loaded, or which function it lacks ("" when
    // neither happened).
    const std::string& problem() const { return m_problem; }
    // Looks up a function by name into `function`; a missing one leaves it
    // null and names itself in problem().
    template <typename F>
    void find(F*& function, const char* name) {
        function = reinterpret_cast<F*>(symbol(name));
    }

private:
    void* symbol(const char* name);
    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_problem;
};

}  // namespace qt
