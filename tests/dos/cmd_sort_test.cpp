// SORT as a filter: the order without regard to case, /R, /+n, equal
// lines kept in their order, and its mistakes.
#include <gtest/gtest.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class Sort : public cmdtest::CmdFixture {};

struct SortCase {
    const char* switches;
    const char* sorted;
};

class SortOrders : public Sort, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortOrders, FromAFileToAFile) {
    // Short lines compare as empty from the column on; equal ones (the
    // empty line and "zz" from column 6) keep their order.
    write("IN.TXT", "pear 3\r\nApple 2\r\napple 1\r\nbanana 4\r\n\r\nzz\x1a" "ignored\r\n");
    run(std::string("SORT ") + GetParam().switches + " < IN.TXT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), GetParam().sorted);
    EXPECT_EQ(text_rows(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SortOrders,
    ::testing::Values(SortCase{"", "\r\napple 1\r\nApple 2\r\nbanana 4\r\npear 3\r\nzz\r\n"},
                      SortCase{"/R", "zz\r\npear 3\r\nbanana 4\r\nApple 2\r\napple 1\r\n\r\n"},
                      SortCase{"/+7", "pear 3\r\n\r\nzz\r\nbanana 4\r\napple 1\r\nApple 2\r\n"},
                      SortCase{"/R /+6", "banana 4\r\npear 3\r\nApple 2\r\napple 1\r\n\r\nzz\r\n"}));

TEST_F(Sort, WorksInAPipeToTheConsole) {
    write("IN.TXT", "b\nc\na\n");
    run("TYPE IN.TXT | SORT");
    EXPECT_EQ(text_rows(), (Lines{"a", "b", "c"}));
}

TEST_F(Sort, BadSwitchesAndArgumentsAreInvalidParameters) {
    for (const char* line : {"SORT /X < NUL", "SORT /+0 < NUL", "SORT /+ < NUL", "SORT FILE.TXT < NUL"}) run(line);
    EXPECT_EQ(text_rows(), Lines(4, "Invalid parameter"));
}

TEST_F(Sort, NeverRunsTheHostsSort) {
    run("SORT /R < NUL");
    run("SORT.EXE < NUL");
    EXPECT_TRUE(hm.host().host_programs_run.empty());
}

}  // namespace
