// The game proper: spoken destinations, clicks on the town map, the ride scene, money and lives.
#pragma once

#include <array>
#include <cstdint>

namespace molverik {

struct Destination {
    const char* sample_name = nullptr;
    int period = 0;
    int wait_frames = 0;
    int answer_code = 0;
};

struct MapRegion {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int code = 0;
};

extern const std::array<Destination, 15> destinations;
extern const std::array<MapRegion, 18> map_regions;

extern int lives;
extern int money;
extern int money_change;
extern int destination_index;
extern int expected_answer;
extern int clicked_answer;

// The car of the ride scene: a strip of the ride picture, row by row.
inline constexpr int car_strip_width = 63;
inline constexpr int car_strip_height = 23;
extern int car_x;
extern int car_y;
extern std::array<std::uint8_t, car_strip_width * car_strip_height> car_strip;

// The region code at a mouse position, 1 when no region holds it.
int region_code_at(int x, int y);

void play_game();
void draw_lives();
void update_money_bar();

}  // namespace molverik
