// make-standin-data DIR: writes a complete game directory made by our own code, for trying molverik without the DOS game.
#include <cstdio>
#include <cstring>

#include "standin/standin_set.h"

int main(int argc, char** argv) {
    const char* dir = nullptr;
    molverik::tools::StandinOptions options;
    options.log = stderr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tones") == 0) {
            options.espeak = "";  // no program: tones
        } else if (dir == nullptr) {
            dir = argv[i];
        } else {
            dir = nullptr;
            break;
        }
    }
    if (dir == nullptr) {
        std::fprintf(stderr, "usage: make-standin-data [--tones] DIR\n");
        return 2;
    }
    const molverik::tools::StandinResult result = molverik::tools::write_standin_set(dir, options);
    if (!result.ok) return 1;
    std::printf("stand-in game data written to %s (%d spoken lines, %d of tones)\n", dir, result.spoken_files,
                result.tone_files);
    return 0;
}
