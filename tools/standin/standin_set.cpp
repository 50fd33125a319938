// Writes the whole stand-in game directory: three packed executables, the module and the speech files.
#include "standin/standin_set.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "mod_writer/mod_writer.h"
#include "pklite/pklite_pack.h"
#include "standin/standin_music.h"
#include "standin/standin_pictures.h"
#include "standin/standin_speech.h"

namespace molverik::tools {

namespace {

// Draws three pictures, wraps each one's RIX3 block in a filler program image, packs it and saves
// it, then saves a composed song and one speech file for each entry of the line table. The README
// comes last because its text depends on how many speech files ended up as tones. A file that
// cannot be written is noted and clears the overall success flag, but the remaining files are
// still attempted; only a failure to make the directory stops the work early.
bool write_file(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose comes first in the test so that the file is closed even after a short write, and so
    // that an error in flushing the last buffered bytes counts as failure.
    return std::fclose(f) == 0 && ok;
}

void note(const StandinOptions& options, const std::string& text) {
    if (options.log != nullptr) std::fprintf(options.log, "%s\n", text.c_str());
}

// Needs the final tone_files count, since one or more tone files add a paragraph. Lines end in CR
// LF, as DOS text does.
std::string readme_text(const StandinResult& result) {
    std::string text =
        "MOLVERIK STAND-IN DATA\r\n"
        "\r\n"
        "Every file in this directory was made by make-standin-data, a tool of the\r\n"
        "molverik project, entirely by its own code. None of it comes from the\r\n"
        "original DOS game: the pictures are drawn by the tool, the music is\r\n"
        "composed by it, and the speech is made with espeak-ng.\r\n"
        "\r\n"
        "To play the real game, point molverik at a directory that holds the DOS\r\n"
        "game's own files: molverik /path/to/the/game\r\n"
        "\r\n"
        "MOLVERIK.EXE  the town map      ZOPPA_#1.EXE  the title picture\r\n"
        "ZOPPA_#2.EXE  the street scene  SAVELMA.QRD   the music\r\n"
        "No HISCORE.QRD: the game shows its built-in table until the first entry.\r\n"
        "\r\n";
    if (result.tone_files > 0) {
        text +=
            "espeak-ng was not found when this set was made: the speech files hold\r\n"
            "tones instead of speech. Install espeak-ng and make the set again.\r\n\r\n";
    }
    text += "The spoken lines (Finnish):\r\n";
    for (const SpeechLine& line : speech_lines()) {
        char head[16];
        // Numbers of one or two digits give 8 characters, so the texts line up and the buffer has
        // room.
        std::snprintf(head, sizeof head, "%2d.PUH  ", line.number);
        text += head;
        text += line.text;
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::vector<std::uint8_t> standin_executable(const std::vector<std::uint8_t>& rix_block, const char* name) {
    // A little of what an unpacked program image holds before and after its
    // data: code-like bytes, a message, some tables.
    std::vector<std::uint8_t> image;
    const std::string banner = std::string(name) + ": stand-in data made by make-standin-data, not the original game.$";
    for (int i = 0; i < 512; ++i) image.push_back(static_cast<std::uint8_t>((i * 37 + 11) & 0xFF));
    image.insert(image.end(), banner.begin(), banner.end());
    for (int i = 0; i < 300; ++i) image.push_back(0);
    // The block's offset moves with the length of the name: a 12-character name makes a 78-byte
    // banner, so the block starts at 512 + 78 + 300 = 890.
    image.insert(image.end(), rix_block.begin(), rix_block.end());
    for (int i = 0; i < 1024; ++i) image.push_back(static_cast<std::uint8_t>(i & 0xFF));
    return pklite_pack(image);
}

StandinResult write_standin_set(const std::string& dir, const StandinOptions& options) {
    StandinResult result;
    std::error_code error;
    const std::filesystem::path root(dir);
    // A directory that already exists is no error here, so a set can be written again over an old
    // one.
    std::filesystem::create_directories(root, error);
    if (error) {
        note(options, "cannot make the directory " + dir + ": " + error.message());
        return result;
    }
    bool ok = true;
    // Captures ok by reference and only ever clears it, so a later success cannot hide an earlier
    // failure.
    auto save = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        if (!write_file(root / name, bytes.data(), bytes.size())) {
            note(options, std::string("cannot write ") + name);
            ok = false;
        }
    };

    save("MOLVERIK.EXE", standin_executable(rix_block(draw_map_picture()), "MOLVERIK.EXE"));
    save("ZOPPA_#1.EXE", standin_executable(rix_block(draw_intro_picture()), "ZOPPA_#1.EXE"));
    save("ZOPPA_#2.EXE", standin_executable(rix_block(draw_ride_picture()), "ZOPPA_#2.EXE"));
    save("SAVELMA.QRD", write_mod(make_standin_song()));

    // The process id keeps two runs on the same directory from sharing a scratch file.
    const std::string scratch = (root / (".speech-" + std::to_string(getpid()) + ".wav")).string();
    for (const SpeechLine& line : speech_lines()) {
        const SpeechResult speech = make_speech(line, options.espeak, scratch);
        // Counted by how the bytes were made, before the write is tried, so a failed write shows
        // in ok and not in these counts.
        if (speech.spoken) {
            ++result.spoken_files;
        } else {
            ++result.tone_files;
        }
        const std::string name = std::to_string(line.number) + ".PUH";
        if (!write_file(root / name, speech.bytes.data(), speech.bytes.size())) {
            note(options, "cannot write " + name);
            ok = false;
        }
    }
    if (result.tone_files > 0) {
        note(options, "espeak-ng could not be run: " + std::to_string(result.tone_files) +
                          " speech files hold tones instead of Finnish speech");
    }
    const std::string readme = readme_text(result);
    if (!write_file(root / "README.TXT", readme.data(), readme.size())) {
        note(options, "cannot write README.TXT");
        ok = false;
    }
    result.ok = ok;
    return result;
}

}  // namespace molverik::tools
