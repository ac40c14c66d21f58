// The DOS drive and directory state of a session: the current drive and the
// current directory of every drive. It is global to the session, as it is in
// DOS, so a CD made by a child program is in force for its caller afterwards.
// It is one record of plain bytes that any process of the session can map,
// kept in the session file after the screen's struct, or in this process
// only outside a session. A record that is not of this magic and version,
// or not whole, is never trusted.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

constexpr std::uint32_t kDosStateMagic = 0x53445451;  // "QTDS" as bytes of the file
constexpr std::uint32_t kDosStateVersion = 1;
constexpr int kDosStateDrives = 8;  // A: to H:
// Room for one drive's directory with its closing NUL: a deeper directory
// cannot be made current (CD says the path is not found).
constexpr std::size_t kDosDirectoryBytes = 1024;

struct DosStateRecord {
    std::uint32_t magic;
    std::uint32_t version;
    char current_drive;  // 'A' to 'H'
    char reserved[7];
    // "\" or "\QUINTREL\WORK": DOS paths from the root, NUL-terminated.
    char directories[kDosStateDrives][kDosDirectoryBytes];
};

// The values a record holds.
struct DosState {
    char drive = 'C';
    std::array<std::string, kDosStateDrives> directories{"\\", "\\", "\\", "\\", "\\", "\\", "\\", "\\"};
};

// "\" or "\NAME\NAME.EXT...": from the root, every component a DOS name.
bool whole_dos_path(std::string_view path);
// The state in a record of this magic and version whose drive is A: to H:
// and whose directories are whole paths of DOS names; nothing otherwise.
std::optional<DosState> read_dos_state(const DosStateRecord& record);
// Writes the whole record. A directory too long for it is written as the
// root, never cut.
void write_dos_state(DosStateRecord& record, const DosState& state);

// Where the record lives: in this process (zeroed, so not yet valid), or in
// a session file, at kDosStateOffset, the file grown to hold it.
class DosStateStore {
public:
    DosStateStore();
    // Raises the BASIC error of the host's refusal.
    static DosStateStore open_session(const std::string& session_path);
    ~DosStateStore();
    DosStateStore(DosStateStore&&) noexcept;
    DosStateStore& operator=(DosStateStore&&) noexcept;
    DosStateStore(const DosStateStore&) = delete;
    DosStateStore& operator=(const DosStateStore&) = delete;

    DosStateRecord& record() { return *m_record; }
    // True when the record is a session file's, which the programs of the
    // session share; false when it is this process's own.
    bool in_session_file() const { return m_mapping != nullptr; }

private:
    void release();
    DosStateRecord* m_record = nullptr;
    void* m_mapping = nullptr;  // nullptr: m_record is this process's own
    std::size_t m_mapped_bytes = 0;
};

// Where the record starts in the session file: after the screen's struct.
extern const std::size_t kDosStateOffset;

// A program that cannot share its caller's record (the caller keeps its
// own, as qtcmd's line console does, and the program opens a session of its
// own) gets a copy of it in an anonymous file whose descriptor the variable
// names; it starts from that state and writes the state it ends with back
// into the file, where the caller takes it. So a drive change or CD made
// by the program is in force for its caller afterwards.
inline constexpr char kDosStateHandoffVariable[] = "QUINTREL_DOS_STATE_FD";
// The anonymous file holding the record, inherited by programs started
// from now on; -1 when none could be made.
int open_dos_state_handoff(const DosStateRecord& record);
// Copies the file's record into record when it is a valid one of this
// magic and version; false (record untouched) otherwise.
bool read_dos_state_handoff(int fd, DosStateRecord& record);
// Writes the record into the file; false when it could not.
bool write_dos_state_handoff(int fd, const DosStateRecord& record);
// The descriptor the variable names when it is a file that can hold a
// record, or -1.
int dos_state_handoff_from_environment();

}  // namespace dos
