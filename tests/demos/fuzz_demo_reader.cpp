// Fuzzes the demo reader: any bytes are refused or read record by record without leaving the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "demo/demo_file.h"

using namespace molverik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const DemoCheck check = check_demo(bytes);
    if (!check.error.empty()) return 0;
    // As playback reads it: every record of the playable part, and no more.
    DemoReader reader{bytes, check.body, check.playable_end};
    std::uint32_t frames = 0;
    while (!demo_at_end(reader)) {
        const std::uint8_t tag = peek_demo_tag(reader);
        skip_demo_tag(reader);
        if (tag == demo_tag_pump) {
            DemoInput input;
            read_demo_pump(reader, input);
            if (input.key_count > 63 || input.mouse_x > 639 || input.mouse_y > 199) std::abort();
        } else if (tag == demo_tag_ticks) {
            read_demo_ticks(reader);
        } else if (tag == demo_tag_frame) {
            ++frames;
        } else if (tag != demo_tag_quiet_pump) {
            std::abort();
        }
        if (reader.at > check.playable_end) std::abort();
    }
    if (frames != check.frames) std::abort();
    return 0;
}
