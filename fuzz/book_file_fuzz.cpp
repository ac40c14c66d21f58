// The books' record readers and writers over any bytes ROSTAVO.QTL and
// ZEPHRIN.QTL may hold (damaged records, a file that ends inside a record):
// reading gives only entries of whole records, and a write of an entry
// changes no byte outside the record it writes. The file may only grow by
// blanks (a cut-short last record filled out before a new one behind it)
// and lose blank records at its end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/fuzz_installation.h"
#include "platform/devices/config.h"
#include "platform/dos/file_view.h"
#include "rostavo/rostavo_flow.h"
#include "zephrin/zephrin_flow.h"

namespace {

namespace fs = std::filesystem;

using fuzzing::Installation;

std::string read_host(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_host(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every byte outside record `record` (0: none) is as it was; bytes the file
// gained outside it are blanks; bytes it lost were blank records of a file
// of whole records.
void check_only_the_record_changed(const std::string& before, const std::string& after, long record,
                                   std::size_t length) {
    auto in_record = [&](std::size_t i) {
        return record > 0 && i >= static_cast<std::size_t>(record - 1) * length &&
               i < static_cast<std::size_t>(record) * length;
    };
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i)
        if (!in_record(i) && before[i] != after[i]) std::abort();
    for (std::size_t i = common; i < after.size(); ++i)
        if (!in_record(i) && after[i] != ' ') std::abort();
    if (after.size() < before.size()) {
        if (before.size() % length != 0 || after.size() % length != 0) std::abort();
        for (std::size_t i = common; i < before.size(); ++i)
            if (!in_record(i) && before[i] != ' ') std::abort();
    }
}

void fuzz_rostavo(Installation& install, int op, std::size_t pick, const std::string& bytes) {
    constexpr std::size_t kLength = 120;
    const std::string path = install.path("ROSTAVO.QTL");
    write_host(path, bytes);
    dos::FileView& fv = *install.files;
    std::vector<rostavo::Card> cards = rostavo::read_book(fv);
    for (const rostavo::Card& card : cards)
        if (card.name.empty() || card.record < 1 || static_cast<std::size_t>(card.record) * kLength > bytes.size())
            std::abort();
    long record = 0;
    if (op == 0 || cards.empty()) {
        rostavo::Card card{0, "Fuzz Name", "555-0100", "1 Fuzz Road", "Fuzzton"};
        rostavo::write_card(fv, card);
        record = card.record;
    } else if (op == 1) {
        const rostavo::Card& old = cards[pick % cards.size()];
        rostavo::Card changed = old;
        changed.phone = "555-0199";
        rostavo::write_card(fv, changed, &old);
        record = changed.record;
    } else {
        const rostavo::Card& gone = cards[pick % cards.size()];
        rostavo::erase_card(fv, gone);
        record = gone.record;
    }
    if (record < 1) std::abort();
    check_only_the_record_changed(bytes, read_host(path), record, kLength);
}

void fuzz_zephrin(Installation& install, int op, std::size_t pick, const std::string& bytes) {
    constexpr std::size_t kLength = 670;
    const std::string path = install.path("ZEPHRIN.QTL");
    write_host(path, bytes);
    dos::FileView& fv = *install.files;
    // A date the file holds, from the record picked, or one it may not.
    std::string date = "06-15-2031";
    const std::size_t records = bytes.size() / kLength;
    if (records > 0) {
        const std::string field = bytes.substr(pick % records * kLength, 10);
        if (zephrin::valid_date(field)) date = field;
    }
    zephrin::Day day = zephrin::read_day(fv, date);
    if (day.date != date || (day.record != 0 && static_cast<std::size_t>(day.record) * kLength > bytes.size()))
        std::abort();
    long record = day.record;
    if (op == 2) {
        for (std::string& text : day.texts) text.clear();
    } else {
        day.texts[static_cast<std::size_t>(pick % zephrin::kHours)] = "Fuzz appointment";
    }
    zephrin::write_day(fv, day);
    if (op != 2) record = day.record;
    if (op != 2 && record < 1) std::abort();
    check_only_the_record_changed(bytes, read_host(path), record, kLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Installation install("books");
    if (size < 2) return 0;
    // The first byte chooses the book and the write (add, change, delete or
    // clear), the second the entry; the rest is the file.
    const int book = data[0] & 1;
    const int op = (data[0] >> 1) % 3;
    const std::size_t pick = data[1];
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    try {
        if (book == 0)
            fuzz_rostavo(install, op, pick, bytes);
        else
            fuzz_zephrin(install, op, pick, bytes);
    } catch (const qt::BasicError&) {
        // A write the file view refuses (a full disk) is the error handler's.
    }
    return 0;
}
