// A printout to the file printer (PRN.TXT) on a really full disk, a small
// tmpfs: the job that fails half way is taken back, so that the file is as
// it was before it, and the retry once there is room adds one whole copy.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "books_fixture.h"

namespace books_test {
namespace {

std::string day_record(const std::string& date, int hour, const std::string& text) {
    std::string record = pad(date, 10);
    for (int h = 8; h <= 18; ++h) record += pad(h == hour ? text : "", 60);
    return record;
}

std::string read_host(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class FullDiskPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qt-printer-full-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        if (::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
            const int error = errno;
            ::rmdir(m_dir.c_str());
            m_dir.clear();
            GTEST_SKIP() << "mounting a small tmpfs is not permitted here (" << std::strerror(error)
                         << "): the full-disk printout needs a really full file system";
        }
    }
    void TearDown() override {
        if (m_dir.empty()) return;
        ::umount2(m_dir.c_str(), MNT_DETACH);
        ::rmdir(m_dir.c_str());
    }

    // Fills the file system: nothing but the room left in the last page of
    // PRN.TXT can still be written.
    void fill() {
        std::FILE* f = std::fopen((m_dir + "/filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string chunk(4096, 'x');
        while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(m_dir.c_str(), &vfs), 0);
        ASSERT_EQ(vfs.f_bavail, 0u) << "the tmpfs is not full";
    }

    // Zephrin prints today's day to PRN.TXT on the tmpfs; returns the notice.
    std::string print_day() {
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.host().set_time(2026, 3, 14, 10, 20, 30);
        m.write_file("ZEPHRIN.QTL", day_record("03-14-2026", 9, "Dentist"));
        m.machine().replace_printer(qt::make_file_printer(prn()));
        m.host().wait_passes(2).key("p");
        m.run("ZEPHRIN.EXE");
        return qt::rtrim(m.row_text(23, 3, 76));
    }

    std::string prn() const { return m_dir + "/PRN.TXT"; }
    std::string m_dir;
};

TEST_F(FullDiskPrinterTest, AFailedPrintoutLeavesTheFileAsItWasAndTheRetryAddsOneCopy) {
    // An earlier printout that ends 100 bytes before a page boundary: the
    // day's printout (about 140 bytes) fails half way through.
    std::string earlier;
    while (earlier.size() < 4096 - 100) earlier += "Earlier printout, kept as it is\r\n";
    earlier.resize(4096 - 100 - 2);
    earlier += "\r\n";
    std::ofstream(prn(), std::ios::binary) << earlier;
    fill();

    EXPECT_EQ(print_day(), "Check the printer: it reports a fault.");
    EXPECT_EQ(read_host(prn()), earlier) << "half a printout was left behind";

    ASSERT_EQ(::unlink((m_dir + "/filler").c_str()), 0);
    EXPECT_EQ(print_day(), "Printed.");
    const std::string printed = read_host(prn());
    ASSERT_EQ(printed.substr(0, earlier.size()), earlier);
    const std::string job = printed.substr(earlier.size());
    EXPECT_EQ(job.rfind("Appointments for Sat Mar 14 2026\r\n", 0), 0u) << job;
    EXPECT_NE(job.find(" 9:00a   Dentist\r\n"), std::string::npos);
    EXPECT_EQ(job.find("Appointments for", 1), std::string::npos) << "more than one copy: " << job;
}

}  // namespace
}  // namespace books_test
