// The one error type of the four programs: a failing platform operation
// raises it with the BASIC error number that the programs' handlers map.
#pragma once
#include <stdexcept>
#include <string>

namespace qt {

namespace err {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOutOfMemory = 7;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

class BasicError : public std::runtime_error {
public:
    BasicError(int number, const std::string& what);
    int number() const { return m_number; }
    // What failed ("A:\REPORT.TXT"), as given to raise_error; may be empty.
    const std::string& detail() const { return m_detail; }

private:
    int m_number;
    std::string m_detail;
};

// The standard message for an error number ("File not found", ...).
std::string basic_error_text(int number);
// What every program says when its work could not be written: "Not saved:
// Disk full." for 61.
std::string not_saved_text(int number);

[[noreturn]] void raise_error(int number, const std::string& detail = {});

// Maps a host errno to the BASIC error number that fits it best.
int basic_error_from_errno(int host_errno);

}  // namespace qt
