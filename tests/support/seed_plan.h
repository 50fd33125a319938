// Seeds for tests that play whole games: the draws a run makes under a plan of its games, and the least seed that plays it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/random.h"

namespace molverik::testing {

// The hotel is the destination drawn as 11: a click on it answers that ride
// right, any other ride wrong (RideTest.SeedsFoundForAPlanOfGamesPlayThemSo holds the game to this).
inline constexpr std::uint32_t hotel_destination = 11;

// A plan of one game, as a test plays it from the title menu: one letter a
// ride, "h" (the hotel clicked) or "e" (Esc in the answer window, which ends
// the game), then "-" (the score kept out of the table) or "+" (entered),
// after "+" optionally the places the entry may be drawn, e.g. "e+12345".
// The game must end at the plan's last ride: by Esc, or by the third wrong
// answer.

// Whether the plan reads as one game that can end where it says.
inline bool plan_is_well_formed(const std::string& plan) {
    const std::size_t rides = plan.find_first_not_of("he");
    if (rides == 0 || rides == std::string::npos) return false;
    const std::size_t escape = plan.find('e');
    if (escape != std::string::npos && escape != rides - 1) return false;
    if (escape == std::string::npos && rides < 3) return false;
    if (plan[rides] == '-') return rides + 1 == plan.size();
    return plan[rides] == '+' && plan.find_first_not_of("123456", rides + 1) == std::string::npos;
}

// Whether the game's draws from rand_seed follow a well-formed plan;
// rand_seed moves on as the game's own draws would move it, for the next
// game of the same run.
inline bool follow_game_plan(const std::string& plan) {
    int lives = 3;
    std::size_t at = 0;
    for (; plan[at] == 'h' || plan[at] == 'e'; ++at) {
        if (lives == 0) return false;  // over before its last ride
        random(7);                     // the ride's opening line
        const std::uint32_t destination = random(15);
        if (plan[at] == 'e') {
            lives = 0;
        } else if (destination == hotel_destination) {
            random(14);  // the fare
        } else {
            --lives;
        }
    }
    if (lives > 0) return false;  // still on at its last ride
    random(1000);                 // the score
    const bool entered = random(2) == 1;
    if (entered != (plan[at] == '+')) return false;
    if (!entered) return true;
    const char place = static_cast<char>('1' + random(6));
    return at + 1 == plan.size() || plan.find(place, at + 1) != std::string::npos;
}

// The least seed from 1 on under which one run's games follow their plans in
// turn; 0 when the plans are malformed or no seed below `limit` plays them.
inline std::uint32_t find_plan_seed(const std::vector<std::string>& games, std::uint32_t limit = 100000000) {
    if (games.empty()) return 0;
    for (const std::string& game : games) {
        if (!plan_is_well_formed(game)) return 0;
    }
    for (std::uint32_t seed = 1; seed < limit; ++seed) {
        rand_seed = seed;
        bool all = true;
        for (std::size_t i = 0; all && i < games.size(); ++i) all = follow_game_plan(games[i]);
        if (all) return seed;
    }
    return 0;
}

}  // namespace molverik::testing
