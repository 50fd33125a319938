// high-score-race: one of two players who enter one high-score table at the same moments, round after round, to count the entries lost between them.
//
//   high-score-race PLAYER ROUNDS START_MS GAME_DIR SYNC_DIR
//
// PLAYER is "a" or "b"; both are started with the same START_MS (the time of
// the first round, in milliseconds since 1970) and folders. In each round
// both play the game's own new-entry step (add_high_score, on the scripted
// platform) at a random moment within the same frame of 1/70 s, each
// drawing the top place. Player a then reads the table once b's entry of
// the round is in: both entries must be there, and the table 12 clean
// lines. The players keep in step through small files in SYNC_DIR. Player a
// prints what it counted and ends with 0 only when every entry was kept and
// every table clean; b ends with 0 unless it could not keep in step.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/data_files.h"
#include "files/saved_files.h"
#include "game/high_score_file.h"
#include "game/high_scores.h"
#include "game/random.h"
#include "support/scripted_platform.h"

using namespace molverik;
namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

constexpr double frame_ms = 1000.0 / 70.086;
constexpr auto round_period = std::chrono::milliseconds(60);
constexpr auto step_timeout = std::chrono::seconds(60);

fs::path sync_dir;

// A reader that comes between the emptying and the writing reads nothing,
// and reads again.
void tell(const char* what, int round) { std::ofstream(sync_dir / what) << round << "\n"; }

int heard(const char* what) {
    std::ifstream in(sync_dir / what);
    int round = -1;
    return in >> round ? round : -1;
}

// Waits until the other player has told `what` of `round`; false when it
// never does.
bool wait_for(const char* what, int round) {
    const auto deadline = Clock::now() + step_timeout;
    while (heard(what) < round) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "high-score-race: no \"%s\" of round %d\n", what, round);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

std::string entry_name(char player, int round) {
    std::string name(1, player);
    name.append(std::to_string(round));
    return name;
}

// A state of the game's generator whose next random(6) is 0: the top place.
std::uint32_t seed_for_the_top() {
    for (std::uint32_t seed = 1;; ++seed) {
        rand_seed = seed;
        if (random(6) == 0) return seed;
    }
}

std::vector<std::string> table_lines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(bytes[i]);
        }
    }
    return lines;
}

// The table as a player would read it for showing.
std::vector<std::uint8_t> read_table() {
    const FolderLock lock = lock_saved_file("hiscore.qrd", LockKind::shared);
    std::vector<std::uint8_t> bytes;
    if (std::FILE* file = open_saved_file("hiscore.qrd")) {
        int c;
        while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(file);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 || (std::string(argv[1]) != "a" && std::string(argv[1]) != "b")) {
        std::fputs("usage: high-score-race a|b ROUNDS START_MS GAME_DIR SYNC_DIR\n", stderr);
        return 2;
    }
    const char player = argv[1][0];
    const int rounds = std::atoi(argv[2]);
    const Clock::time_point start{std::chrono::milliseconds(std::atoll(argv[3]))};
    set_data_dir(argv[4]);
    sync_dir = argv[5];
    const std::uint32_t top = seed_for_the_top();
    std::mt19937 rng(std::random_device{}());
    std::uniform_real_distribution<double> within_a_frame(0.0, frame_ms);

    int kept = 0;
    int clean = 0;
    for (int round = 0; round < rounds; ++round) {
        std::this_thread::sleep_until(start + round * round_period);
        if (round > 0 && !wait_for("a.checked", round - 1)) return 1;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(within_a_frame(rng)));

        testing::reset_platform();
        const std::string name = entry_name(player, round);
        testing::script_text(0, name);
        testing::script_key(0, 13);
        testing::script_key(0, 'x');  // closes the table shown after the entry
        rand_seed = top;
        score = 100 + round;
        add_high_score();
        tell(player == 'a' ? "a.saved" : "b.saved", round);
        if (player == 'b') continue;

        if (!wait_for("b.saved", round)) return 1;
        const std::vector<std::uint8_t> table = read_table();
        const std::vector<std::string> lines = table_lines(table);
        int here = 0;
        for (const std::string& entry : {entry_name('a', round), entry_name('b', round)}) {
            for (std::size_t line = 0; line < lines.size() && line < 12; line += 2) {
                if (lines[line] == entry) {
                    ++here;
                    break;
                }
            }
        }
        kept += here;
        clean += high_score_table_is_clean(table) ? 1 : 0;
        if (here < 2) std::printf("round %d: %d of its 2 entries in the table\n", round, here);
        tell("a.checked", round);
    }
    if (player == 'b') return 0;
    std::printf("kept %d of %d entries; %d of %d tables 12 clean lines\n", kept, 2 * rounds, clean, rounds);
    return kept == 2 * rounds && clean == rounds ? 0 : 1;
}
