// Builds the manual file qthelp from manual/manual.txt by the layout rules
// of manual/layout.h. Usage: qtmanual_build manual.txt OUTPUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "manual/layout.h"

// Passes the source through split_lines and lay_out, then writes the records to a temporary file
// that is renamed to OUTPUT. Layout errors or a failed write return 1 before the rename, so an
// existing OUTPUT stays as it was.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qtmanual_build manual.txt OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const manual::Layout layout = manual::lay_out(manual::split_lines(text.str()));
    for (const std::string& error : layout.errors) std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    if (!layout.errors.empty()) return 1;

    const std::string out = argv[2];
    const std::string fresh = out + ".tmp";
    {
        std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
        for (const std::string& record : layout.records) file << record;
        // Closing flushes the buffer, so the fail() test also catches write errors that surface
        // only then.
        file.close();
        if (file.fail()) {
            std::fprintf(stderr, "%s: cannot write\n", fresh.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(fresh, out, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // The blank record that lay_out appends is left out of the page count: 47 records give (46 +
    // 22) / 23 = 2 pages, not 3.
    std::printf("manual: %zu records, %zu pages, %zu chapters\n", layout.records.size(),
                (layout.records.size() - 1 + manual::kPageRecords - 1) / manual::kPageRecords,
                layout.chapters.size());
    return 0;
}
