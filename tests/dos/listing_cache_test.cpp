// The listings a command works from: read once per directory, kept up to
// date by the command's own changes, gone when the command ends; and a name
// the host takes meanwhile is never written over.
#include "dos_fixture.h"
#include "platform/cmd/commands/commands.h"
#include "platform/dos/listing_cache.h"

namespace {

using dostest::CommandResult;
using dostest::DosFixture;

class ListingCacheTest : public DosFixture {
protected:
    void SetUp() override {
        make_file(host('C', "S/A.DAT"), "a");
        make_file(host('C', "S/B.DAT"), "b");
        make_file(host('C', "S/Long report.txt"), "long");
        make_dir(host('D', "X"));
    }

    // Runs a command within the listings already kept, as one step of a
    // longer command would (run_builtin would start afresh).
    CommandResult within(cmd::CommandFn fn, const std::string& name, std::vector<std::string> args,
                         const std::string& keys = {}) {
        if (!keys.empty()) hm.host().type(keys);
        cmd::Invocation inv;
        inv.name = name;
        inv.args = std::move(args);
        for (const std::string& a : inv.args) inv.tail += (inv.tail.empty() ? "" : " ") + a;
        cmd::StringOutput out, err;
        cmd::ConsoleInput in(hm.machine());
        int errorlevel = 0;
        cmd::Context ctx{hm.machine(), out, err, in, errorlevel};
        CommandResult result;
        result.rc = fn(ctx, inv) == cmd::Status::Done ? 0 : 1;
        result.out = out.text_;
        result.err = err.text_;
        return result;
    }

    // The DOS names a listing of the directory gives, "." and ".." left out.
    std::vector<std::string> names_in(const std::string& dos_dir) {
        std::vector<std::string> names;
        for (const dos::DirEntry& e : files().list(dos_dir))
            if (e.name != "." && e.name != "..") names.push_back(e.name);
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(ListingCacheTest, ACommandSeesItsOwnChanges) {
    const dos::ListingScope command(files());
    EXPECT_EQ(names_in("D:\\X"), Names{});  // read now, and kept

    EXPECT_EQ(within(cmd::cmd_copy, "COPY", {"C:\\S\\*.*", "D:\\X"}).rc, 0);
    EXPECT_EQ(names_in("D:\\X"), (Names{"A.DAT", "B.DAT", "LONGRE~1.TXT"}));
    EXPECT_EQ(read(files().existing_file("D:\\X\\LONGRE~1.TXT")), "long");

    EXPECT_EQ(within(cmd::cmd_rename, "REN", {"D:\\X\\A.DAT", "C.DAT"}).rc, 0);
    EXPECT_FALSE(files().exists("D:\\X\\A.DAT"));
    EXPECT_EQ(read(files().existing_file("D:\\X\\C.DAT")), "a");
    // A long name renamed to a short one loses its alias.
    EXPECT_EQ(within(cmd::cmd_rename, "REN", {"C:\\S\\LONGRE~1.TXT", "SHORT.TXT"}).rc, 0);
    EXPECT_EQ(names_in("C:\\S"), (Names{"A.DAT", "B.DAT", "SHORT.TXT"}));

    EXPECT_EQ(within(cmd::cmd_erase, "DEL", {"D:\\X\\*.*"}, "y\r").rc, 0);
    EXPECT_EQ(names_in("D:\\X"), Names{});
    EXPECT_FALSE(files().exists("D:\\X\\B.DAT"));
    // The name is free again.
    files().open_or_create("D:\\X\\B.DAT");
    EXPECT_EQ(names_in("D:\\X"), Names{"B.DAT"});

    files().make_directory("D:\\X\\SUB");
    EXPECT_EQ(files().resolve_directory("D:\\X\\SUB").host_path, host('D', "X/SUB"));
    files().remove_directory("D:\\X\\SUB");
    EXPECT_EQ(names_in("D:\\X"), Names{"B.DAT"});
    EXPECT_EQ(host_names(host('D', "X")), Names{"B.DAT"});
}

TEST_F(ListingCacheTest, FilesMadeByTheCallerAreToldToTheView) {
    const dos::ListingScope command(files());
    EXPECT_EQ(names_in("D:\\X"), Names{});
    // As a redirection does: the view gives the path, the caller makes it.
    const std::string out = files().writable_file("D:\\X\\OUT.TXT");
    make_file(out, "text");
    files().note_created(out);
    EXPECT_EQ(names_in("D:\\X"), Names{"OUT.TXT"});
    // A name that is not a plain 8.3 name cannot be guessed: read again.
    make_file(host('D', "X/mixed Case.txt"));
    files().note_created(host('D', "X/mixed Case.txt"));
    EXPECT_EQ(names_in("D:\\X"), (Names{"MIXEDC~1.TXT", "OUT.TXT"}));
}

TEST_F(ListingCacheTest, TheNextCommandReadsTheHostAfresh) {
    EXPECT_NE(run(cmd::cmd_dir, "DIR", {"C:\\S"}).out.find("5 File(s) "), std::string::npos);
    make_file(host('C', "S/NEW.DAT"));
    const std::string dir = run(cmd::cmd_dir, "DIR", {"C:\\S"}).out;
    EXPECT_NE(dir.find("\nNEW      DAT "), std::string::npos) << dir;
    EXPECT_NE(dir.find("6 File(s) "), std::string::npos) << dir;
    EXPECT_EQ(run(cmd::cmd_copy, "COPY", {"C:\\S\\*.DAT", "D:\\X"}).out,
              "C:\\S\\A.DAT\r\nC:\\S\\B.DAT\r\nC:\\S\\NEW.DAT\r\n        3 File(s) copied\r\n");

    // Within a command the host's later changes are not read; after it
    // they are, and so after a nested command or a program run from it.
    {
        const dos::ListingScope command(files());
        EXPECT_EQ(names_in("D:\\X"), (Names{"A.DAT", "B.DAT", "NEW.DAT"}));
        std::filesystem::remove(host('D', "X/A.DAT"));
        {
            const dos::ListingScope nested(files());
            EXPECT_EQ(names_in("D:\\X"), (Names{"B.DAT", "NEW.DAT"}));
            make_file(host('D', "X/C.DAT"));
        }
        EXPECT_EQ(names_in("D:\\X"), (Names{"B.DAT", "C.DAT", "NEW.DAT"}));
        make_file(host('D', "X/D.DAT"));
        { const dos::ListingPause program(files()); }
        EXPECT_EQ(names_in("D:\\X"), (Names{"B.DAT", "C.DAT", "D.DAT", "NEW.DAT"}));
    }
    // Without a command (the programs call the view directly) nothing is kept.
    EXPECT_EQ(names_in("D:\\X"), (Names{"B.DAT", "C.DAT", "D.DAT", "NEW.DAT"}));
    std::filesystem::remove(host('D', "X/B.DAT"));
    EXPECT_EQ(names_in("D:\\X"), (Names{"C.DAT", "D.DAT", "NEW.DAT"}));
}

TEST_F(ListingCacheTest, ANameTakenOnTheHostMeanwhileIsNotWrittenOver) {
    const struct {
        cmd::CommandFn fn;
        const char* command;
        const char* appears;  // made on the host between the listing and the copy
        const char* err;
        Names host_after;
    } cases[] = {
        {cmd::cmd_copy, "COPY", "B.DAT", "File creation error - B.DAT already exists\r\n",
         {"A.DAT", "B.DAT", "Long report.txt"}},
        {cmd::cmd_xcopy, "XCOPY", "B.DAT", "File creation error - B.DAT already exists\r\n",
         {"A.DAT", "B.DAT", "Long report.txt"}},
        // Another spelling is another host file: both stay.
        {cmd::cmd_copy, "COPY", "b.dat", "", {"A.DAT", "B.DAT", "Long report.txt", "b.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.appears);
        std::filesystem::remove_all(host('D', "X"));
        make_dir(host('D', "X"));
        const dos::ListingScope command(files());
        EXPECT_EQ(names_in("D:\\X"), Names{});
        make_file(host('D', std::string("X/") + c.appears), "the host's own");
        const CommandResult r = within(c.fn, c.command, {"C:\\S\\*.*", "D:\\X"});
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(host_names(host('D', "X")), c.host_after);  // no staging file left either
        EXPECT_EQ(read(host('D', std::string("X/") + c.appears)), "the host's own");
        EXPECT_EQ(read(host('D', "X/A.DAT")), "a");
    }
    // REN the same way: the new name taken meanwhile stays as it was.
    const dos::ListingScope command(files());
    EXPECT_EQ(names_in("C:\\S"), (Names{"A.DAT", "B.DAT", "LONGRE~1.TXT"}));
    make_file(host('C', "S/C.DAT"), "the host's own");
    EXPECT_EQ(within(cmd::cmd_rename, "REN", {"C:\\S\\A.DAT", "C.DAT"}).err, "Duplicate file name or File not found\r\n");
    EXPECT_EQ(read(host('C', "S/A.DAT")), "a");
    EXPECT_EQ(read(host('C', "S/C.DAT")), "the host's own");
}

TEST_F(ListingCacheTest, NoDirectoryHandleOutlivesItsCommand) {
    const auto open_descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
    };
    const auto before = open_descriptors();
    EXPECT_EQ(run(cmd::cmd_copy, "COPY", {"C:\\S\\*.*", "D:\\X"}).rc, 0);
    EXPECT_EQ(run(cmd::cmd_rename, "REN", {"D:\\X\\*.DAT", "*.OLD"}).rc, 0);
    EXPECT_EQ(run(cmd::cmd_erase, "DEL", {"D:\\X\\*.*"}, {}, "y\r").rc, 0);
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_EQ(host_names(host('D', "X")), Names{});
}

TEST_F(ListingCacheTest, AWildcardCommandActsInTheDirectoryItListed) {
    // The host moves the listed directory away and puts a link to another
    // one in its place while the command runs: the files the command
    // listed are the ones removed and renamed, the other directory's stay.
    make_file(host('C', "OTHER/A.DAT"), "other a");
    make_file(host('C', "OTHER/B.DAT"), "other b");
    const dos::ListingScope command(files());
    EXPECT_EQ(names_in("C:\\S"), (Names{"A.DAT", "B.DAT", "LONGRE~1.TXT"}));
    std::filesystem::rename(host('C', "S"), host('C', "S.OLD"));
    std::filesystem::create_directory_symlink(host('C', "OTHER"), host('C', "S"));
    EXPECT_EQ(within(cmd::cmd_rename, "REN", {"C:\\S\\B.DAT", "C.DAT"}).rc, 0);
    EXPECT_EQ(within(cmd::cmd_erase, "DEL", {"C:\\S\\A.DAT"}).rc, 0);
    EXPECT_EQ(host_names(host('C', "S.OLD")), (Names{"C.DAT", "Long report.txt"}));
    EXPECT_EQ(host_names(host('C', "OTHER")), (Names{"A.DAT", "B.DAT"}));
    EXPECT_EQ(read(host('C', "OTHER/A.DAT")), "other a");
}

TEST_F(ListingCacheTest, AListingOfKindsTellsACopyWhatAFullOneTells) {
    // Every kind of entry a copy meets: plain files and directories (which
    // the host's word settles), a dot-file, one hidden by ATTRIB, links in
    // and out of the drives, to a directory and to nothing.
    const std::string outside = hm.root() + "/outside";
    make_file(outside + "/secret.txt", "secret");
    make_dir(host('C', "S/SUB"));
    make_dir(host('C', "S/.hid"));
    make_file(host('C', "S/.dot"), "dot");
    std::filesystem::create_symlink(host('C', "S/A.DAT"), host('C', "S/IN.LNK"));
    std::filesystem::create_symlink(outside + "/secret.txt", host('C', "S/OUT.LNK"));
    std::filesystem::create_directory_symlink(host('C', "S/SUB"), host('C', "S/DIR.LNK"));
    std::filesystem::create_directory_symlink(outside, host('C', "S/OUTDIR.LNK"));
    std::filesystem::create_symlink(host('C', "S/NONE"), host('C', "S/DANGLE"));
    EXPECT_EQ(run(cmd::cmd_attrib, "ATTRIB", {"+H", "C:\\S\\B.DAT"}).rc, 0);
    const dos::ListingScope command(files());
    const std::vector<dos::DirEntry> full = files().list("C:\\S");
    const dos::Result<std::vector<dos::DirEntry>> kinds = files().try_list("C:\\S", {}, dos::FileView::ListDetail::Kinds);
    ASSERT_TRUE(kinds.ok());
    ASSERT_EQ(kinds->size(), full.size());
    constexpr int kKind = dos::attr::kDirectory | dos::attr::kHidden;
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i].name);
        EXPECT_EQ((*kinds)[i].name, full[i].name);
        EXPECT_EQ((*kinds)[i].host_path, full[i].host_path);
        EXPECT_EQ((*kinds)[i].attributes & kKind, full[i].attributes & kKind);
        EXPECT_EQ((*kinds)[i].outside_link, full[i].outside_link);
    }
}

TEST_F(ListingCacheTest, AChangeShowsUnderEveryPathToItsDirectory) {
    // One directory reached by its name and by a link inside the drive:
    // what the command makes or removes through one path shows through the
    // other, again and again (the other path is read afresh each time).
    std::filesystem::create_directory_symlink(host('D', "X"), host('D', "Y"));
    const dos::ListingScope command(files());
    EXPECT_EQ(names_in("D:\\Y"), Names{});
    for (const char* name : {"ONE.DAT", "TWO.DAT", "THREE.DAT"}) {
        EXPECT_EQ(names_in("D:\\X").size(), names_in("D:\\Y").size());
        EXPECT_EQ(within(cmd::cmd_copy, "COPY", {"C:\\S\\A.DAT", std::string("D:\\X\\") + name}).rc, 0);
        const Names listed = names_in("D:\\Y");
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    }
    EXPECT_EQ(within(cmd::cmd_erase, "DEL", {"D:\\Y\\TWO.DAT"}).rc, 0);
    EXPECT_EQ(names_in("D:\\X"), (Names{"ONE.DAT", "THREE.DAT"}));
    EXPECT_EQ(names_in("D:\\Y"), (Names{"ONE.DAT", "THREE.DAT"}));
}

}  // namespace
