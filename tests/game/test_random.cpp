// The game's random generator: known sequences and the properties the game relies on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/random.h"

namespace molverik {
namespace {

// Pins the generator down from several sides: fixed tables of draws, one state step for each call,
// the relation between a draw and the new state, and the limits of the values. The state lives in
// the global rand_seed, so each test sets it before drawing and can read it afterwards.
struct Sequence {
    std::uint32_t seed;
    std::vector<std::uint32_t> ranges;
    std::vector<std::uint32_t> values;
    std::uint32_t final_state;
};

// Worked out apart from this code: state * 134775813 + 1, then ((state >> 16) * n) >> 16.
const Sequence sequences[] = {
    {0x00000000, {7, 15, 14, 1000, 2, 6}, {0, 0, 12, 202, 0, 4}, 0xABF18B42},
    {0x12345678, {7, 15, 20, 65536, 2, 1}, {5, 7, 17, 62044, 1, 0}, 0xE28F6D7A},
    {0xFFFFFFFF, {65536, 65536, 3}, {63479, 13219, 1}, 0x84FEFFA2},
};

TEST(Random, KnownSequencesFromASeed) {
    for (const Sequence& s : sequences) {
        rand_seed = s.seed;
        for (std::size_t i = 0; i < s.ranges.size(); ++i) {
            EXPECT_EQ(random(s.ranges[i]), s.values[i]) << "seed " << s.seed << " draw " << i;
        }
        // Catches a step too many or too few that small ranges could hide in the values.
        EXPECT_EQ(rand_seed, s.final_state);
    }
}

TEST(Random, EveryDrawStepsTheStateOnceWhateverTheRange) {
    rand_seed = 99;
    random(1);
    const std::uint32_t after_one = rand_seed;
    rand_seed = 99;
    random(65536);
    EXPECT_EQ(rand_seed, after_one);
    EXPECT_EQ(after_one, 99u * 134775813u + 1u);
}

TEST(Random, TwoIsTheTopBitAndTheFullRangeIsTheHighHalf) {
    rand_seed = 4242;
    for (int i = 0; i < 2000; ++i) {
        std::uint32_t state = rand_seed;
        const std::uint32_t bit = random(2);
        // With n = 2 the scaling leaves bit 31 alone, and with n = 65536 it gives back state >>
        // 16.
        EXPECT_EQ(bit, rand_seed >> 31);
        // Back to the old state, so that the second draw comes from the same step.
        rand_seed = state;
        EXPECT_EQ(random(65536), rand_seed >> 16);
    }
}

TEST(Random, ValuesStayBelowTheRangeAndReachBothEnds) {
    for (std::uint32_t n : {1u, 2u, 6u, 7u, 14u, 15u, 20u, 1000u}) {
        rand_seed = n;
        std::vector<int> seen(n, 0);
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t v = random(n);
            ASSERT_LT(v, n);
            seen[v] = 1;
        }
        EXPECT_EQ(seen.front(), 1) << n;
        EXPECT_EQ(seen.back(), 1) << n;
    }
}

}  // namespace
}  // namespace molverik
