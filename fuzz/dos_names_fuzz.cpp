// DOS name normalisation and the alias assignment of a host directory: the
// names given are valid DOS names, unique in the directory, and stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // One host name per line (a host name holds no "/" and no NUL).
    std::vector<std::string> host_names;
    std::set<std::string> seen;
    for (const std::string& name : dos::split_nonempty(text, '\n')) {
        if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) continue;
        if (name == "." || name == "..") continue;
        if (seen.insert(name).second) host_names.push_back(name);
    }
    for (const std::string& name : host_names) {
        std::string normal = dos::normalize_dos_name(name);
        if (!normal.empty() && dos::normalize_dos_name(normal) != normal) std::abort();
        dos::normalize_dos_name(name, dos::Wildcards::Allow);
    }
    std::vector<std::string> names = dos::assign_dos_names(host_names);
    if (names.size() != host_names.size()) std::abort();
    std::set<std::string> unique;
    for (const std::string& name : names) {
        if (name.empty() || name.size() > 12) std::abort();
        for (char c : name)
            if (c != '.' && c != '~' && !dos::is_dos_name_char(c)) std::abort();
        if (!unique.insert(dos::to_upper(name)).second) std::abort();
    }
    // The same directory listed again gives the same names.
    if (dos::assign_dos_names(host_names) != names) std::abort();
    return 0;
}
