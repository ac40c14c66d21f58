// The one error handler of qtfiles: a failure of its own file and device
// operations becomes a message on the message row and a place to go on:
// the drive question for drive faults, the end for lack of memory, the way
// back to the menu for everything it has no message for.
#include "files/qtfiles_flow.h"

namespace qtfiles {

namespace {

void message(qt::Machine& m, FilesState& s, std::string_view text) {
    m.tone(456, 5);
    put(m, 5, 6, text, s.colours.general, s.colours.background);
}

}  // namespace

Next handle_error(qt::Machine& m, FilesState& s, const qt::BasicError& error) {
    colour(m, s.colours.general, s.colours.background);
    // The copy flags live only until the copy question is asked again.
    const int copy_mode = s.copy_mode;
    const bool copy_all = s.copy_all;
    s.copy_mode = 0;
    s.copy_all = false;
    const Next copy_question = copy_mode == 2 ? Next::CopyTagged : Next::CopyFile;
    switch (error.number()) {
    case qt::err::kFileAlreadyExists:
        message(m, s, "FILE NAME ALREADY EXISTS, PLEASE USE NEW NAME");
        s.copy_all = copy_all;
        return Next::CopyFile;
    case qt::err::kPathFileAccessError:
        if (copy_mode == 0) break;
        message(m, s, "Path error..Try again");
        s.copy_all = copy_all;
        return copy_question;
    case qt::err::kPathNotFound:
        if (copy_mode == 0) break;
        message(m, s, "SORRY..Cannot find path..Try again");
        s.copy_all = copy_all;
        return copy_question;
    case qt::err::kDiskFull:
        // The old table showed "Illegal function call" for a full disk.
        reset_paging(s);
        message(m, s, "Disk full");
        return Next::DriveQuestion;
    case qt::err::kDiskNotReady:
        message(m, s, "Drive NOT ready..Please check drive");
        return Next::DriveQuestion;
    case qt::err::kPermissionDenied:
        message(m, s, "DISKETTE IS WRITE PROTECTED");
        return Next::DriveQuestion;
    case qt::err::kDeviceUnavailable:
        message(m, s, "SORRY..That Drive is unavailable    ");
        return Next::DriveQuestion;
    case qt::err::kOutOfMemory:
        close_all_files(s);
        s.exit_code = 0;
        return Next::End;
    default: break;
    }
    m.tone(456, 5);
    put(m, 5, 6, "Error .. Please restart", s.colours.general, s.colours.background);
    print_pause(m, 900);
    return Next::ReturnToMenu;
}

}  // namespace qtfiles
