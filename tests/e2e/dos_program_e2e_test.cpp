// The real `quintrel` in a pseudo-terminal launching a DOS program through
// L2.BAT: DOSBox (headless, SDL's dummy drivers) runs it in the entry's
// directory on drive C:, the file it makes through DOS is there on the host,
// and the main screen comes back with the run in the user log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devices/config.h"
#include "support/e2e_run.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using qt::test::pad;

TEST(DosProgramEndToEnd, AMenuEntryRunsADosProgramInDosboxAndTheMenuComesBack) {
    if (::access("/usr/bin/dosbox", X_OK) != 0) GTEST_SKIP() << "DOSBox is not installed (Debian package dosbox)";
    test::ScratchRun run;
    fs::create_directories(run.root());
    std::ofstream(run.root() + "/quintrel.conf") << default_config_text(run.root()) << "[system]\nsound = off\n";
    const fs::path games = fs::path(run.root()) / "drives/C/GAMES";
    fs::create_directories(games);
    fs::create_directories(run.quintrel_dir());
    fs::create_directories(run.root() + "/drives/A");
    // Makes MADE.TXT ("HELLO") in the current directory, exit code 3.
    std::ofstream(games / "MK.COM", std::ios::binary) << std::string(
        "\xB4\x3C\x31\xC9\xBA\x25\x01\xCD\x21\x72\x15\x89\xC3\xB4\x40\xB9\x05\x00\xBA\x2E\x01\xCD\x21\xB4\x3E"
        "\xCD\x21\xB8\x03\x4C\xCD\x21\xB8\x01\x4C\xCD\x21MADE.TXT\x00HELLO",
        51);
    run.write_record("QTL.14", "NN 1");
    run.write_record("QTL.0", "C:");
    run.write_record("dosver.qtl", "3.30");
    run.write_record("QTL.2", pad("Dos digger", 25));
    run.write_record("QTL.5", pad("C:CD\\GAMES", 45));
    run.write_record("QTL.6", pad("MK.COM", 40));
    run.write_record("MEMRES.QTL", "0");

    std::vector<std::string> env = run.environment();
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("HOME=" + run.dir());
    auto pty = run.start({"quintrel", "--root", run.root()}, env);
    ASSERT_TRUE(pty->wait_for_text("Dos digger", 10s)) << pty->dump();
    pty->type("L");
    ASSERT_TRUE(pty->wait_for_text("Enter # to Launch")) << pty->dump();
    pty->type("1\r");
    for (int i = 0; i < 200 && !fs::exists(games / "MADE.TXT"); ++i) pty->pump(50ms);
    ASSERT_TRUE(fs::exists(games / "MADE.TXT")) << pty->dump();
    for (int i = 0; i < 100 && fs::exists(run.quintrel_dir() / "L2.BAT"); ++i) pty->pump(50ms);
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("Dos digger"));
    std::ifstream log(run.quintrel_dir() / "QTL.LOG", std::ios::binary);
    std::ostringstream text;
    text << log.rdbuf();
    ASSERT_EQ(text.str().size(), 48u);
    EXPECT_EQ(text.str().substr(0, 22), pad("Dos digger", 22));
    EXPECT_NE(text.str().substr(40, 8), pad("", 8));

    pty->send("\x1b");
    auto code = pty->wait_exit(10s);
    ASSERT_TRUE(code.has_value()) << pty->dump();
}

}  // namespace
}  // namespace qt
