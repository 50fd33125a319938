// Writes a few packed executables made by our packer into a fuzzing corpus directory.
#include <cstdio>
#include <string>
#include <vector>

#include "dosdata/test_data.h"
#include "pklite/pklite_pack.h"

// Packs five payloads, from an empty one to a large one with a picture inside, and writes each as
// a numbered file into the directory given. The payloads have fixed seeds, so another run makes
// the same ones; the first file that cannot be written ends the run with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_pklite_seeds CORPUS_DIR\n");
        return 2;
    }
    using namespace molverik;
    std::vector<std::uint8_t> with_picture = testing::make_mixed_payload(70000, 2);
    const std::vector<std::uint8_t> picture = testing::make_picture_block(4);
    // The block is 8 + 2 + 768 + 64000 = 64778 bytes, so from 3000 it ends at 67778, within the
    // 70000.
    std::copy(picture.begin(), picture.end(), with_picture.begin() + 3000);
    const std::vector<std::vector<std::uint8_t>> payloads = {
        {}, {'A'}, std::vector<std::uint8_t>(600, 0x55), testing::make_mixed_payload(3000, 1), with_picture,
    };
    int index = 0;
    for (const auto& payload : payloads) {
        const std::vector<std::uint8_t> file = tools::pklite_pack(payload);
        const std::string path = std::string(argv[1]) + "/seed-packed-" + std::to_string(index++) + ".exe";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "fuzz_pklite_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
