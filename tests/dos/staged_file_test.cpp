// A copy staged beside its target: linked into place by its descriptor
// where the kernel allows that, and by its /proc name where it refuses
// (an older kernel, or credentials changed since the file was opened);
// either way a name taken meanwhile is never replaced, and the file is
// made in the directory the command listed even when the host has put a
// link out of the drives at that directory's path since.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dos_fixture.h"
#include "platform/dos/copy_data.h"
#include "platform/dos/listing_cache.h"

namespace {

namespace fs = std::filesystem;
using dostest::DosFixture;

class StagedFileTest : public DosFixture {
protected:
    // Writes bytes into a new staged file and commits it with a source's
    // status of the given mode; returns the commit's errno.
    static int stage(dos::StagedFile& staged, const std::string& bytes, mode_t mode) {
        if (staged.error()) return staged.error();
        if (::write(staged.fd(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return errno;
        struct stat source {};
        source.st_mode = S_IFREG | mode;
        source.st_mtim.tv_sec = 700000000;
        source.st_atim.tv_sec = 700000000;
        return staged.commit_with(&source);
    }
};

// The process's credentials made new, without CAP_DAC_READ_SEARCH: the
// kernel no longer links a file opened before by its descriptor alone.
bool drop_read_search() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    data[CAP_DAC_READ_SEARCH / 32].effective &= ~(1u << (CAP_DAC_READ_SEARCH % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST_F(StagedFileTest, ARefusedLinkByDescriptorFallsBackToTheProcName) {
    const std::string dir = host('D', "X");
    make_dir(dir);
    make_file(dir + "/TAKEN.DAT", "the host's own");
    // In a child, so that the refusal the process remembers stays there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        dos::StagedFile probe(dir + "/PROBE.DAT", dos::StagedFile::Target::New);
        dos::StagedFile first(dir + "/ONE.DAT", dos::StagedFile::Target::New, -1, 0640, std::nullopt);
        dos::StagedFile taken(dir + "/TAKEN.DAT", dos::StagedFile::Target::New);
        if (!drop_read_search()) ::_exit(10);
        // The kernel refuses the descriptor now (else there is nothing to test).
        if (::linkat(probe.fd(), "", AT_FDCWD, (dir + "/PROBE2.DAT").c_str(), AT_EMPTY_PATH) == 0 || errno != ENOENT)
            ::_exit(11);
        if (stage(first, "one", 0640) != 0) failed |= 1;
        if (stage(taken, "new", 0644) != EEXIST) failed |= 2;
        // Made after the refusal: straight by the /proc name.
        dos::StagedFile second(dir + "/TWO.DAT", dos::StagedFile::Target::New);
        if (stage(second, "two", 0600) != 0) failed |= 4;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 11)
        GTEST_SKIP() << "this kernel links a file by its descriptor whatever the credentials";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(host_names(dir), (std::vector<std::string>{"ONE.DAT", "TAKEN.DAT", "TWO.DAT"}));
    EXPECT_EQ(read(dir + "/ONE.DAT"), "one");
    EXPECT_EQ(read(dir + "/TWO.DAT"), "two");
    EXPECT_EQ(read(dir + "/TAKEN.DAT"), "the host's own");
    struct stat st {};
    ::stat((dir + "/ONE.DAT").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtime, 700000000);
}

TEST_F(StagedFileTest, AFileIsMadeInTheDirectoryListedNotThroughALinkPutAtItsPath) {
    // The command has listed D:\X (it holds the directory); the host then
    // moves it away and puts a link out of the drives at its path.
    const std::string outside = hm.root() + "/outside";
    make_dir(outside);
    make_dir(host('D', "X"));
    make_file(host('C', "S/A.DAT"), "inside a");
    const dos::ListingScope command(files());
    ASSERT_TRUE(files().try_list("D:\\X").ok());
    const dos::Result<std::vector<dos::DirEntry>> sources = files().try_list("C:\\S", "A.DAT");
    ASSERT_TRUE(sources && sources->size() == 1);
    fs::rename(host('D', "X"), host('D', "X.OLD"));
    fs::create_directory_symlink(outside, host('D', "X"));
    fs::rename(host('C', "S"), host('C', "S.OLD"));
    make_file(outside + "/A.DAT", "outside a");
    fs::create_directory_symlink(outside, host('C', "S"));

    // The source listed is read from the directory listed.
    struct stat status {};
    const dos::Result<dos::OpenFile> source = files().try_open_read('C', sources->front(), &status);
    ASSERT_TRUE(source.ok());
    char bytes[16] = {};
    EXPECT_EQ(::read(source->fd(), bytes, sizeof bytes), 8);
    EXPECT_STREQ(bytes, "inside a");

    for (const char* name : {"NEW.DAT", "A.DAT"}) {
        SCOPED_TRACE(name);
        const std::string target = host('D', std::string("X/") + name);
        const dos::FileView::NewFilePlace place = files().new_file_place(target);
        ASSERT_GE(place.directory, 0);
        dos::StagedFile staged(target, dos::StagedFile::Target::New, place.directory, 0644, place.mask);
        EXPECT_EQ(stage(staged, "copied", 0644), 0);
    }
    EXPECT_EQ(host_names(host('D', "X.OLD")), (std::vector<std::string>{"A.DAT", "NEW.DAT"}));
    EXPECT_EQ(host_names(outside), std::vector<std::string>{"A.DAT"});
    EXPECT_EQ(read(outside + "/A.DAT"), "outside a");
}

TEST_F(StagedFileTest, APlaceKeepsItsDirectoryOpenWhileLaterListingsTakeTheHandles) {
    // The place of D:\X is taken, then the command reads more directories
    // than keep a handle: the file still goes into X, not into whichever
    // directory has since been given the descriptor's number.
    make_dir(host('D', "X"));
    for (int i = 0; i < 80; ++i) make_dir(host('C', "MANY/D" + std::to_string(i)));
    const dos::ListingScope command(files());
    ASSERT_TRUE(files().try_list("D:\\X").ok());
    const std::string target = host('D', "X/NEW.DAT");
    const dos::FileView::NewFilePlace place = files().new_file_place(target);
    ASSERT_GE(place.directory, 0);
    for (int i = 0; i < 80; ++i) ASSERT_TRUE(files().try_list("C:\\MANY\\D" + std::to_string(i)).ok());
    dos::StagedFile staged(target, dos::StagedFile::Target::New, place.directory, 0644, place.mask);
    EXPECT_EQ(stage(staged, "copied", 0644), 0);
    EXPECT_EQ(read(target), "copied");
    for (int i = 0; i < 80; ++i) EXPECT_TRUE(host_names(host('C', "MANY/D" + std::to_string(i))).empty()) << i;
}

}  // namespace
