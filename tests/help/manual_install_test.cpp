// The launcher's install and renewal of the manual file qthelp, found in
// \QUINTREL as the viewer finds it (any case): a missing or empty manual is
// replaced, an untouched older one renewed, one the user changed kept with
// one notice, and a link of that name never written through.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "help_fixture.h"
#include "launcher/install.h"

namespace qthelp_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ManualInstallTest : public HelpTest {
protected:
    fs::path shipped() const { return fs::path(hm.root()) / "shipped" / "qthelp.manual"; }
    fs::path in_quintrel(const std::string& name) const { return fs::path(hm.quintrel_dir()) / name; }

    // A shipped manual of `records` records, `age` old.
    void ship(int records, std::chrono::hours age) {
        fs::create_directories(shipped().parent_path());
        std::ofstream(shipped(), std::ios::binary | std::ios::trunc) << manual_of(records);
        fs::last_write_time(shipped(), fs::file_time_type::clock::now() - age);
    }
    std::vector<std::string> install() { return launcher::install_manual(hm.machine().config, shipped()); }
    std::string read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The files of \QUINTREL that the DOS view takes for qthelp.
    int manual_files() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(hm.quintrel_dir())) {
            std::string name = entry.path().filename().string();
            if (name == "qthelp" || name == "QTHELP" || name == "Qthelp") ++count;
        }
        return count;
    }
};

TEST_F(ManualInstallTest, TheEmptyManualTheViewerMadeIsReplaced) {
    viewer_mode();
    run();  // no manual: the viewer creates an empty one
    ASSERT_TRUE(hm.screen_contains("End of file"));
    ASSERT_TRUE(fs::exists(in_quintrel("QTHELP")));
    ship(30, 1h);
    EXPECT_TRUE(install().empty());
    EXPECT_EQ(read(in_quintrel("QTHELP")), manual_of(30));
    EXPECT_EQ(manual_files(), 1);

    qt::SystemMachine again;
    again.write_file("qtl.21", "M");
    fs::copy_file(in_quintrel("QTHELP"), fs::path(again.quintrel_dir()) / "QTHELP");
    again.host().wait_passes(2).type("\x1b");
    again.run("QTHELP.EXE");
    EXPECT_EQ(again.row(2).substr(0, 76), manual_record(1));
}

TEST_F(ManualInstallTest, MissingOrEmptyUnderAnyCaseIsInstalled) {
    struct Case {
        const char* existing;  // host name of an empty manual, or none
        const char* expected;  // host name of the installed manual
    } cases[] = {{nullptr, "qthelp"}, {"qthelp", "qthelp"}, {"Qthelp", "Qthelp"}, {"QTHELP", "QTHELP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing ? c.existing : "missing");
        for (const char* name : {"qthelp", "Qthelp", "QTHELP"}) fs::remove(in_quintrel(name));
        if (c.existing) std::ofstream(in_quintrel(c.existing));
        ship(12, 1h);
        install();
        EXPECT_EQ(read(in_quintrel(c.expected)), manual_of(12));
        EXPECT_EQ(manual_files(), 1);
    }
}

TEST_F(ManualInstallTest, AnUntouchedOlderManualIsRenewedAndAnEqualOneLeftAlone) {
    ship(10, 48h);
    install();
    auto first_time = fs::last_write_time(in_quintrel("qthelp"));
    install();  // the same release again: nothing to do
    EXPECT_EQ(fs::last_write_time(in_quintrel("qthelp")), first_time);
    ship(20, 1h);
    EXPECT_TRUE(install().empty());
    EXPECT_EQ(read(in_quintrel("qthelp")), manual_of(20));
}

TEST_F(ManualInstallTest, AManualTheUserChangedIsKeptAndSaidSoOnce) {
    ship(10, 48h);
    install();
    fs::rename(in_quintrel("qthelp"), in_quintrel("QTHELP"));  // the user's own spelling
    std::ofstream(in_quintrel("QTHELP"), std::ios::binary | std::ios::trunc) << manual_record(99);
    fs::last_write_time(in_quintrel("QTHELP"), fs::file_time_type::clock::now() - 24h);
    ship(20, 1h);  // a newer release
    std::vector<std::string> said = install();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("C:\\QUINTREL\\QTHELP"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("kept"), std::string::npos) << said[0];
    EXPECT_TRUE(install().empty()) << "said once";
    EXPECT_EQ(read(in_quintrel("QTHELP")), manual_record(99));
    // Once the user removes it, the shipped one comes back.
    fs::remove(in_quintrel("QTHELP"));
    install();
    EXPECT_EQ(read(in_quintrel("qthelp")), manual_of(20));
}

TEST_F(ManualInstallTest, ALinkOfThatNameIsNotWrittenThrough) {
    fs::path outside = fs::path(hm.root()) / "outside.txt";
    std::ofstream(outside) << "";
    fs::create_symlink(outside, in_quintrel("QTHELP"));
    ship(10, 1h);
    install();
    EXPECT_TRUE(fs::is_symlink(in_quintrel("QTHELP")));
    EXPECT_EQ(read(outside), "");
}

}  // namespace
}  // namespace qthelp_test
