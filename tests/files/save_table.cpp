// save-table DIR TEXT: saves TEXT as the high-score table of the game folder DIR, as the game does, for tests that watch a save from outside.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "files/data_files.h"
#include "files/saved_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: save-table DIR TEXT\n", stderr);
        return 2;
    }
    molverik::set_data_dir(argv[1]);
    const auto* text = reinterpret_cast<const std::uint8_t*>(argv[2]);
    return molverik::save_data_file("hiscore.qrd", {text, std::strlen(argv[2])}) ? 0 : 1;
}
