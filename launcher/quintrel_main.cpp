// quintrel: the launcher a user runs. It makes sure the installation exists
// (data root, drives, C:\QUINTREL with the program links and the manual),
// then plays the wrapper of the menu: qtmenu, and L2.BAT whenever qtmenu
// leaves one behind, until qtmenu ends without it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "launcher/install.h"
#include "launcher/menu_entries.h"
#include "platform/cmd/command_processor.h"
#include "platform/devices/config.h"
#include "platform/devices/data_root.h"
#include "platform/devices/settings_check.h"
#include "platform/devices/system_file.h"
#include "platform/terminal/session.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_host.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLaunchBatch = "L2.BAT";

constexpr std::string_view kUsage =
    "Usage: quintrel [--root DIR]\n"
    "       quintrel [--root DIR] list [--json]\n"
    "       quintrel [--root DIR] add --name NAME --dir LOCATION --command COMMAND\n"
    "                                 [--number N] [--memory all|child]\n"
    "       quintrel [--root DIR] edit N [--name NAME] [--dir LOCATION]\n"
    "                                    [--command COMMAND] [--memory all|child]\n"
    "       quintrel [--root DIR] remove N\n"
    "Starts the Quintrel menu shell in this terminal, or lists and changes the\n"
    "menu's entries (1 to 220) from the shell: list prints one line per entry\n"
    "(number, name, location, command, memory, tab-separated; --json an array);\n"
    "LOCATION is a DOS path (C:\\GAMES) or a host directory inside a drive;\n"
    "--memory all runs the program with all memory (through L2.BAT), child (the\n"
    "default) while the menu waits. A value the menu's screens would not take is\n"
    "refused with exit status 2; changes are refused while Quintrel runs on the\n"
    "data root.\n"
    "\n"
    "  --root DIR   keep the installation (drives, settings) in DIR instead of\n"
    "               $QUINTREL_ROOT, $XDG_DATA_HOME/quintrel or\n"
    "               ~/.local/share/quintrel\n"
    "  --help       show this text and end\n"
    "  --version    show the version and end\n";

struct Options {
    std::string root;
    bool help = false;
    bool version = false;
    std::string error;
};

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--root") {
            if (i + 1 >= argc) {
                options.error = "--root needs a directory";
                return options;
            }
            options.root = argv[++i];
        } else if (arg.starts_with("--root=")) {
            options.root = std::string(arg.substr(7));
            if (options.root.empty()) {
                options.error = "--root needs a directory";
                return options;
            }
        } else {
            options.error = "unknown option: " + std::string(arg);
            return options;
        }
    }
    return options;
}

// The host directory of \QUINTREL on the home drive.
fs::path quintrel_directory(const qt::Config& config) {
    return fs::path(config.drive(config.home_drive).host_directory) / "QUINTREL";
}

void go_home(qt::Machine& machine) {
    machine.files.set_current_drive(machine.config.home_drive);
    machine.files.change_directory("\\QUINTREL");
}

// One run of qtmenu as a child of the session, in \QUINTREL on the home
// drive: its exit code, or nothing when QTMENU.EXE cannot be found or started.
std::optional<int> run_qtmenu(qt::Machine& machine, std::string& problem) {
    go_home(machine);
    auto found = cmd::find_program(machine, "QTMENU.EXE");
    if (!found) {
        problem = "QTMENU.EXE is missing in " + machine.files.current_path();
        return std::nullopt;
    }
    qt::HostCommand command;
    command.argv = {found->host_path};
    command.working_directory = machine.files.current_host_directory();
    int code = machine.run_session_child(command);
    if (code < 0) {
        problem = "cannot start " + found->host_path;
        return std::nullopt;
    }
    if (int signal = qt::last_child_signal()) {
        problem = "the menu crashed with signal " + std::to_string(signal);
        return std::nullopt;
    }
    return code;
}

// The launch batch is run only when this run's qtmenu wrote it: a file
// older than the start of that qtmenu came from somewhere else.
bool written_since(qt::Machine& machine, fs::file_time_type since) {
    std::error_code ec;
    fs::path batch = fs::path(machine.files.current_host_directory()) / kLaunchBatch;
    auto written = fs::last_write_time(batch, ec);
    return !ec && written >= since;
}

// The wrapper's work: qtmenu, and after every qtmenu that left L2.BAT the
// batch through the command processor, its removal and qtmenu again. Ends
// with qtmenu's exit code once it ends without L2.BAT.
int wrap_menu(qt::Machine& machine, std::string& problem) {
    // An L2.BAT found before qtmenu ran belongs to a run that was cut off
    // (the launcher killed after qtmenu wrote it); running it after the
    // user's next exit would start a program nobody asked for.
    go_home(machine);
    if (machine.files.exists(kLaunchBatch)) machine.files.remove_file(kLaunchBatch);
    while (true) {
        // File times are coarser than the clock on some file systems.
        auto started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
        std::optional<int> code = run_qtmenu(machine, problem);
        if (!code) break;
        go_home(machine);
        if (machine.files.exists(kLaunchBatch) && !written_since(machine, started))
            machine.files.remove_file(kLaunchBatch);
        if (!machine.files.exists(kLaunchBatch)) {
            // The code is qtmenu's, or that of a program it started in its
            // place (Rostavo, Zephrin, qtfiles).
            if (*code != 0) problem = "the menu ended with exit code " + std::to_string(*code);
            return *code;
        }
        cmd::run_line(machine, kLaunchBatch);
        go_home(machine);
        if (machine.files.exists(kLaunchBatch)) machine.files.remove_file(kLaunchBatch);
    }
    return 1;
}

// The directories of this installation that no removable drive may hold:
// the launcher's own, the programs' and the shipped manual's.
std::vector<std::string> installation_directories() {
    const fs::path own = launcher::own_directory();
    const launcher::Tree tree = launcher::find_tree(own);
    std::vector<std::string> out{own.string(), tree.programs.string()};
    if (!tree.manual.empty()) out.push_back(tree.manual.parent_path().string());
    return out;
}

// Says on standard error which settings were held to their range, and
// which drive settings the installation cannot start with (false then).
bool settings_usable(qt::Config& config) {
    const std::string text = qt::system_file_text(config.conf_path());
    for (const std::string& notice : qt::clamp_settings(config, text)) std::cerr << "quintrel: " << notice << "\n";
    std::vector<std::string> errors = qt::drive_setting_errors(config, text);
    // Only drives whose directories are there can be checked for overlaps.
    if (errors.empty()) errors = qt::removable_drive_errors(config, text, installation_directories());
    for (const std::string& error : errors) std::cerr << "quintrel: " << error << "\n";
    return errors.empty();
}

// The data root ready for this run: made or found usable, and not in use
// by another run. Prints the reason and returns false when it is not.
bool take_data_root(const std::string& root, qt::DataRootLock& lock) {
    if (std::string reason = qt::prepare_data_root(root); !reason.empty()) {
        std::cerr << "quintrel: cannot use the data root " << root << ": " << reason << "\n";
        return false;
    }
    switch (lock.take(root)) {
    case qt::DataRootLock::Result::Taken: return true;
    case qt::DataRootLock::Result::Busy:
        std::cerr << "quintrel: Quintrel is already running on this data root (" << root;
        if (lock.holder() > 0) std::cerr << ", process " << lock.holder();
        std::cerr << ")\n";
        return false;
    case qt::DataRootLock::Result::Failed: break;
    }
    std::cerr << "quintrel: cannot use the data root " << root << ": " << lock.error() << "\n";
    return false;
}

// Creates what the first run needs and renews what the installed binaries
// ship. Returns false (with the reason printed) when the data root cannot
// be made.
bool install(const std::string& data_root) {
    qt::Config config;
    try {
        config = qt::load_config(data_root);
    } catch (const std::exception& e) {
        std::cerr << "quintrel: cannot set up " << data_root << ": " << e.what() << "\n";
        return false;
    }
    if (!settings_usable(config)) return false;
    fs::path quintrel_dir = quintrel_directory(config);
    std::error_code ec;
    fs::create_directories(quintrel_dir, ec);
    if (!fs::is_directory(quintrel_dir, ec)) {
        std::cerr << "quintrel: cannot create " << quintrel_dir.string() << "\n";
        return false;
    }
    launcher::Tree tree = launcher::find_tree(launcher::own_directory());
    launcher::install_program_links(quintrel_dir, tree.programs);
    for (const std::string& line : launcher::install_manual(config, tree.manual))
        std::cerr << "quintrel: " << line << "\n";
    return true;
}

// quintrel list, add, edit and remove, with --root anywhere among the words.
std::optional<int> entries_command(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    std::string root;
    for (std::size_t i = 0; i < words.size();) {
        if (words[i] == "--root" && i + 1 < words.size()) {
            root = words[i + 1];
            words.erase(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i) + 2);
        } else if (words[i].rfind("--root=", 0) == 0 && words[i].size() > 7) {
            root = words[i].substr(7);
            words.erase(words.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (words.empty() || !launcher::is_entries_command(words[0])) return std::nullopt;
    if (!root.empty()) {
        std::error_code ec;
        fs::path absolute = fs::absolute(root, ec);
        setenv("QUINTREL_ROOT", (ec ? fs::path(root) : absolute).c_str(), 1);
    }
    const std::vector<std::string> args(words.begin() + 1, words.end());
    return launcher::run_entries_command(words[0], args, qt::default_data_root(), &install, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    if (std::optional<int> code = entries_command(argc, argv)) return *code;
    Options options = parse_options(argc, argv);
    if (!options.error.empty()) {
        std::cerr << "quintrel: " << options.error << " (quintrel --help lists the options)\n";
        return 2;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.version) {
        // The launcher's own version, and the version the menu's title shows.
        std::cout << "quintrel " << QUINTREL_VERSION << " (menu Ver 3.2b)\n";
        return 0;
    }
    if (!options.root.empty()) {
        std::error_code ec;
        fs::path root = fs::absolute(options.root, ec);
        setenv("QUINTREL_ROOT", (ec ? fs::path(options.root) : root).c_str(), 1);
    }
    if (!qt::terminal::locale_is_utf8()) {
        std::cerr << "quintrel: Quintrel needs a UTF-8 locale (set LANG, for example LANG=C.UTF-8)\n";
        return 1;
    }
    const std::string root = qt::default_data_root();
    // Every program of the session finds the same data root, whatever its
    // own current directory: the root as an absolute path.
    setenv("QUINTREL_ROOT", root.c_str(), 1);
    qt::DataRootLock lock;
    if (!take_data_root(root, lock)) return 1;
    if (!install(root)) return 1;

    std::unique_ptr<qt::SessionRun> session;
    try {
        session = qt::open_session(qt::SessionMode::Terminal);
    } catch (const std::exception& e) {
        std::cerr << "quintrel: " << e.what() << "\n";
        return 1;
    }
    std::string problem;
    int code = 1;
    try {
        code = wrap_menu(session->machine(), problem);
    } catch (const qt::TerminalClosed&) {
        // The terminal went away while a batch waited for a key: nothing
        // more can be shown, so end quietly.
        code = 0;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    session->close();
    if (!problem.empty()) std::cerr << "quintrel: " << problem << "\n";
    return code;
}
