// A headless machine with host files made to order, and a way to run one
// file or disk command with a hand-made invocation, capturing what it
// writes to standard output and standard error.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cmd/builtins.h"
#include "platform/cmd/command.h"
#include "platform/cmd/command_processor.h"
#include "platform/cmd/io.h"
#include "platform/dos/file_view.h"
#include "platform/machine/headless.h"

namespace dostest {

struct CommandResult {
    int rc = 0;
    int errorlevel = 0;  // what the command left for IF ERRORLEVEL
    std::string out;
    std::string err;
    // The lines of standard output without their CR LF.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::string line;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
                result.push_back(line);
                line.clear();
                ++i;
            } else {
                line.push_back(out[i]);
            }
        }
        if (!line.empty()) result.push_back(line);
        return result;
    }
};

// Standard output that says it is the console (for DIR /P, TYPE's tabs).
class ConsoleStringOutput : public cmd::StringOutput {
public:
    bool is_console() const override { return true; }
};

// A local date and time as host time.
inline std::time_t local_time(int year, int month, int day, int hour, int minute) {
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class DosFixture : public ::testing::Test {
protected:
    qt::HeadlessMachine hm;

    dos::FileView& files() { return hm.machine().files; }
    // Host path below a drive's directory: host('C', "QUINTREL/QTL.2").
    std::string host(char drive, const std::string& rel = {}) const {
        return rel.empty() ? hm.drive_dir(drive) : hm.drive_dir(drive) + "/" + rel;
    }
    void make_file(const std::string& host_path, const std::string& bytes = {}, std::time_t mtime = 0) {
        std::filesystem::create_directories(std::filesystem::path(host_path).parent_path());
        std::ofstream(host_path, std::ios::binary) << bytes;
        if (mtime != 0) set_mtime(host_path, mtime);
    }
    static void set_mtime(const std::string& host_path, std::time_t mtime) {
        timeval times[2] = {{mtime, 0}, {mtime, 0}};
        ::utimes(host_path.c_str(), times);
    }
    void make_dir(const std::string& host_path) { std::filesystem::create_directories(host_path); }
    static std::string read(const std::string& host_path) {
        std::ifstream in(host_path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static bool exists(const std::string& host_path) {
        struct stat st {};
        return ::lstat(host_path.c_str(), &st) == 0;
    }
    // Names in a host directory, sorted.
    static std::vector<std::string> host_names(const std::string& host_dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(host_dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs a whole command line as the programs hand it over.
    int run_line(const std::string& line) { return cmd::run_line(hm.machine(), line); }

    // Runs a command. Arguments and switches as the parser gives them;
    // keys are typed at the console for its questions.
    CommandResult run(cmd::CommandFn fn, const std::string& name, std::vector<std::string> args,
                      std::vector<std::string> switches = {}, const std::string& keys = {}, bool console = false) {
        if (!keys.empty()) hm.host().type(keys);
        cmd::Invocation inv;
        inv.name = name;
        inv.args = std::move(args);
        inv.switches = std::move(switches);
        for (const std::string& a : inv.args) inv.tail += (inv.tail.empty() ? "" : " ") + a;
        for (const std::string& s : inv.switches) inv.tail += "/" + s;
        ConsoleStringOutput console_out;
        cmd::StringOutput file_out, err;
        cmd::StringOutput& out = console ? console_out : file_out;
        // Standard input is the console, as when nothing is redirected.
        cmd::ConsoleInput in(hm.machine());
        int errorlevel = 0;
        cmd::Context ctx{hm.machine(), out, err, in, errorlevel};
        CommandResult result;
        try {
            result.rc = cmd::run_builtin(fn, ctx, inv) == cmd::Status::Done ? 0 : 1;
            result.errorlevel = errorlevel;
        } catch (const qt::ScriptEnded&) {
            result.rc = -1;
        }
        result.out = out.text_;
        result.err = err.text_;
        return result;
    }
};

}  // namespace dostest
