// One data root for a whole fuzz run, with drive C: mapped and C:\QUINTREL
// current in a file view of its own; removed when the run ends.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/devices/config.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_view.h"

namespace fuzzing {

struct Installation {
    std::string root;
    qt::Config config;
    dos::DosStateStore dos_state;
    std::unique_ptr<dos::FileView> files;

    explicit Installation(const char* name) {
        std::string pattern = std::string("/tmp/qt-fuzz-") + name + "-XXXXXX";
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root + "/C/QUINTREL");
        config = qt::parse_config(root, "[drives]\nC = " + root + "/C\n[system]\nhome = C\n");
        files = std::make_unique<dos::FileView>(config, dos_state.record());
        files->set_current_drive('C');
        files->change_directory("\\QUINTREL");
    }
    ~Installation() {
        files.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    // The host path of a file in C:\QUINTREL.
    std::string path(const std::string& name) const { return root + "/C/QUINTREL/" + name; }
};

}  // namespace fuzzing
