// libFuzzer target: the unpacker and the picture search on any file, and our packer's round trip on any payload.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "dosdata/pictures.h"
#include "dosdata/pklite.h"
#include "pklite/pklite_pack.h"

namespace {

using namespace molverik;

// The unpacker stops at 1 MiB of output whatever the input; this bound only
// keeps each run of our packer's round trip short.
constexpr std::size_t max_input = 128 * 1024;

void check_picture(std::span<const std::uint8_t> buf) {
    const std::uint8_t* p = find_rix_picture(buf);
    if (p == nullptr) return;
    const std::uint8_t* begin = buf.data();
    if (p < begin || static_cast<std::size_t>(p - begin) + rix_block_size > buf.size()) std::abort();
    if (std::memcmp(p, "RIX3\x40\x01\xC8\x00", 8) != 0) std::abort();
}

void unpack_and_search(std::span<const std::uint8_t> file) {
    if (const auto image = pklite_unpack(file)) check_picture(*image);
    check_picture(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > max_input) return 0;
    const std::span<const std::uint8_t> input(data, size);

    // The input as a whole file (the seeds are packed files) ...
    unpack_and_search(input);

    // ... and as a bare stream behind a header of the accepted variant, so
    // that every input reaches the decoder.
    std::vector<std::uint8_t> framed(752, 0);
    framed[0] = 'M';
    framed[1] = 'Z';
    framed[29] = 0x30;
    std::memcpy(framed.data() + 30, "PKLITE", 6);
    framed.insert(framed.end(), input.begin(), input.end());
    unpack_and_search(framed);

    // Whatever the payload, our packer's file unpacks to exactly it.
    const auto back = pklite_unpack(tools::pklite_pack(input));
    if (!back || *back != std::vector<std::uint8_t>(input.begin(), input.end())) std::abort();
    return 0;
}
