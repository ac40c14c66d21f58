// What the file and disk commands share: DOS's number and date layouts,
// the DOS message for a failed file-view call, and paging for /P.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cmd/command.h"
#include "platform/cmd/messages.h"
#include "platform/dos/file_view.h"
#include "platform/devices/error.h"

namespace cmd {

// The number right-aligned in width columns; wider numbers keep all digits.
std::string right_aligned(std::uint64_t number, int width);
std::string left_padded(std::string_view text, std::size_t width);  // blank-padded on the right

// The text with its "%c" replaced by the drive letter.
std::string with_drive(std::string_view text, char drive);

// "mm-dd-yy" with the month space-padded, and "hh:mmx" with the hour
// space-padded on a 12-hour clock (x = a or p), as DIR shows them.
std::string dir_date(std::time_t when);
std::string dir_time(std::time_t when);

// DOS's text for an error: the one map of the command processor from an
// error to its message. 68 "Invalid drive specification", 71 "Not ready
// error reading drive X", 70 and 75 "Access denied", 61 "Insufficient disk
// space"; a bad path (76) gives the command's own text for it ("Invalid
// directory", "Path not found"), and so does a name DOS refuses (64) when
// the command looks for a file; the rest (53, 58, ...) the command's text
// for a file it could not use ("File not found").
std::string message_for(const dos::Error& error, char drive, std::string_view path_message,
                        std::string_view other = msg::kFileNotFound);
// The same for a file the command makes (COPY's and XCOPY's targets): a
// name DOS refuses and everything that is not one of the errors above
// cannot be created ("File creation error").
std::string creation_message(const dos::Error& error, char drive, std::string_view path_message = msg::kInvalidDirectory);
// A host failure (an errno) while a copy's data is written, as a creation
// error.
std::string creation_message(int host_errno, char drive);
// True for the errors that end a copy of many files: the disk is full,
// gone, or not there.
bool ends_the_copy(int error_number);

// Counts the lines a command writes to the console and, for /P, waits for a
// key after each screenful.
class Pager {
public:
    Pager(Context& ctx, bool paging) : m_ctx(ctx), m_paging(paging && ctx.out.is_console()) {}
    void line(std::string_view text = {});

private:
    Context& m_ctx;
    bool m_paging;
    int m_lines = 0;
};

// The letter (upper case) an answer to the question begins with, one of
// letters ("FD"); asks again on other input; nothing when the input has
// ended or gave only empty answers.
std::optional<char> ask_letter(Context& ctx, std::string_view question, std::string_view letters);
// True when an answer to a (Y/N) question was yes; asks again on other
// input; an ended input counts as no.
enum class Answer { Yes, No };
Answer ask_yes_no(Context& ctx, std::string_view question);

// "Volume label (11 characters, ENTER for none)? " until an acceptable label
// is typed (LABEL, FORMAT /V); "" for none.
std::string ask_volume_label(Context& ctx);

// " Volume in drive C is LABEL      " or " Volume in drive C has no label",
// as DIR and LABEL show it (defined with DIR).
std::string volume_line(char drive, const std::string& label);

// An entry's line of DIR's listing: name and extension in columns 1-12,
// the size or <DIR>, the date and the time (defined with DIR).
std::string dir_entry_line(const dos::DirEntry& e);

// COPY's and XCOPY's closing count, "        3 File(s) copied".
std::string copied_line(std::uint64_t count);
// "File creation error - NAME already exists": a new target's name that
// the host took while the command ran (the file there is kept).
std::string target_taken_line(std::string_view target_dos);

}  // namespace cmd
