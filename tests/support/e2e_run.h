// The scratch run an end-to-end test starts the real binaries in: a
// temporary directory holding the data root (root/) and the runtime
// directory (runtime/), removed with all it holds when the test ends, and
// the environment of a user's UTF-8 terminal around the program, with no
// session of another run to join.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_screen.h"

namespace qt::test {

// A host file's bytes ("" when it cannot be read).
inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A record field: the text cut or padded with blanks to its width.
inline std::string pad(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

class ScratchRun {
public:
    ScratchRun() {
        char pattern[] = "/tmp/qt-e2e-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_dir = made ? made : "";
        std::filesystem::create_directories(m_dir + "/runtime");
    }
    ~ScratchRun() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    const std::string& dir() const { return m_dir; }
    std::string root() const { return m_dir + "/root"; }
    std::filesystem::path quintrel_dir() const { return std::filesystem::path(root()) / "drives/C/QUINTREL"; }

    // The terminal's environment; QUINTREL_ROOT as given (empty: unset, so
    // --root or the default decides).
    std::vector<std::string> environment(const std::string& quintrel_root = "") const {
        return {"XDG_RUNTIME_DIR=" + m_dir + "/runtime", "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=",
                "QUINTREL_SESSION=", "QUINTREL_SESSION_OWNER=", "QUINTREL_ROOT=" + quintrel_root};
    }

    // A program of the build (argv[0] without a slash) or at a path, in the
    // given environment.
    std::unique_ptr<PtyScreen> start(std::vector<std::string> argv, const std::vector<std::string>& env) const {
        if (argv.front().find('/') == std::string::npos) argv.front() = bin_dir() + "/" + argv.front();
        return std::make_unique<PtyScreen>(argv, env);
    }
    // The same on the scratch data root, named by QUINTREL_ROOT.
    std::unique_ptr<PtyScreen> start_on_root(std::vector<std::string> argv) const {
        return start(std::move(argv), environment(root()));
    }

    // A file of \QUINTREL on drive C:, written or read as bytes.
    void write_record(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(quintrel_dir());
        std::ofstream(quintrel_dir() / name, std::ios::binary) << bytes;
    }
    std::string read_record(const std::string& name) const { return slurp(quintrel_dir() / name); }

    // An installation whose return start goes straight to the main screen,
    // with one entry of the given name.
    void installed_with_entry(const std::string& entry_name) const {
        write_record("QTL.14", "NN 1");
        write_record("QTL.0", "C:");
        write_record("QTL.2", pad(entry_name, 25));
    }

    static std::string bin_dir() { return QUINTREL_BIN_DIR; }

private:
    std::string m_dir;
};

// Gets a fresh start past the title to the main screen of qtmenu.
inline void pass_title(PtyScreen& pty) {
    using namespace std::chrono_literals;
    EXPECT_TRUE(pty.wait_for_text("W E L C O M E", 10s)) << pty.dump();
    pty.type(" ");
    EXPECT_TRUE(pty.wait_for_text("Add or Launch Program", 10s)) << pty.dump();
}

}  // namespace qt::test
