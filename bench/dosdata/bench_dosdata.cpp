// Speed of unpacking an executable and of loading the three pictures at start-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "dosdata/pictures.h"
#include "dosdata/pklite.h"
#include "dosdata/test_data.h"
#include "files/data_files.h"
#include "pklite/pklite_pack.h"
#include "support/temp_dir.h"

namespace {

using namespace molverik;

constexpr std::size_t image_size = 200 * 1024;

// An executable's image of 200 KB with a picture inside, the way the game's
// are; `random_share` of the other bytes in 256 are left to chance, which
// makes the stream mostly literals.
std::vector<std::uint8_t> game_like_image(std::uint32_t seed, unsigned random_share = 0) {
    std::vector<std::uint8_t> image = testing::make_mixed_payload(image_size, seed);
    std::mt19937 rng(seed);
    for (auto& b : image) {
        if (rng() % 256 < random_share) b = static_cast<std::uint8_t>(rng());
    }
    const std::vector<std::uint8_t> picture = testing::make_picture_block(static_cast<std::uint8_t>(seed));
    std::copy(picture.begin(), picture.end(), image.begin() + 60000);
    return image;
}

void BM_PkliteUnpack200K(benchmark::State& state) {
    const auto random_share = static_cast<unsigned>(state.range(0));
    const std::vector<std::uint8_t> packed = tools::pklite_pack(game_like_image(1, random_share));
    for (auto _ : state) {
        auto image = pklite_unpack(packed);
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image_size));
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
// 0: copies and runs, about 12:1; 64: a quarter of the bytes random; 256: all random but the picture.
BENCHMARK(BM_PkliteUnpack200K)->Arg(0)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_FindRixPicture200K(benchmark::State& state) {
    const std::vector<std::uint8_t> image = game_like_image(2);
    for (auto _ : state) benchmark::DoNotOptimize(find_rix_picture(image));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image_size));
}
BENCHMARK(BM_FindRixPicture200K)->Unit(benchmark::kMicrosecond);

// What start-up pays: three files read, unpacked and searched.
void BM_LoadPictures3x200K(benchmark::State& state) {
    testing::TempDir dir;
    dir.write("MOLVERIK.EXE", tools::pklite_pack(game_like_image(3, 64)));
    dir.write("ZOPPA_#1.EXE", tools::pklite_pack(game_like_image(4, 64)));
    dir.write("ZOPPA_#2.EXE", tools::pklite_pack(game_like_image(5, 64)));
    set_data_dir(dir.prefix().c_str());
    for (auto _ : state) {
        if (!load_pictures()) state.SkipWithError("pictures not found");
    }
    set_data_dir(nullptr);
}
BENCHMARK(BM_LoadPictures3x200K)->Unit(benchmark::kMillisecond);

}  // namespace
