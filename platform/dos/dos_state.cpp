// The session's DOS drive and directory record: checked when read, written
// whole, and kept in this process or mapped from the session file.
#include "platform/dos/dos_state.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/dos/file_view.h"
#include "platform/devices/error.h"
#include "platform/devices/video_memory.h"

namespace dos {

// Turns the session's drive and directory state into a fixed-size block of plain bytes and back,
// and decides where that block lives. Reading goes through one check, which tests the header, the
// drive and each directory before a DosState comes out; writing rebuilds the block from nothing. A
// DosStateStore holds the block on the heap or inside a shared mapping, while the handoff
// functions carry a copy through a descriptor. The bytes are cleared, mapped and written raw, so
// the record must stay trivially copyable with a standard layout.
static_assert(std::is_trivially_copyable_v<DosStateRecord> && std::is_standard_layout_v<DosStateRecord>);

// Aligned past the screen, so the record's fields are aligned in the file.
const std::size_t kDosStateOffset = (sizeof(qt::ScreenState) + 63) / 64 * 64;

// Walks the components between backslashes: "\QUINTREL\WORK" tests "QUINTREL" (cut at 8, nine
// characters dropped), then "WORK", where no further backslash ends the walk. The lone root is
// accepted first because it has no component to test.
bool whole_dos_path(std::string_view path) {
    if (path.empty() || path[0] != '\\') return false;
    if (path.size() == 1) return true;
    std::string_view rest = path.substr(1);
    while (true) {
        const std::size_t cut = rest.find('\\');
        if (!is_valid_83_name(rest.substr(0, cut))) return false;
        if (cut == std::string_view::npos) return true;
        rest.remove_prefix(cut + 1);
    }
}

std::optional<DosState> read_dos_state(const DosStateRecord& record) {
    if (record.magic != kDosStateMagic || record.version != kDosStateVersion) return std::nullopt;
    // 'A' + 8 is 'I', so 'H' is the last letter accepted.
    if (record.current_drive < 'A' || record.current_drive >= 'A' + kDosStateDrives) return std::nullopt;
    DosState state;
    state.drive = record.current_drive;
    for (int i = 0; i < kDosStateDrives; ++i) {
        const char* text = record.directories[i];
        // The search stops at the field's end, so a directory without its NUL is refused instead
        // of being read on into the next one.
        const void* end = std::memchr(text, '\0', kDosDirectoryBytes);
        if (!end) return std::nullopt;
        std::string directory(text, static_cast<const char*>(end));
        if (!whole_dos_path(directory)) return std::nullopt;
        state.directories[static_cast<std::size_t>(i)] = std::move(directory);
    }
    return state;
}

void write_dos_state(DosStateRecord& record, const DosState& state) {
    // Clearing everything first also supplies the closing NULs, since the copy below moves only
    // the characters, and leaves no tail of a longer earlier path.
    std::memset(&record, 0, sizeof record);
    record.magic = kDosStateMagic;
    record.version = kDosStateVersion;
    record.current_drive = state.drive;
    for (int i = 0; i < kDosStateDrives; ++i) {
        const std::string& directory = state.directories[static_cast<std::size_t>(i)];
        // A path of 1023 characters still fits with its NUL; one of 1024 becomes the root.
        const std::string& kept = directory.size() < kDosDirectoryBytes ? directory : std::string("\\");
        std::memcpy(record.directories[i], kept.data(), kept.size());
    }
}

// The caller owns the descriptor returned and closes it.
int open_dos_state_handoff(const DosStateRecord& record) {
    // Inherited on purpose: the program started next reads it.
    const int fd = ::memfd_create("quintrel-dos-state", 0);
    if (fd < 0) return -1;
    if (!write_dos_state_handoff(fd, record)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool read_dos_state_handoff(int fd, DosStateRecord& record) {
    DosStateRecord read{};
    // Reading at offset 0 ignores the file position, which processes that inherited the descriptor
    // share.
    if (::pread(fd, &read, sizeof read, 0) != static_cast<ssize_t>(sizeof read)) return false;
    if (!read_dos_state(read)) return false;
    record = read;
    return true;
}

// Overwrites in place from offset 0, so the file keeps the exact size that
// dos_state_handoff_from_environment requires.
bool write_dos_state_handoff(int fd, const DosStateRecord& record) {
    return ::pwrite(fd, &record, sizeof record, 0) == static_cast<ssize_t>(sizeof record);
}

int dos_state_handoff_from_environment() {
    const char* text = std::getenv(kDosStateHandoffVariable);
    if (!text || !*text) return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    // Text such as "7x" is refused by what follows the number; the upper bound also keeps the cast
    // to int from changing the value.
    if (*end || fd < 0 || fd > 1 << 20) return -1;
    // Only a regular file (an anonymous one is) of the record's size: a
    // descriptor that is something else by now is left alone.
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) != sizeof(DosStateRecord))
        return -1;
    return static_cast<int>(fd);
}

DosStateStore::DosStateStore() : m_record(new DosStateRecord{}) {}

DosStateStore DosStateStore::open_session(const std::string& session_path) {
    const int fd = ::open(session_path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) qt::raise_error(qt::basic_error_from_errno(errno), session_path);
    const std::size_t needed = kDosStateOffset + sizeof(DosStateRecord);
    struct stat st {};
    // A file of a run without the record grows by it: its zeros are no
    // valid record, so the first view writes one.
    if (::fstat(fd, &st) != 0 || (static_cast<std::size_t>(st.st_size) < needed && ::ftruncate(fd, static_cast<off_t>(needed)) != 0)) {
        // Saved before close, which may set errno itself.
        const int e = errno;
        ::close(fd);
        qt::raise_error(qt::basic_error_from_errno(e), session_path);
    }
    // Mapped from the file's start because mmap wants a page-aligned offset, and the record's is
    // only a multiple of 64.
    void* mapping = ::mmap(nullptr, needed, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    const int e = errno;
    ::close(fd);
    if (mapping == MAP_FAILED) qt::raise_error(qt::basic_error_from_errno(e), session_path);
    DosStateStore store;
    // Frees the heap record the constructor made. This must come before m_mapping is set, or
    // release would unmap the file and leak that record.
    store.release();
    store.m_mapping = mapping;
    store.m_mapped_bytes = needed;
    store.m_record = reinterpret_cast<DosStateRecord*>(static_cast<char*>(mapping) + kDosStateOffset);
    return store;
}

DosStateStore::~DosStateStore() { release(); }

// m_mapping alone tells which way the record was obtained. With the fields reset, a second call or
// one on a moved-from store does nothing.
void DosStateStore::release() {
    if (m_mapping)
        ::munmap(m_mapping, m_mapped_bytes);
    else
        delete m_record;
    m_record = nullptr;
    m_mapping = nullptr;
    m_mapped_bytes = 0;
}

// The source is left with no record, so record() must not be called on it until another store is
// moved in.
DosStateStore::DosStateStore(DosStateStore&& other) noexcept
    : m_record(other.m_record), m_mapping(other.m_mapping), m_mapped_bytes(other.m_mapped_bytes) {
    other.m_record = nullptr;
    other.m_mapping = nullptr;
    other.m_mapped_bytes = 0;
}

DosStateStore& DosStateStore::operator=(DosStateStore&& other) noexcept {
    // Without this test, self-assignment would release the record and then lose it.
    if (this != &other) {
        release();
        m_record = other.m_record;
        m_mapping = other.m_mapping;
        m_mapped_bytes = other.m_mapped_bytes;
        other.m_record = nullptr;
        other.m_mapping = nullptr;
        other.m_mapped_bytes = 0;
    }
    return *this;
}

}  // namespace dos
