// The key decoder fed in random chunks at random moments: no crash, nothing
// left waiting once the timeout has passed, and only events a program can
// take (keys of one character or 0 and a scan code, mice on the screen).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

bool valid(const qt::InputEvent& e) {
    using Kind = qt::InputEvent::Kind;
    if (e.kind == Kind::Mouse)
        return e.mouse.row >= 1 && e.mouse.row <= 25 && e.mouse.column >= 1 && e.mouse.column <= 80 &&
               e.mouse.buttons >= 0 && e.mouse.buttons <= 7;
    if (e.kind == Kind::Refused) return e.key.empty();
    if (e.kind != Kind::Key) return false;
    if (e.key.size() == 1) return e.key[0] != 0;
    return e.key.size() == 2 && e.key[0] == 0 && e.key[1] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the terminal kind; then each chunk is a header
    // byte (its length and the milliseconds before it) and its bytes.
    qt::keys::KeyDecoder decoder({std::chrono::milliseconds(40), (data[0] & 1) != 0});
    std::vector<qt::InputEvent> events;
    auto now = qt::keys::KeyDecoder::TimePoint{} + std::chrono::hours(1);
    std::size_t at = 1;
    while (at < size) {
        std::uint8_t header = data[at++];
        std::size_t length = std::min<std::size_t>(header & 0x1F, size - at);
        now += std::chrono::milliseconds((header >> 5) * 15);
        decoder.expire(now, events);
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now, events);
        at += length;
    }
    decoder.expire(now + std::chrono::seconds(1), events);
    if (decoder.pending()) std::abort();
    for (const auto& e : events)
        if (!valid(e)) std::abort();
    return 0;
}
