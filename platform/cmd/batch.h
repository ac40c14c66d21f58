// Batch files: where their lines come from (a host file opened by its name
// afresh for every line and read at the saved offset, so a batch file
// edited or replaced while it runs goes on with the new text as on DOS, or
// lines in memory for the tests) and running one through the command
// processor.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qt {
class Machine;
}
namespace dos {
class FileView;
}

namespace cmd {

class BatchSource {
public:
    virtual ~BatchSource() = default;
    enum class Status { Line, End, Missing };
    // The line at a position (0: the first) as the file holds it now,
    // without its line end, and the position of the line after it.
    virtual Status line_from(std::size_t position, std::string& line, std::size_t& next) = 0;
};

// A batch file of a drive, at the host path the program lookup found;
// read through the view. Text after a Ctrl-Z is not read.
std::unique_ptr<BatchSource> host_batch_file(const dos::FileView& files, char drive, std::string host_path);
// Lines in memory.
std::unique_ptr<BatchSource> batch_lines(std::vector<std::string> lines);

// Runs a batch file as if typed at the prompt: %0 is name, %1.. the
// arguments. Returns the errorlevel it leaves.
int run_batch(qt::Machine& machine, std::unique_ptr<BatchSource> source, std::string_view name,
              std::vector<std::string> arguments = {});

// CALL may nest batch files this deep; a deeper one stops them all.
constexpr int kMaxBatchDepth = 32;

// Replaces %0-%9, %% and %NAME% in a batch line: NAME from the DOS
// environment (SET), empty when it is not set there.
std::string substitute_parameters(std::string_view line, const std::vector<std::string>& params,
                                  const qt::Machine* machine = nullptr);

}  // namespace cmd
