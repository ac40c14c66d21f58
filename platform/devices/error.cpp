// Error numbers and their standard texts.
#include "platform/devices/error.h"

#include <cerrno>

namespace qt {

// Carries failures as BASIC error numbers. A host errno is mapped to a number by
// basic_error_from_errno, raise_error throws it as a BasicError, and the exception's message is
// built from the standard text, followed by the detail if there is one: 61 with "A:\X.TXT" reads
// "Disk full: A:\X.TXT". The bare detail is kept apart from that message.
BasicError::BasicError(int number, const std::string& what)
    : std::runtime_error(what.empty() ? basic_error_text(number) : basic_error_text(number) + ": " + what),
      m_number(number), m_detail(what) {}

std::string basic_error_text(int number) {
    switch (number) {
    case err::kIllegalFunctionCall: return "Illegal function call";
    case err::kOutOfMemory: return "Out of memory";
    case err::kDeviceTimeout: return "Device Timeout";
    case err::kDeviceFault: return "Device Fault";
    case err::kOutOfPaper: return "Out of paper";
    case err::kBadFileNumber: return "Bad file number";
    case err::kFileNotFound: return "File not found";
    case err::kFileAlreadyExists: return "File already exists";
    case err::kDiskFull: return "Disk full";
    case err::kInputPastEnd: return "Input past end";
    case err::kBadRecordNumber: return "Bad record number";
    case err::kBadFileName: return "Bad file name";
    case err::kDeviceUnavailable: return "Device Unavailable";
    case err::kPermissionDenied: return "Permission Denied";
    case err::kDiskNotReady: return "Disk not Ready";
    case err::kPathFileAccessError: return "Path/File access error";
    case err::kPathNotFound: return "Path not found";
    // A number without a text still gives a usable message, such as "Unprintable error 99".
    default: return "Unprintable error " + std::to_string(number);
    }
}

std::string not_saved_text(int number) { return "Not saved: " + basic_error_text(number) + "."; }

void raise_error(int number, const std::string& detail) { throw BasicError(number, detail); }

int basic_error_from_errno(int host_errno) {
    switch (host_errno) {
    case ENOENT: return err::kFileNotFound;
    // A path component that is not a directory is told apart from a missing name, which ENOENT
    // reports as 53 even when a directory is what is missing.
    case ENOTDIR: return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return err::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    // A quota or a file size limit counts as a full disk, as the write found no room.
    case EFBIG: return err::kDiskFull;
    case EEXIST: return err::kFileAlreadyExists;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL: return err::kBadFileName;
    case ELOOP: return err::kPathFileAccessError;
    case EIO:
    case ENXIO:
    case ENODEV: return err::kDiskNotReady;
    case ENOMEM: return err::kOutOfMemory;
    case EBADF: return err::kBadFileNumber;
    // Every errno not listed, 0 included, becomes 75, so the result is always an error number.
    default: return err::kPathFileAccessError;
    }
}

}  // namespace qt
