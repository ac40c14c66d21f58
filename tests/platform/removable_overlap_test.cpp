// A removable drive, the kind FORMAT empties and BACKUP writes over, must
// not be or hold another drive, the data directory or the installation;
// the settings check names the line of such a drive. Real directories on
// the host: links and a bind mount of a drive count as that drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/devices/config.h"
#include "platform/devices/settings_check.h"
#include "support/scratch_mount.h"

namespace {

namespace fs = std::filesystem;

class RemovableOverlap : public ::testing::Test {
protected:
    RemovableOverlap() {
        char pattern[] = "/tmp/qt-overlap-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        for (const char* d : {"/drives/A", "/drives/C/QUINTREL", "/home/user", "/opt/quintrel/bin"})
            fs::create_directories(m_dir + d);
        fs::create_directory_symlink(m_dir + "/drives/C", m_dir + "/link-to-c");
    }
    ~RemovableOverlap() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::vector<std::string> errors(const std::string& drives) const {
        const std::string text = "[drives]\n" + drives + "\n[system]\nhome = C\n";
        const qt::Config config = qt::parse_config(m_dir, text);
        return qt::removable_drive_errors(config, text, {m_dir + "/opt/quintrel/bin"});
    }
    std::string m_dir;
};

TEST_F(RemovableOverlap, TheSettingsCheckNamesTheLineOfAnOverlappingRemovableDrive) {
    const std::string d = m_dir;
    const std::string a = "A = " + d + "/drives/A, removable\n";
    const std::string c = "C = " + d + "/drives/C\n";
    const struct {
        std::string drives;
        std::string error;  // empty: the settings are fine
    } cases[] = {
        {"A = " + d + "/drives, removable\n" + c,
         "quintrel.conf line 2: A = " + d + "/drives, removable: a removable drive holds drive C: (" + d +
             "/drives/C), which FORMAT and BACKUP would write over"},
        {"A = " + d + "/link-to-c, removable\n" + c,
         "quintrel.conf line 2: A = " + d + "/link-to-c, removable: a removable drive is the directory of drive C: (" +
             d + "/drives/C), which FORMAT and BACKUP would write over"},
        {c + "B = " + d + "/drives/C/QUINTREL, removable\n", ""},  // inside C: is allowed
        {c + "B = " + d + ", removable\n",
         "quintrel.conf line 3: B = " + d + ", removable: a removable drive holds drive C: (" + d +
             "/drives/C), which FORMAT and BACKUP would write over"},
        {c + "E = " + d + "/opt, removable\n",
         "quintrel.conf line 3: E = " + d + "/opt, removable: a removable drive holds the installation (" + d +
             "/opt/quintrel/bin), which FORMAT and BACKUP would write over"},
        {c + "A = " + d + "/drives/A, removable\nB = " + d + "/drives/A, removable\n",
         "quintrel.conf line 3: A = " + d + "/drives/A, removable: a removable drive is the directory of drive B: (" +
             d + "/drives/A), which FORMAT and BACKUP would write over"},
        // The default layout: A: in the data root, D: the home directory
        // around it all; ordinary drives overlap freely.
        {a + c + "D = " + d + "\nE = " + d + "/drives\n", ""},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.drives);
        const std::vector<std::string> found = errors(t.drives);
        if (t.error.empty()) {
            EXPECT_TRUE(found.empty()) << found.front();
        } else {
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(found.front(), t.error);
        }
    }
}

TEST_F(RemovableOverlap, TheDataDirectoryInsideARemovableDriveIsNamed) {
    const std::string text = "[drives]\nA = " + m_dir + "/.., removable\nC = /nonexistent-drive-c\n";
    qt::Config config = qt::parse_config(m_dir, text);
    config.drives[2] = {};  // only the data directory is left to hold
    const qt::DriveOverlap overlap = qt::removable_overlap(config, 'A', {});
    EXPECT_EQ(overlap.kind, qt::DriveOverlap::Kind::DataRoot);
    EXPECT_EQ(qt::overlap_text(overlap), "holds the data directory (" + m_dir + ")");
    config.drives[0].host_directory = m_dir;
    EXPECT_EQ(qt::overlap_text(qt::removable_overlap(config, 'A', {})), "is the data directory (" + m_dir + ")");
    config.drives[0].removable = false;
    EXPECT_FALSE(qt::removable_overlap(config, 'A', {})) << "only removable drives are held to it";
}

// A directory bind-mounted somewhere else is the same directory.
TEST_F(RemovableOverlap, ABindMountOfADriveIsThatDrive) {
    testsupport::ScratchMount mount(testsupport::ScratchMount::Kind::Bind, m_dir + "/mnt", m_dir + "/drives/C");
    if (!mount.mounted()) GTEST_SKIP() << mount.why();
    const std::vector<std::string> found =
        errors("A = " + m_dir + "/mnt, removable\nC = " + m_dir + "/drives/C\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("is the directory of drive C:"), std::string::npos) << found[0];
}

}  // namespace
