// Libraries of the host loaded when first needed.
#include "platform/devices/host_library.h"

#include <dlfcn.h>

namespace qt {

// Loads a library and looks up its functions, keeping the first failure as text instead of
// throwing.
HostLibrary::HostLibrary(const char* soname) : m_soname(soname) {
    m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = ::dlerror();
        m_problem = why ? why : m_soname + " cannot be loaded";
    }
}

void* HostLibrary::symbol(const char* name) {
    if (!m_handle) return nullptr;
    ::dlerror();
    void* found = ::dlsym(m_handle, name);
    // Only the first problem is kept, so later missing functions do not overwrite it.
    if (!found && m_problem.empty()) m_problem = m_soname + " lacks " + name;
    return found;
}

}  // namespace qt
