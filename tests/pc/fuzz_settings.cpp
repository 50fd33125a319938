// Fuzzer for the settings reader: any bytes read or are refused, and whatever reads is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pc/settings.h"

using namespace molverik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Settings s;
    if (!parse_settings(reinterpret_cast<const char*>(data), size, s)) {
        if (format_settings(s) != format_settings(Settings{})) std::abort();  // refused: the defaults
        return 0;
    }
    if (s.music < 0 || s.music > 100 || s.effects < 0 || s.effects > 100) std::abort();
    if (s.window_known && (s.window_w <= 0 || s.window_h <= 0)) std::abort();
    const std::string text = format_settings(s);
    Settings back;
    if (!parse_settings(text.data(), text.size(), back) || format_settings(back) != text) std::abort();
    return 0;
}
