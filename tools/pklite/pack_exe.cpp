// pack-exe PAYLOAD OUT.EXE: wrap any payload in a PKLITE executable (extra compression, large model).
#include <cstdio>

#include "pklite/file_bytes.h"
#include "pklite/pklite_pack.h"
#include "tool_options.h"

using namespace molverik::tools;

// Reads the payload, packs it in memory and only then opens the output, so an unreadable payload
// leaves an existing output file untouched.
int main(int argc, char** argv) {
    constexpr char usage[] = "usage: pack-exe PAYLOAD OUT.EXE\n";
    if (answer_help(argc, argv, usage)) return 0;
    if (argc != 3) return usage_error(usage);
    if (refuse_option_as_output("pack-exe", argv[2])) return 2;
    const auto payload = read_whole_file(argv[1]);
    // This tests whether the read succeeded, not the size: an empty payload is packed too, into a
    // stream holding just the end marker.
    if (!payload) {
        std::fprintf(stderr, "pack-exe: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!write_whole_file(argv[2], pklite_pack(*payload))) {
        std::fprintf(stderr, "pack-exe: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
