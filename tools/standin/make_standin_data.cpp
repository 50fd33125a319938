// make-standin-data DIR: writes a complete game directory made by our own code, for trying molverik without the DOS game.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_bundle.h"
#include "pklite/file_bytes.h"
#include "standin/standin_set.h"
#include "tool_options.h"

using namespace molverik;

namespace {

constexpr char usage[] =
    "usage: make-standin-data [--tones] [--bundle FILE] DIR\n"
    "  writes the stand-in set into DIR (made if missing)\n"
    "  --tones        tones instead of speech by espeak-ng\n"
    "  --bundle FILE  also the whole set as one file, as the Windows program carries it\n";

// Every file of the set, in the order of their names, as one bundle.
bool write_bundle(const std::string& dir, const char* out) {
    // Takes the regular files directly in dir, including any that were there before this run;
    // subdirectories are not entered.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so without the sort the same set could yield
    // different bundles.
    std::sort(names.begin(), names.end());
    std::vector<std::vector<std::uint8_t>> contents;
    std::vector<BundledFile> files;
    for (const std::string& name : names) {
        auto bytes = tools::read_whole_file((std::filesystem::path(dir) / name).string().c_str());
        // One unreadable file fails the whole bundle, before anything is written to out.
        if (!bytes) return false;
        contents.push_back(std::move(*bytes));
    }
    // A second pass, once names and contents have stopped growing: an entry made earlier could be
    // left pointing at strings or bytes that a growing vector has moved. Both vectors also outlive
    // the make_file_bundle call.
    for (std::size_t i = 0; i < names.size(); ++i) files.push_back({names[i], contents[i]});
    const std::vector<std::uint8_t> bundle = make_file_bundle(files);
    // An empty result counts as failure, and then out is not touched.
    return !bundle.empty() && tools::write_whole_file(out, bundle);
}

}  // namespace

int main(int argc, char** argv) {
    if (tools::answer_help(argc, argv, usage)) return 0;
    const char* dir = nullptr;
    const char* bundle = nullptr;
    tools::StandinOptions options;
    options.log = stderr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tones") == 0) {
            options.espeak = "";  // no program: tones
        } else if (std::strcmp(argv[i], "--bundle") == 0 && i + 1 < argc) {
            bundle = argv[++i];
        } else if (dir == nullptr) {
            dir = argv[i];
        } else {
            return tools::usage_error(usage);
        }
    }
    if (dir == nullptr) return tools::usage_error(usage);
    // Both names are checked before the first file is written, so a mistyped option leaves nothing
    // behind.
    if (tools::refuse_option_as_output("make-standin-data", dir) ||
        (bundle != nullptr && tools::refuse_option_as_output("make-standin-data", bundle))) {
        return 2;
    }
    const tools::StandinResult result = tools::write_standin_set(dir, options);
    if (!result.ok) return 1;
    // Comes after write_standin_set because the bundle is read back from the files in dir. If it
    // fails, the set itself stays in place, but the exit code is 1.
    if (bundle != nullptr && !write_bundle(dir, bundle)) {
        std::fprintf(stderr, "make-standin-data: cannot write %s\n", bundle);
        return 1;
    }
    std::printf("stand-in game data written to %s (%d spoken lines, %d of tones)\n", dir, result.spoken_files,
                result.tone_files);
    return 0;
}
