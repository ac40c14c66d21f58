// The hidden attribute beyond the host's dot-files: ATTRIB +H marks a file
// hidden, -H on a dot-file shows it. The marks are kept per drive in the
// data root, beside the aliases, keyed by host path; a mark whose file is
// gone is dropped when the marks are next written.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/dos/file_view.h"

namespace dos {

class HiddenMarks {
public:
    explicit HiddenMarks(const std::string& data_root);
    // The hidden bit of a listed entry after the marks.
    void apply(DirEntry& entry) const;
    // Marks a host file hidden or shown; false when the marks could not be saved.
    bool set(const std::string& host_path, bool hidden, bool dot_file);

private:
    std::string m_path;
    std::map<std::string, bool> m_marks;  // host path -> hidden
};

}  // namespace dos
