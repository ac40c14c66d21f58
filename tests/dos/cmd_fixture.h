// A headless machine at C:\QUINTREL with a clear screen, for tests that run
// whole command lines through the command processor and read the screen,
// the files and the host programs that would have been started.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/programs.h"
#include "platform/cmd/command_processor.h"
#include "platform/machine/headless.h"

namespace cmdtest {

class CmdFixture : public ::testing::Test {
protected:
    qt::HeadlessMachine hm;

    CmdFixture() {
        qt::register_system_program_names(hm.machine());
        hm.machine().console.cls();
    }

    qt::Machine& machine() { return hm.machine(); }
    int run(const std::string& line) { return cmd::run_line(hm.machine(), line); }
    void type(const std::string& keys) { hm.host().type(keys); }

    // The rows of the screen without trailing blanks, up to the last
    // row that holds anything.
    std::vector<std::string> screen() const {
        std::vector<std::string> rows;
        for (int r = 1; r <= qt::kScreenRows; ++r) {
            std::string row = hm.row(r);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }
    // The rows that hold text.
    std::vector<std::string> text_rows() const {
        std::vector<std::string> rows;
        for (std::string& row : screen())
            if (!row.empty()) rows.push_back(row);
        return rows;
    }

    // Files in C:\QUINTREL (or any host path).
    void write(const std::string& name, const std::string& bytes) { hm.write_file(name, bytes); }
    std::string read(const std::string& name) const { return hm.read_file(name); }
    bool exists(const std::string& name) const { return hm.file_exists(name); }
    void make_executable(const std::string& name, const std::string& bytes = "#!/bin/sh\nexit 0\n") {
        write(name, bytes);
        ::chmod((hm.quintrel_dir() + "/" + name).c_str(), 0755);
    }
    // Every path under a host directory, relative ("SUB/" for a directory) and sorted.
    static std::vector<std::string> paths_under(const std::string& host_dir) {
        std::vector<std::string> paths;
        for (const auto& e : std::filesystem::recursive_directory_iterator(host_dir))
            paths.push_back(std::filesystem::relative(e.path(), host_dir).string() + (e.is_directory() ? "/" : ""));
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    std::vector<std::string> names_in(const std::string& host_dir) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(host_dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace cmdtest
