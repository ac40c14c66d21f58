// The DOS names taken in one directory while its names are given out, held
// as the places of their entries in the directory's list: a slot of four
// bytes per name rather than a copy of it, so that a directory of 100,000
// long names is named without a node per name. Used by dos_names.cpp and
// alias_store.cpp only.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_view.h"

namespace dos {

class EntryNameSet {
public:
    // Names of these entries (their dos_name, which must not change while
    // they are in the set), each entry once at most.
    explicit EntryNameSet(const std::vector<NamedEntry>& entries) : m_entries(entries) {
        std::size_t slots = 16;
        while (slots < entries.size() * 2) slots *= 2;
        m_slots.assign(slots, kEmpty);
    }
    bool contains(std::string_view name) const { return m_slots[find(name)] != kEmpty; }
    // Adds the name of the entry at `at`; false (nothing added) when the
    // set has that name already.
    bool insert(std::uint32_t at) {
        const std::size_t slot = find(m_entries[at].dos_name);
        if (m_slots[slot] != kEmpty) return false;
        m_slots[slot] = at;
        return true;
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    // The slot of the name, or the empty slot where it would go.
    std::size_t find(std::string_view name) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(name) & mask;; slot = (slot + 1) & mask)
            if (m_slots[slot] == kEmpty || m_entries[m_slots[slot]].dos_name == name) return slot;
    }

    const std::vector<NamedEntry>& m_entries;
    std::vector<std::uint32_t> m_slots;
};

// Gives each entry of `fresh` (an entry still without a DOS name) the
// lowest NAME~N.EXT of its base and extension that neither the set nor
// `freed` holds, in byte order of their host names, and adds it to the set.
void number_aliases(std::vector<NamedEntry>& entries, std::vector<std::uint32_t> fresh, EntryNameSet& taken,
                    const std::set<std::string>& freed);

}  // namespace dos
