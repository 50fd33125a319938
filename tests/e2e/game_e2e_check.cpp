// game-e2e-check: what the end-to-end game tests ask of a screenshot or of the recorded audio.
//
//   game-e2e-check picture SHOT.png GAME_DIR/NAME.EXE MIN_SHARE [X Y W H]
//       the window shows the executable's picture, scaled into the largest
//       centred 4:3 rectangle (or into the rectangle given): at least
//       MIN_SHARE of the picture's pixels (sampled at their centres) match
//   game-e2e-check same SHOT.png OTHER.png MAX_DIFFERING
//       two screenshots of one size differ in at most MAX_DIFFERING pixels
//   game-e2e-check colour SHOT.png RRGGBB MIN_COUNT
//       at least MIN_COUNT pixels of the screenshot have this colour
//   game-e2e-check nocolour SHOT.png RRGGBB MAX_COUNT
//       at most MAX_COUNT pixels have it
//   game-e2e-check pixel SHOT.png X Y RRGGBB
//       the screenshot's pixel (X, Y) has this colour
//   game-e2e-check sharp SHOT.png
//       the window shows the 720x400 text screen sharp: in the largest
//       centred 4:3 rectangle, the pixel at the middle of every text pixel's
//       block is one of the 16 text colours, never a blend of two
//   game-e2e-check speech AUDIO.raw SAMPLE.PUH PERIOD
//       the recording (signed 16-bit mono at 22095 Hz) holds the speech
//       sample as the mixer plays it at PERIOD, within its first 12 seconds
//   game-e2e-check seed GAME...
//       prints the least seed under which one run plays its games as
//       planned, each GAME as support/seed_plan.h reads it ("he+": the
//       hotel clicked, Esc at the next ride, the score entered); status 1
//       when no seed below 10^8 does
// Exit status 0 when the check holds, 1 when not, 2 on bad input; one line
// on standard output says what was found.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dosdata/pictures.h"
#include "dosdata/pklite.h"
#include "png/png_file.h"
#include "support/seed_plan.h"

namespace {

using namespace molverik;

std::vector<std::uint8_t> read_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool close_to(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

// Where the window shows the emulated screen: the largest 4:3 rectangle,
// centred, unless the caller names a box (w and h above 0).
struct Letterbox {
    int left = 0;
    int top = 0;
    int w = 0;
    int h = 0;
};

Letterbox letterbox_of(const tools::PngImage& shot) {
    Letterbox box{0, 0, shot.width, shot.width * 3 / 4};
    if (box.h > shot.height) {
        box.h = shot.height;
        box.w = shot.height * 4 / 3;
    }
    box.left = (shot.width - box.w) / 2;
    box.top = (shot.height - box.h) / 2;
    return box;
}

int check_picture(const char* shot_path, const char* exe_path, double min_share, Letterbox given) {
    tools::PngImage shot;
    if (!tools::read_png(shot_path, &shot)) return 2;
    const std::vector<std::uint8_t> raw = read_bytes(exe_path);
    const auto image = pklite_unpack(raw);
    const std::uint8_t* picture = image ? find_rix_picture(*image) : find_rix_picture(raw);
    if (picture == nullptr) return 2;
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = picture[rix_palette_offset + i * 3 + c] & 0x3Fu;
            rgb = rgb << 8 | (v << 2 | v >> 4);
        }
        colours[i] = rgb;
    }
    Letterbox box = letterbox_of(shot);
    if (given.w > 0 && given.h > 0) {
        if (given.left < 0 || given.top < 0 || given.left + given.w > shot.width || given.top + given.h > shot.height) {
            return 2;
        }
        box = given;
    }
    int matched = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int sx = box.left + static_cast<int>((x + 0.5) * box.w / 320);
            const int sy = box.top + static_cast<int>((y + 0.5) * box.h / 200);
            const std::uint32_t seen = shot.pixels[static_cast<std::size_t>(sy * shot.width + sx)];
            if (close_to(seen, colours[picture[rix_pixels_offset + y * 320 + x]], 12)) ++matched;
        }
    }
    const double share = matched / 64000.0;
    std::printf("%.3f of the picture's pixels on screen\n", share);
    return share >= min_share ? 0 : 1;
}

int check_same(const char* shot_path, const char* other_path, long max_differing) {
    tools::PngImage shot;
    tools::PngImage other;
    if (!tools::read_png(shot_path, &shot) || !tools::read_png(other_path, &other)) return 2;
    if (shot.width != other.width || shot.height != other.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", shot.width, shot.height, other.width, other.height);
        return 1;
    }
    long differing = 0;
    for (std::size_t i = 0; i < shot.pixels.size(); ++i)
        differing += close_to(shot.pixels[i], other.pixels[i], 12) ? 0 : 1;
    std::printf("%ld pixels differ\n", differing);
    return differing <= max_differing ? 0 : 1;
}

int check_colour(const char* shot_path, const char* hex, long min_count, long max_count) {
    tools::PngImage shot;
    if (!tools::read_png(shot_path, &shot)) return 2;
    const std::uint32_t wanted = static_cast<std::uint32_t>(std::strtoul(hex, nullptr, 16));
    long count = 0;
    for (std::uint32_t p : shot.pixels) count += close_to(p, wanted, 8);
    std::printf("%ld pixels of %s\n", count, hex);
    return count >= min_count && count <= max_count ? 0 : 1;
}

void fft(std::vector<std::complex<double>>& a, bool inverse) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * 3.14159265358979323846 / static_cast<double>(len) * (inverse ? 1 : -1);
        const std::complex<double> w_len(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= w_len;
            }
        }
    }
    if (inverse) {
        for (auto& x : a) x /= static_cast<double>(n);
    }
}

int check_pixel(const char* shot_path, int x, int y, const char* hex) {
    tools::PngImage shot;
    if (!tools::read_png(shot_path, &shot) || x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 2;
    const std::uint32_t seen = shot.pixels[static_cast<std::size_t>(y * shot.width + x)];
    std::printf("pixel (%d, %d) is %06X\n", x, y, seen);
    return close_to(seen, static_cast<std::uint32_t>(std::strtoul(hex, nullptr, 16)), 8) ? 0 : 1;
}

int check_sharp(const char* shot_path) {
    tools::PngImage shot;
    if (!tools::read_png(shot_path, &shot)) return 2;
    constexpr std::uint32_t text_colours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const Letterbox box = letterbox_of(shot);
    long blended = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 720; ++x) {
            const int sx = box.left + static_cast<int>((x + 0.5) * box.w / 720);
            const int sy = box.top + static_cast<int>((y + 0.5) * box.h / 400);
            const std::uint32_t seen = shot.pixels[static_cast<std::size_t>(sy * shot.width + sx)] & 0xFFFFFF;
            blended += std::none_of(std::begin(text_colours), std::end(text_colours),
                                    [&](std::uint32_t colour) { return close_to(seen, colour, 8); });
        }
    }
    std::printf("%ld of 288000 text pixels blended, in a %dx%d picture\n", blended, box.w, box.h);
    return blended == 0 ? 0 : 1;
}

// The mixer reads the byte at the advanced position, stepping
// (41472 / period) / 256 bytes per frame at 22095 frames a second. The whole
// line is compared with every stretch of the recording's first 12 seconds
// (normalised cross-correlation, by FFT).
int check_speech(const char* audio_path, const char* sample_path, int period) {
    const std::vector<std::uint8_t> audio_bytes = read_bytes(audio_path);
    const std::vector<std::uint8_t> sample = read_bytes(sample_path);
    if (sample.size() < 1000 || period <= 0) return 2;
    const std::uint32_t step = 41472u / static_cast<std::uint32_t>(period);
    std::vector<double> expected;
    for (std::uint64_t pos = step; (pos >> 8) < sample.size(); pos += step) {
        expected.push_back(static_cast<std::int8_t>(sample[pos >> 8]));
    }
    const std::size_t span = expected.size();
    const std::size_t frames = std::min<std::size_t>(audio_bytes.size() / 2, 12 * 22095 + span);
    if (frames < span) return 2;
    std::vector<double> audio(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        audio[i] = static_cast<std::int16_t>(audio_bytes[2 * i] | (audio_bytes[2 * i + 1] << 8));
    }
    std::size_t n = 1;
    while (n < frames + span) n <<= 1;
    std::vector<std::complex<double>> a(n), b(n);
    for (std::size_t i = 0; i < frames; ++i) a[i] = audio[i];
    for (std::size_t i = 0; i < span; ++i) b[i] = expected[i];
    fft(a, false);
    fft(b, false);
    for (std::size_t i = 0; i < n; ++i) a[i] *= std::conj(b[i]);
    fft(a, true);  // a[lag] = sum of audio[lag + i] * expected[i]

    double expected_energy = 0;
    for (double v : expected) expected_energy += v * v;
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + audio[i] * audio[i];
    double best = 0;
    std::size_t best_lag = 0;
    for (std::size_t lag = 0; lag + span <= frames; ++lag) {
        const double energy = prefix[lag + span] - prefix[lag];
        if (energy <= 0) continue;
        const double c = a[lag].real() / std::sqrt(energy * expected_energy);
        if (c > best) {
            best = c;
            best_lag = lag;
        }
    }
    std::printf("speech correlation %.3f, starting at %.2f s\n", best, best_lag / 22095.0);
    return best >= 0.75 ? 0 : 1;
}

int find_seed_for(int count, char** plans) {
    const std::vector<std::string> games(plans, plans + count);
    for (const std::string& game : games) {
        if (!testing::plan_is_well_formed(game)) {
            std::fprintf(stderr, "game-e2e-check: \"%s\" is no plan of a game\n", game.c_str());
            return 2;
        }
    }
    const std::uint32_t seed = testing::find_plan_seed(games);
    if (seed == 0) {
        std::puts("no seed plays these games");
        return 1;
    }
    std::printf("%u\n", static_cast<unsigned>(seed));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 5 || argc == 9) && std::strcmp(argv[1], "picture") == 0) {
        Letterbox box;
        if (argc == 9) box = {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
        return check_picture(argv[2], argv[3], std::atof(argv[4]), box);
    }
    if (argc == 5 && std::strcmp(argv[1], "same") == 0) return check_same(argv[2], argv[3], std::atol(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "colour") == 0) {
        return check_colour(argv[2], argv[3], std::atol(argv[4]), 1L << 40);
    }
    if (argc == 5 && std::strcmp(argv[1], "nocolour") == 0)
        return check_colour(argv[2], argv[3], 0, std::atol(argv[4]));
    if (argc == 6 && std::strcmp(argv[1], "pixel") == 0) {
        return check_pixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    }
    if (argc == 5 && std::strcmp(argv[1], "speech") == 0) return check_speech(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], "sharp") == 0) return check_sharp(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "seed") == 0) return find_seed_for(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: game-e2e-check picture|same|colour|nocolour|pixel|sharp|speech|seed ...\n");
    return 2;
}
