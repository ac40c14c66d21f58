// The shared record files of C:\QUINTREL through their typed accessors.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/shared_files.h"

namespace {

namespace files = qt::files;

TEST(SharedFiles, ColourSchemeDefaultsWriteAsNumberTexts) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    bool present = true;
    qt::ColourScheme scheme = files::read_colour_scheme(fv, &present);
    EXPECT_FALSE(present);
    files::write_colour_scheme(fv, scheme);
    EXPECT_EQ(hm.read_file("QTL.18"), " 0 6   8   7   6   204 8   6  ");
    hm.write_file("QTL.18", " 3 6   8   7   6   204 8   6  ");
    EXPECT_EQ(files::read_colour_scheme(fv).background, 3);
}

TEST(SharedFiles, MenuEntryAtCountPlusOneExtendsAllFourFiles) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    files::write_menu_entry(fv, 1, {"Accounts", "C:CD\\ACCOUNTS", "BUSINESS.EXE", "1"});
    files::write_menu_entry(fv, 2, {"Editor", "D:CD\\", "EDIT.COM", "0"});
    EXPECT_EQ(files::menu_count_names(fv), 2);
    EXPECT_EQ(files::menu_count_locations(fv), 2);
    EXPECT_EQ(hm.read_file("MEMRES.QTL"), "10");
    files::write_menu_entry(fv, 1, {"Ledger", "C:CD\\LEDGER", "LEDGER.EXE", "0"});
    EXPECT_EQ(files::menu_count_names(fv), 2);
    qt::MenuEntry e = files::read_menu_entry(fv, 1);
    EXPECT_EQ(e.name, qt::fit_field("Ledger", 25));
    EXPECT_EQ(e.location, qt::fit_field("C:CD\\LEDGER", 45));
    EXPECT_EQ(e.command.size(), 40u);
    EXPECT_EQ(e.memory, "0");
}

TEST(SharedFiles, QthelpModeCountsOnlyTheFirstCharacter) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    hm.write_file("qtl.21", "F" + std::string(127, 'z'));
    EXPECT_EQ(files::read_qthelp_mode(fv)[0], 'F');
    // Upper and lower case name the same file.
    files::write_qthelp_mode(fv, "M");
    EXPECT_EQ(hm.read_file("qtl.21")[0], 'M');
    EXPECT_FALSE(hm.file_exists("QTL.21"));
    hm.write_file("qtl.21", "");
    EXPECT_EQ(files::read_qthelp_mode(fv)[0], ' ');
}

TEST(SharedFiles, LogRecordsAppendAndTheLastOneCloses) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    files::close_last_log(fv, "10:00:00");  // an empty log stays empty
    EXPECT_EQ(files::log_count(fv), 0);
    files::append_log(fv, {"Accounts", "12-20-2026", "09:00:00", ""});
    files::append_log(fv, {"Nimbrel", "12-20-2026", "09:10:00", ""});
    files::close_last_log(fv, "09:20:00");
    EXPECT_EQ(files::read_log(fv, 1).time_off, "        ");
    EXPECT_EQ(files::read_log(fv, 2).time_off, "09:20:00");
    EXPECT_EQ(hm.read_file("QTL.LOG").size(), 96u);
}

TEST(SharedFiles, DisarmedTimerAndFlags) {
    qt::HeadlessMachine hm;
    dos::FileView& fv = hm.machine().files;
    files::write_timer(fv, files::disarmed_timer());
    EXPECT_EQ(hm.read_file("QTL.3"), "25:00:0013-00-20  0");
    files::write_spooler_flag(fv, 1);
    EXPECT_EQ(hm.read_file("QTL.7"), " 1");
    EXPECT_EQ(files::read_spooler_flag(fv), 1);
    files::write_menu_flags(fv, {"N", " ", " 0"});
    EXPECT_EQ(hm.read_file("QTL.14"), "N  0");
}

}  // namespace
