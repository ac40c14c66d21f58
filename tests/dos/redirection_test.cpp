// Redirection and pipes: > and >> into files of the DOS view, < from a
// file, | through a temporary file in the root of the current drive that
// is gone afterwards, devices, and error messages that stay on the screen.
#include <gtest/gtest.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class Redirection : public cmdtest::CmdFixture {};

TEST_F(Redirection, OutputIntoAFileCreatesTruncatesAndAppends) {
    write("OLD.TXT", "old text that is longer\r\n");
    run("ECHO new > old.txt");
    EXPECT_EQ(read("OLD.TXT"), "new \r\n");
    run("ECHO more>>OLD.TXT");
    EXPECT_EQ(read("OLD.TXT"), "new \r\nmore\r\n");
    run("ECHO fresh >> NEW.TXT");
    EXPECT_EQ(read("NEW.TXT"), "fresh \r\n");
    EXPECT_EQ(text_rows(), Lines{});
}

TEST_F(Redirection, AnExistingFileKeepsItsHostNameWhenOverwritten) {
    write("report.txt", "x");
    run("ECHO y > REPORT.TXT");
    EXPECT_EQ(names_in(hm.quintrel_dir()), Lines{"report.txt"});
    EXPECT_EQ(read("report.txt"), "y \r\n");
}

TEST_F(Redirection, ErrorMessagesGoToTheScreenNotIntoTheFile) {
    run("FIND > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "");
    EXPECT_EQ(text_rows(), Lines{"FIND: Invalid number of parameters"});
}

TEST_F(Redirection, InputFromAFileAndAMissingFile) {
    write("IN.TXT", "alpha\r\nbeta\r\n");
    run("FIND \"et\" <IN.TXT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "beta\r\n");
    run("FIND \"x\" < MISSING.TXT > OUT2.TXT");
    EXPECT_FALSE(exists("OUT2.TXT"));
    EXPECT_EQ(text_rows(), Lines{"File not found"});
}

// A filter reading the file it writes would find it emptied: the line is
// refused before anything is truncated, whatever the names' case or path.
TEST_F(Redirection, InputAndOutputOfOneFileAreRefusedBeforeAnythingRuns) {
    write("A.TXT", "alpha\r\nbeta\r\n");
    for (const char* line : {"FIND \"a\" < A.TXT > A.TXT", "MORE < a.txt >> C:\\QUINTREL\\A.TXT",
                             "ECHO x > B.TXT | FIND \"x\" < A.TXT > ..\\QUINTREL\\a.txt"}) {
        SCOPED_TRACE(line);
        machine().console.cls();
        run(line);
        EXPECT_EQ(text_rows(), Lines{"Input and output are the same file"});
        EXPECT_EQ(read("A.TXT"), "alpha\r\nbeta\r\n");
    }
    EXPECT_FALSE(exists("B.TXT"));  // nothing of the line ran
    run("FIND \"a\" < A.TXT > OTHER.TXT");
    EXPECT_EQ(read("OTHER.TXT"), "alpha\r\nbeta\r\n");
}

TEST_F(Redirection, PipeWithoutBlanksAndItsTemporaryFileIsDeleted) {
    run("VER|FIND \"Version\">OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "Quintrel DOS Version 3.30\r\n");
    EXPECT_EQ(names_in(hm.drive_dir('C')), Lines{"QUINTREL"});
    EXPECT_EQ(names_in(hm.quintrel_dir()), Lines{"OUT.TXT"});
}

TEST_F(Redirection, PipeFileLivesInTheRootOfTheCurrentDriveWhileTheLineRuns) {
    // The first stage sees the pipe's own file: a file of eight hex
    // digits without extension in C:\.
    run("IF EXIST C:\\*. ECHO seen | FIND \"seen\" > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "seen \r\n");
    run("D:");
    run("VER | FIND \"3.30\" | FIND /C \"Quintrel\" > C:\\COUNT.TXT");
    EXPECT_EQ(read(hm.drive_dir('C') + "/COUNT.TXT"), "1\r\n");
    EXPECT_EQ(names_in(hm.drive_dir('D')), Lines{});
}

TEST_F(Redirection, DevicesNulConAndPrn) {
    run("VER > NUL");
    run("ECHO printed > PRN");
    EXPECT_EQ(hm.printer().lines, Lines{"printed "});
    EXPECT_EQ(hm.printer().jobs_ended, 1) << "the printout is ended when the line is done";
    run("ECHO shown > CON");
    EXPECT_EQ(text_rows(), Lines{"shown"});
    EXPECT_FALSE(exists("NUL"));
}

TEST_F(Redirection, OutputIntoAMissingDirectoryOrUnmappedDriveFails) {
    run("VER > NOWHERE\\OUT.TXT");
    run("VER > Q:OUT.TXT");
    EXPECT_EQ(text_rows(), (Lines{"File creation error", "File creation error"}));
}

TEST_F(Redirection, MoreReadsTheBatchFileTheBuilderWrote) {
    write("NAME.BAT", "ECHO one\r\nECHO two\r\n");
    run("more <NAME.bat");
    EXPECT_EQ(text_rows(), (Lines{"ECHO one", "ECHO two"}));
}

TEST_F(Redirection, ABatchFileIgnoresRedirection) {
    write("B.BAT", "@ECHO on screen\r\n");
    run("B > OUT.TXT");
    EXPECT_EQ(text_rows(), Lines{"on screen"});
    EXPECT_EQ(read("OUT.TXT"), "");
}

}  // namespace
