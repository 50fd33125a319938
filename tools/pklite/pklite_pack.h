// Our own PKLITE packer (extra-compression, large-model variant), for tests and the stand-in data.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace molverik::tools {

// A complete packed DOS executable whose compressed stream unpacks to
// exactly `payload`: an "MZ" header, the version word with flags 0x30,
// "PKLITE" at offset 30, padding to offset 752, then the stream.
std::vector<std::uint8_t> pklite_pack(std::span<const std::uint8_t> payload);

}  // namespace molverik::tools
