// The program table by name, which every binary registers, and the entries
// of the in-process runs, which are a table of their own: each program of
// the system has its entry, and its row's way of sharing the session.
#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace {

TEST(ProgramTable, EveryProgramHasItsEntryAndItsRow) {
    qt::HeadlessMachine by_name;
    qt::register_system_program_names(by_name.machine());
    qt::SystemMachine with_entries;
    const std::vector<std::string> names = qt::system_program_names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const qt::Machine::Program* row = by_name.machine().system_program(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(by_name.machine().program(name), nullptr) << name;
        EXPECT_NE(with_entries.machine().program(name), nullptr) << name;
        EXPECT_EQ(with_entries.machine().system_program(name)->session, row->session) << name;
    }
}

}  // namespace
