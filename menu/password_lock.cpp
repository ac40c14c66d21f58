// The password lock: QTL.17 holds a salted Argon2id digest (libsodium's
// crypto_pwhash_str, which carries its salt and parameters) of the typed
// password in capitals or of the four-click sequence, with the
// complete-system and mouse flags. The earlier 13-character record with the
// password in the clear is still accepted once and then replaced by the
// digest form. A typed secret is wiped as soon as its check or digest is done.
#include <sodium.h>

#include <cctype>

#include "menu/main_screen.h"
#include "menu/prompt_editor.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "menu/start.h"
#include "menu/utilities.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "platform/devices/system_file.h"

namespace qtmenu {

namespace {

constexpr const char* kLockFile = "QTL.17";
constexpr int kTypedLength = 7;
constexpr std::size_t kClicks = 4;

// The digest form: complete-system flag, mouse flag, the digest string. Its
// length (130) tells it from the earlier form (13).
const qt::RecordLayout kDigestLayout{1, 1, crypto_pwhash_STRBYTES};
// The earlier form: password (7, in the clear), complete-system flag, mouse
// flag, click sequence (4, in the clear).
const qt::RecordLayout kEarlierLayout{7, 1, 1, 4};

enum class LockForm { None, Digest, Earlier, Unreadable };

struct Lock {
    LockForm form = LockForm::None;
    std::string complete_system;  // "1": a wrong answer halts the system
    std::string mouse_flag;       // "1": the password is the click sequence
    std::string digest;           // digest form
    std::string password, clicks; // earlier form, in the clear
};

void wipe(std::string& secret) {
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

std::string upper_case(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

long lock_file_length(qt::Machine& m) {
    if (!m.files.exists(kLockFile)) return 0;
    return qt::RecordFile(m.files, kLockFile, qt::RecordLayout{1}).count();
}

// Something at QTL.17 that is no regular file (a directory, a FIFO): a
// lock whose flags nobody can read, never no lock.
bool lock_of_another_kind(qt::Machine& m) {
    const dos::ResolvedPath path = m.files.resolve(kLockFile);
    return path.exists && (path.is_directory || qt::stands_as_other_kind(path.host_path));
}

Lock read_lock_record(qt::Machine& m) {
    const long length = lock_file_length(m);
    Lock lock;
    if (length == 0) return lock;
    if (length == static_cast<long>(kDigestLayout.length())) {
        const qt::Record r = qt::RecordFile(m.files, kLockFile, kDigestLayout).read(1);
        lock.form = LockForm::Digest;
        lock.complete_system = r[0];
        lock.mouse_flag = r[1];
        lock.digest = qt::rtrim(r[2]);
    } else if (length == static_cast<long>(kEarlierLayout.length())) {
        qt::Record r = qt::RecordFile(m.files, kLockFile, kEarlierLayout).read(1);
        lock.form = LockForm::Earlier;
        lock.password = r[0];
        lock.complete_system = r[1];
        lock.mouse_flag = r[2];
        lock.clicks = r[3];
        wipe(r[0]);
        wipe(r[3]);
    } else {
        lock.form = LockForm::Unreadable;
    }
    return lock;
}

// A lock record that cannot be read as one refuses every answer, as a
// damaged one does.
Lock read_lock(qt::Machine& m) {
    Lock unreadable;
    unreadable.form = LockForm::Unreadable;
    try {
        return lock_of_another_kind(m) ? unreadable : read_lock_record(m);
    } catch (const qt::BasicError&) {
        return unreadable;
    }
}

std::string make_digest(const std::string& secret) {
    if (sodium_init() < 0) qt::raise_error(qt::err::kOutOfMemory, "libsodium");
    char digest[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(digest, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        qt::raise_error(qt::err::kOutOfMemory, "password digest");
    return digest;
}

// Writes the digest form over record 1, then cuts anything after it, so
// that a write that stops half-way never leaves an empty file (no lock).
void store_lock(qt::Machine& m, const std::string& secret, const std::string& mouse_flag,
                const std::string& complete_system) {
    const std::string digest = make_digest(secret);
    qt::RecordFile file(m.files, kLockFile, kDigestLayout);
    file.write(1, qt::Record{{complete_system, mouse_flag, digest}});
    file.truncate(1);
}

// The entry against the lock: the typed password in capitals, or the
// clicked sequence. A record of neither form never matches.
bool entry_matches(const Lock& lock, const std::string& entry) {
    const bool clicks = lock.mouse_flag == "1";
    switch (lock.form) {
    case LockForm::Digest:
        if (sodium_init() < 0) return false;
        return crypto_pwhash_str_verify(lock.digest.c_str(), entry.data(), entry.size()) == 0;
    case LockForm::Earlier: {
        std::string stored = clicks ? lock.clicks : upper_case(qt::rtrim(lock.password));
        const bool same = stored == entry;
        wipe(stored);
        return same;
    }
    case LockForm::None:
    case LockForm::Unreadable: break;
    }
    return false;
}

// The plain refusal ends qtmenu; with the complete-system flag the
// machine stays halted, answering every key with the same notice.
Next refuse(qt::Machine& m, QtMenu& s, const Lock& lock) {
    if (lock.complete_system == "1") return total_access_denied(m, s);
    m.console.print_at(22, 5, "      Access Denied      ");
    m.console.locate(1, 1);
    s.exit_code = 1;
    return Next::End;
}

// The check of an entry at the start; the secret is wiped whatever the
// outcome.
Next check_entry(qt::Machine& m, QtMenu& s, std::string& entry) {
    const Lock lock = read_lock(m);
    std::string secret = lock.mouse_flag == "1" ? entry : upper_case(entry);
    wipe(entry);
    const bool matches = entry_matches(lock, secret);
    // The earlier form's clear text is replaced by a digest of the same
    // password, with the same flags.
    if (matches && lock.form == LockForm::Earlier) store_lock(m, secret, lock.mouse_flag, lock.complete_system);
    wipe(secret);
    if (!matches) return refuse(m, s, lock);
    return start_after_lock(m, s);
}

// Four clicks of the left ("L") or right ("R") button; keys do nothing.
Next read_click_sequence(qt::Machine& m, QtMenu& s) {
    hide_pointer(m);
    std::string clicks;
    bool held = false;
    while (clicks.size() < kClicks) {
        while (!m.inkey().empty()) {
        }
        const int buttons = m.mouse.call(3).bx;
        const bool pressed = buttons != 0;
        if (pressed && !held && (buttons == 1 || buttons == 2)) {
            clicks += buttons == 1 ? 'L' : 'R';
            m.console.print_at(22, 22, qt::number_text(static_cast<double>(clicks.size())));
            reset_mouse(m);
            setup_pointer(m);
            hide_pointer(m);
        }
        held = pressed;
        if (clicks.size() < kClicks) m.pass_until_input();
    }
    return check_entry(m, s, clicks);
}

void lower_edge_and_text_colour(qt::Machine& m, const QtMenu& s) {
    redraw_box_lower_edge(m, s);
    on_background(m, s, s.colours.text);
}

// Typed "L" and "R" (either case) until there are four; other keys are
// ignored. The sequence so far shows at row 22, column 41.
std::string type_click_sequence(qt::Machine& m, const QtMenu& s) {
    clear_prompt_line(m, s);
    m.console.print_at(8, 6, "You can assign any four clicks you wish, Example: L,L,R,L");
    m.console.print_at(22, 6, "Type your sequence of 4 L's & R's (    )");
    std::string clicks;
    while (clicks.size() < kClicks) {
        const std::string key = wait_key(m);
        if (key == "L" || key == "l") clicks += 'L';
        if (key == "R" || key == "r") clicks += 'R';
        m.console.print_at(22, 41, clicks);
    }
    clear_prompt_line(m, s);
    clear_message_line(m, s);
    return clicks;
}

// The complete-system question, then the new digest and flags; the dialog
// closes by loading the screen image back.
void store_new_password(qt::Machine& m, std::string& secret, const std::string& mouse_flag) {
    m.tone(45, 2);
    m.console.cursor(false);
    m.console.print_at(22, 6, "Make this the password for the COMPLETE SYSTEM (y\\N)");
    const std::string answer = wait_key(m);
    const std::string complete_system = answer == "Y" || answer == "y" ? "1" : "0";
    store_lock(m, secret, mouse_flag, complete_system);
    wipe(secret);
    load_screen_image(m);
}

}  // namespace

std::optional<Next> set_password(qt::Machine& m, QtMenu& s) {
    const bool first = lock_file_length(m) == 0;
    on_background(m, s, s.colours.text);
    if (first) {
        clear_prompt_line(m, s);
        clear_message_line(m, s);
        lower_edge_and_text_colour(m, s);
        m.console.print_at(22, 6, "Enter password (       ) Copy this down!");
        return start_editor(s, 22, context::kPasswordNew, kTypedLength);
    }
    lower_edge_and_text_colour(m, s);
    clear_message_line(m, s);
    m.console.print_at(22, 6, "Would you like to use the mouse for the password? (y\\N)  ");
    const std::string answer = wait_key(m);
    if (answer != "Y" && answer != "y") {
        clear_prompt_line(m, s);
        m.console.print_at(22, 6, "Enter NEW password (       )");
        return start_editor(s, 26, context::kPasswordRepeat, kTypedLength);
    }
    std::string clicks = type_click_sequence(m, s);
    store_new_password(m, clicks, "1");
    return std::nullopt;
}

Next password_entered(qt::Machine& m, QtMenu& s, int context_code) {
    std::string& entry = s.editor.entry_text;
    if (context_code == context::kPasswordUnlock) return check_entry(m, s, entry);
    if (context_code == context::kPasswordNew) {
        std::string secret = upper_case(entry);
        wipe(entry);
        store_lock(m, secret, "0", "0");
        wipe(secret);
        load_screen_image(m);
        return utilities_closed(m, s);
    }
    // A new password for an existing lock; an empty entry keeps the old one.
    if (entry.empty()) {
        load_screen_image(m);
        return utilities_closed(m, s);
    }
    std::string secret = upper_case(entry);
    wipe(entry);
    store_new_password(m, secret, "0");
    return utilities_closed(m, s);
}

std::optional<Next> access_lock_at_start(qt::Machine& m, QtMenu& s) {
    const Lock lock = read_lock(m);
    if (lock.form == LockForm::None) return std::nullopt;
    m.console.color(6, 0);
    m.console.print_at(19, 9, "Access to Quintrel");
    m.console.print_at(21, 4, std::string(28, '?'));
    m.console.print_at(22, 4, "? Enter Password (       ) ?");
    m.console.print_at(23, 4, std::string(28, '?'));
    if (lock.mouse_flag == "1") return read_click_sequence(m, s);
    Next next = start_editor(s, 22, context::kPasswordUnlock, kTypedLength);
    m.console.cursor(false);
    return next;
}

Next total_access_denied(qt::Machine& m, QtMenu&) {
    while (true) {
        m.tone(71, 5);
        m.tone(61, 5);
        m.tone(41, 7);
        m.console.print_at(22, 5, "   Total Access Denied   ");
        m.console.print_at(12, 19, "System shut down, turn OFF the computer!");
        m.console.print_at(14, 19, "Access to the complete system is denied!");
        wait_key(m);
    }
}

}  // namespace qtmenu
