// Writes the whole stand-in game directory: three packed executables, the module and the speech files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace molverik::tools {

struct StandinOptions {
    std::string espeak = "espeak-ng";  // the speech program; one that is missing gives tones
    std::FILE* log = nullptr;          // progress and notes, or none
};

struct StandinResult {
    bool ok = false;       // every file was written
    int spoken_files = 0;  // speech files made by espeak-ng
    int tone_files = 0;    // speech files made of tones instead
};

// A DOS executable of our own, packed by our packer, whose unpacked image
// holds the RIX3 block among other bytes.
std::vector<std::uint8_t> standin_executable(const std::vector<std::uint8_t>& rix_block, const char* name);

// Writes MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD, 1.PUH to
// 24.PUH and README.TXT into dir, which is made if missing.
StandinResult write_standin_set(const std::string& dir, const StandinOptions& options);

}  // namespace molverik::tools
