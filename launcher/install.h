// What the launcher sets up before the menu runs: where the programs and the
// shipped manual are (an installed tree or a build tree, found from the
// launcher's own location), the program links in \QUINTREL and the manual
// file qthelp, renewed through the DOS view as the viewer sees it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices/config.h"

namespace launcher {

// The directories of a Quintrel tree.
struct Tree {
    std::filesystem::path programs;  // qtmenu, qtfiles, ... and qtcmd's siblings
    std::filesystem::path manual;    // the shipped manual file (may be missing)
};

// The tree of a launcher in launcher_dir: an installed one (bin/ beside
// libexec/quintrel/ and share/quintrel/, wherever the prefix was moved)
// when its programs are there, else a build tree (everything in bin/).
Tree find_tree(const std::filesystem::path& launcher_dir);
// The directory of the running binary.
std::filesystem::path own_directory();

// Every program of the program table (launcher/programs.cpp) as a link in
// \QUINTREL under its DOS name to its binary in programs_dir, when that is
// built. A link that points elsewhere is renewed; a real file of that name
// is left alone.
void install_program_links(const std::filesystem::path& quintrel_dir,
                           const std::filesystem::path& programs_dir);

// Installs or renews the manual file qthelp in \QUINTREL on the home drive
// from the shipped copy. The file is found as the viewer finds it (any
// case). Missing or empty: installed. Differing: renewed when the shipped
// copy is newer and the installed one is as the last install left it; a
// copy the user changed since is kept. A link is never written through.
// Returns the lines to tell the user (each said once), and problems.
std::vector<std::string> install_manual(const qt::Config& config, const std::filesystem::path& shipped);

}  // namespace launcher
