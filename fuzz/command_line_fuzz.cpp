// The command line parser: pipes, redirections and quotes in any order, the
// command word, drive changes and device names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/cmd/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    cmd::ParsedLine parsed = cmd::parse_line(line);
    std::size_t kept = 0;
    for (const cmd::Segment& segment : parsed.segments) {
        kept += segment.text.size();
        cmd::CommandWord word = cmd::split_command_word(segment.text);
        // The word and its tail are parts of the segment, never more.
        if (word.word.size() + word.tail.size() > segment.text.size()) std::abort();
        cmd::drive_change_letter(word.word);
        if (segment.input) cmd::device_name(*segment.input);
        if (segment.output) cmd::device_name(segment.output->target);
        cmd::unquote(segment.text);
    }
    if (kept > line.size()) std::abort();
    return 0;
}
