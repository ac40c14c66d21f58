// The record file readers over any bytes a file may hold: the shared files
// of \QUINTREL read through the DOS view, and the number texts in them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_installation.h"
#include "platform/devices/config.h"
#include "platform/dos/file_view.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "platform/devices/video_memory.h"

namespace {

namespace fs = std::filesystem;

using fuzzing::Installation;

const char* const kFiles[] = {"QTL.2", "QTL.5", "QTL.6", "MEMRES.QTL", "QTL.18", "QTL.14", "QTL.10",
                              "QTL.LOG", "QTL.0", "QTL.3", "QTL.7", "QTL.1", "ALARMS.QTL", "QTL.4"};

}  // namespace

// The installation is static, so one directory serves every input of the run. No exception is
// caught here: a reader that throws on damaged bytes ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Installation install("records");
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : kFiles) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // any reader opens the file; truncation drops what a longer earlier input left.
        std::ofstream(install.path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    dos::FileView& fv = *install.files;
    long entries = qt::files::menu_count_names(fv);
    // The count comes from the fuzzed bytes and may be huge, so at most three entries are read;
    // zero or less reads none.
    for (long n = 1; n <= std::min(entries, 3L); ++n) qt::files::read_menu_entry(fv, n);
    qt::files::read_colour_scheme(fv);
    qt::files::read_menu_flags(fv);
    qt::files::read_pending_launch(fv);
    std::string home = qt::files::read_home_drive(fv);
    // Whatever the bytes, the answer must be a drive from A to H and a colon: "C:" passes, "C" or
    // "I:" aborts. The size test comes first to guard the indexing.
    if (home.size() != 2 || home[1] != ':' || home[0] < 'A' || home[0] > 'H') std::abort();
    long logs = qt::files::log_count(fv);
    if (logs > 0) qt::files::read_log(fv, logs);
    qt::files::read_timer(fv);
    qt::files::read_spooler_flag(fv);
    qt::numeric_value(bytes);
    qt::numeric_int(bytes);
    return 0;
}
