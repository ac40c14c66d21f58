// qtcmd: the command processor as a program. "qtcmd /C line" runs one line
// and ends; "qtcmd" alone gives the prompt until EXIT. When standard output
// is not a terminal, the console is plain UTF-8 text on standard output
// (messages on standard error) and keys come from standard input, so the
// command processor can be scripted.
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

#include "launcher/programs.h"
#include "platform/cmd/command_processor.h"
#include "platform/cmd/io.h"
#include "platform/devices/error.h"
#include "platform/codec/cp437.h"
#include "platform/terminal/session.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: qtcmd [/C command line]\n"
    "The Quintrel command processor. With /C it runs the command line and ends;\n"
    "without it, it shows the DOS prompt until EXIT.\n"
    "\n"
    "  /C LINE      run LINE (the rest of the arguments) and end with its errorlevel\n"
    "  --help       show this text and end\n"
    "  --version    show the version and end\n";

struct Arguments {
    bool one_line = false;
    std::string line;  // code page 437
    bool help = false;
    bool version = false;
    std::string unknown;  // an argument qtcmd does not take
};

// "/C" may stand alone or have the line joined to it ("/CVER"); the words
// after it make the line, joined by blanks.
Arguments parse_arguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            args.help = true;
            return args;
        }
        if (arg == "--version") {
            args.version = true;
            return args;
        }
        if (!args.one_line && arg.size() >= 2 && arg[0] == '/' && (arg[1] == 'C' || arg[1] == 'c')) {
            args.one_line = true;
            std::string rest(arg.substr(2));
            for (int j = i + 1; j < argc; ++j) {
                if (!rest.empty()) rest.push_back(' ');
                rest += argv[j];
            }
            args.line = qt::utf8_to_cp437(rest);
            return args;
        }
        args.unknown = std::string(arg);
        return args;
    }
    return args;
}

// Inside a session (the menu's jump to DOS, a child run) qtcmd draws on
// the session's screen. Started from a host shell on a terminal it is a
// line console on the terminal's normal screen, so what it prints stays
// there; with its output going elsewhere it prints plain text.
qt::SessionMode console_mode() {
    if (!qt::stdout_is_terminal()) return qt::SessionMode::Plain;
    if (qt::inside_session()) return qt::SessionMode::Terminal;
    if (!::isatty(STDIN_FILENO)) return qt::SessionMode::Plain;
    return qt::SessionMode::Line;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments args = parse_arguments(argc, argv);
    if (!args.unknown.empty()) {
        std::cerr << "qtcmd: unknown option: " << args.unknown << " (qtcmd --help lists the options)\n";
        return 2;
    }
    if (args.help) {
        std::cout << kUsage;
        return 0;
    }
    if (args.version) {
        std::cout << "qtcmd " << QUINTREL_VERSION << "\n";
        return 0;
    }
    // A reader that stops early ("qtcmd /C DIR | head") must not kill the
    // processor before it has deleted its pipe files; the writes just fail.
    // Programs it starts get the default action back.
    ::signal(SIGPIPE, SIG_IGN);
    const qt::SessionMode mode = console_mode();
    const bool plain = mode != qt::SessionMode::Terminal;
    std::unique_ptr<qt::SessionRun> run;
    try {
        run = qt::open_session(mode);
    } catch (const qt::BasicError& e) {
        std::cerr << "qtcmd: " << e.what() << "\n";
        return 1;
    }
    cmd::set_plain_console(run->machine(), plain, !::isatty(STDIN_FILENO));
    run->machine().command.console.input_is_terminal = ::isatty(STDIN_FILENO) == 1;
    run->machine().command.console.line = mode == qt::SessionMode::Line;
    // The programs of the system run as processes of their own.
    qt::register_system_program_names(run->machine());
    int errorlevel = 0;
    try {
        if (!args.one_line)
            errorlevel = cmd::interactive(run->machine());
        else if (args.line.find_first_not_of(" \t") != std::string::npos)
            errorlevel = cmd::run_line_status(run->machine(), args.line);  // a blank /C line does nothing
    } catch (const qt::TerminalClosed&) {
        // The input ended: the processor ends as at EXIT.
    } catch (const qt::ScriptEnded&) {
    }
    return run->finish(errorlevel);
}
