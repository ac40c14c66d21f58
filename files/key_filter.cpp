// The key filter: waits for a key and accepts only the keys of a set;
// codes 8 to 27 pass in every set, letters come back as capitals, and an
// extended key comes back as its scan code with the extended flag, so a
// typed capital is never taken for a function or cursor key.
#include "files/qtfiles_flow.h"
#include "platform/devices/keyboard.h"

namespace qtfiles {

namespace {

struct SetText {
    std::string_view singles;
    std::string_view extended;  // scan codes
};

std::string scan_codes(std::initializer_list<int> codes) {
    std::string out;
    for (int code : codes) out.push_back(static_cast<char>(code));
    return out;
}

SetText set_text(KeySet set) {
    using namespace qt::scan;
    static const std::string kRootWalkScans =
        scan_codes({kUp, kPgUp, kDown, kPgDn, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF10, kF8, kDel});
    static const std::string kDirWalkScans = scan_codes({kUp, kDown, kPgDn, kF2, kF3, kF6, kF8, kF7, kF10, kDel});
    static const std::string kFileWalkScans =
        scan_codes({kUp, kDown, kPgDn, kF1, kF2, kF3, kF5, kF8, kF9, kF7, kDel});
    switch (set) {
    case KeySet::Path:
        return {": #?*/@\\1234567890._-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", {}};
    case KeySet::Name: return {"1234567890_-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", {}};
    case KeySet::Rename: return {".@1234567890_-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", {}};
    case KeySet::RootWalk: return {"Ii-UuTtDdVvLlCcRr", kRootWalkScans};
    case KeySet::DirWalk: return {"i-ITtUuDdVvLlCcRr", kDirWalkScans};
    case KeySet::FileWalk: return {"-IiTtDdUuVvLlCcRr", kFileWalkScans};
    }
    return {};
}

}  // namespace

FilteredKey get_filtered_key(qt::Machine& m, KeySet set) {
    const SetText allowed = set_text(set);
    while (true) {
        const std::string key = wait_key(m);
        if (key.size() == 1) {
            const unsigned char code = static_cast<unsigned char>(key[0]);
            if ((code >= 8 && code <= 27) || allowed.singles.find(key[0]) != std::string_view::npos) {
                char accepted = key[0];
                if (accepted >= 'a' && accepted <= 'z') accepted = static_cast<char>(code & 223);
                return {accepted, false};
            }
        } else if (key.size() == 2 && key[0] == '\0') {
            if (allowed.extended.find(key[1]) != std::string_view::npos) return {key[1], true};
        }
        m.tone(45, 1);
    }
}

}  // namespace qtfiles
