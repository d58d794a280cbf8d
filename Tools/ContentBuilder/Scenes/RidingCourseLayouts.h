// Every riding scene's course as a table: its theme (1 … 6, the theme switcher's), its length to
// the end wall, its checkpoint and finish, and its pieces along the run. One builder
// (RidingCourseContent) lays out any of them; the areas' courses grow longer and gather more kinds
// of piece from area to area, and the training scenes' each suit what they teach.
#pragma once

#include <cstdint>
#include <cstring>

namespace ridingcourses
{
enum class PieceKind
{
    kKicker,
    kQuarterPipe,
    kRail,
    kGap,
    kDrop,
    kStairs,
    kBowl,
    kLaunch
};

// Where a piece starts along the run (a quarter pipe: its foot, its curve behind it) and its two
// sizes: a kicker's slope length and lip height; a quarter pipe's radius (its length unused); a
// rail's length and height; a gap's width between its take-off deck and its landing, and the
// take-off's height; a drop's, the stairs' or a bowl's deck length (a bowl's: its dip's width) and
// deck height, each reached up a ramp of kRampPerHeight times its height (a bowl's ramps are
// longer); a launch ramp's length and height (its face a round curve, ever steeper to its top, in
// kLaunchWedges straight wedges).
struct Piece
{
    PieceKind kind;
    float x;
    float length;
    float height;
};

inline constexpr float kRampPerHeight = 4.0f;
inline constexpr int32_t kLaunchWedges = 12;
inline constexpr int32_t kMaxPieces = 12;
// Each area's launch ramp, late on its course after a long run-up: its air holds a level's combo
// of two tricks when the ride button is let go a few metres before it.
inline constexpr float kComboLaunchLength = 4.5f;
inline constexpr float kComboLaunchHeight = 1.9f;

struct Layout
{
    const char* scene;
    int32_t theme;
    float length;
    float checkpointX;
    float finishX;
    int32_t pieceCount;
    Piece pieces[kMaxPieces];
};

using K = PieceKind;
inline constexpr Layout kLayouts[] = {
    {"Area1", 1, 200.0f, 85.0f, 150.0f, 5,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 40.0f, 3.0f, 0.8f},
      {K::kRail, 60.0f, 6.0f, 0.3f},
      {K::kKicker, 100.0f, 3.0f, 0.8f},
      {K::kLaunch, 125.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2", 2, 240.0f, 110.0f, 200.0f, 7,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.8f},
      {K::kRail, 50.0f, 6.0f, 0.3f},
      {K::kDrop, 75.0f, 8.0f, 0.8f},
      {K::kKicker, 120.0f, 3.0f, 0.8f},
      {K::kGap, 145.0f, 1.5f, 0.8f},
      {K::kLaunch, 168.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area3", 3, 310.0f, 140.0f, 260.0f, 9,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.8f},
      {K::kRail, 50.0f, 6.0f, 0.3f},
      {K::kGap, 75.0f, 1.5f, 0.8f},
      {K::kStairs, 120.0f, 6.0f, 1.0f},
      {K::kRail, 150.0f, 6.0f, 0.3f},
      {K::kKicker, 175.0f, 3.0f, 0.8f},
      {K::kDrop, 210.0f, 8.0f, 1.0f},
      {K::kLaunch, 232.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area4", 4, 370.0f, 150.0f, 320.0f, 10,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.8f},
      {K::kBowl, 65.0f, 12.0f, 0.8f},
      {K::kRail, 100.0f, 6.0f, 0.3f},
      {K::kGap, 125.0f, 2.0f, 0.8f},
      {K::kStairs, 170.0f, 5.0f, 1.2f},
      {K::kKicker, 205.0f, 3.0f, 0.8f},
      {K::kLaunch, 232.0f, kComboLaunchLength, kComboLaunchHeight},
      {K::kDrop, 262.0f, 8.0f, 1.2f},
      {K::kRail, 292.0f, 6.0f, 0.3f}}},
    {"Area5", 5, 400.0f, 180.0f, 360.0f, 11,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.8f},
      {K::kDrop, 60.0f, 6.0f, 1.0f},
      {K::kRail, 90.0f, 6.0f, 0.3f},
      {K::kGap, 115.0f, 1.5f, 0.8f},
      {K::kBowl, 160.0f, 12.0f, 0.8f},
      {K::kStairs, 210.0f, 6.0f, 1.2f},
      {K::kKicker, 255.0f, 3.0f, 0.8f},
      {K::kRail, 275.0f, 6.0f, 0.3f},
      {K::kGap, 300.0f, 2.0f, 0.8f},
      {K::kLaunch, 325.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area6", 6, 460.0f, 200.0f, 420.0f, 12,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.8f},
      {K::kGap, 60.0f, 2.0f, 0.8f},
      {K::kStairs, 105.0f, 6.0f, 1.2f},
      {K::kBowl, 150.0f, 12.0f, 0.8f},
      {K::kRail, 185.0f, 6.0f, 0.3f},
      {K::kDrop, 210.0f, 8.0f, 1.2f},
      {K::kKicker, 255.0f, 3.0f, 0.8f},
      {K::kGap, 290.0f, 2.0f, 0.8f},
      {K::kBowl, 335.0f, 12.0f, 0.8f},
      {K::kRail, 375.0f, 6.0f, 0.3f},
      {K::kLaunch, 392.0f, kComboLaunchLength, kComboLaunchHeight}}},
    // Riding: two low kickers to roll over on a short run.
    {"Intro1", 1, 140.0f, 55.0f, 100.0f, 3, {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f}, {K::kKicker, 45.0f, 2.5f, 0.4f}, {K::kKicker, 75.0f, 2.5f, 0.5f}}},
    // A first trick: four kickers one after the other, each steep and high enough for a trick's
    // air when the ride button is let go before it.
    {"Intro2", 1, 240.0f, 90.0f, 190.0f, 5,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 4.0f, 1.8f},
      {K::kKicker, 70.0f, 4.0f, 1.8f},
      {K::kKicker, 110.0f, 4.0f, 1.8f},
      {K::kKicker, 150.0f, 4.0f, 1.8f}}},
    // A second trick: two kickers as the second lesson's, far apart.
    {"Intro3", 1, 170.0f, 70.0f, 125.0f, 3, {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f}, {K::kKicker, 35.0f, 4.0f, 1.8f}, {K::kKicker, 85.0f, 4.0f, 1.8f}}},
    // Combos: a long run-up to a launch ramp, whose air holds two tricks at the speed the bike has
    // gathered by then, and a low kicker either side.
    {"Intro4", 1, 200.0f, 80.0f, 150.0f, 4,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f}, {K::kKicker, 20.0f, 3.0f, 0.8f}, {K::kLaunch, 90.0f, 4.0f, 1.4f}, {K::kKicker, 125.0f, 3.0f, 0.8f}}},
    {"Intro5", 2, 220.0f, 90.0f, 165.0f, 6,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.8f},
      {K::kDrop, 50.0f, 6.0f, 0.8f},
      {K::kRail, 75.0f, 6.0f, 0.3f},
      {K::kGap, 100.0f, 1.5f, 0.8f},
      {K::kKicker, 130.0f, 3.0f, 0.8f}}},
    // Each area's later levels, after the fixed scenes' rows (whose places the camera stretches
    // name). The first area's: kickers, ever higher, and rails, ever longer, more of them from level
    // to level, ending on the area's launch ramp.
    {"Area1_2", 1, 202.0f, 76.0f, 152.0f, 6,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 0.8f},
      {K::kRail, 54.0f, 6.0f, 0.3f},
      {K::kKicker, 78.0f, 3.0f, 0.9f},
      {K::kRail, 100.0f, 7.0f, 0.3f},
      {K::kLaunch, 125.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_3", 1, 224.0f, 87.0f, 174.0f, 7,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 0.8f},
      {K::kKicker, 54.0f, 3.0f, 0.9f},
      {K::kRail, 76.0f, 7.0f, 0.3f},
      {K::kKicker, 101.0f, 3.0f, 0.9f},
      {K::kRail, 122.0f, 8.0f, 0.3f},
      {K::kLaunch, 148.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_4", 1, 248.0f, 99.0f, 198.0f, 8,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 0.9f},
      {K::kRail, 54.0f, 8.0f, 0.3f},
      {K::kKicker, 80.0f, 3.0f, 0.9f},
      {K::kKicker, 102.0f, 3.0f, 1.0f},
      {K::kRail, 124.0f, 8.0f, 0.35f},
      {K::kKicker, 150.0f, 3.0f, 1.0f},
      {K::kLaunch, 172.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_5", 1, 250.0f, 100.0f, 200.0f, 8,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 0.9f},
      {K::kRail, 54.0f, 8.0f, 0.35f},
      {K::kKicker, 80.0f, 3.0f, 1.0f},
      {K::kRail, 102.0f, 6.0f, 0.3f},
      {K::kKicker, 126.0f, 3.0f, 1.0f},
      {K::kRail, 148.0f, 8.0f, 0.35f},
      {K::kLaunch, 174.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_6", 1, 276.0f, 113.0f, 226.0f, 9,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 1.0f},
      {K::kRail, 54.0f, 8.0f, 0.35f},
      {K::kKicker, 80.0f, 3.0f, 1.0f},
      {K::kKicker, 102.0f, 3.0f, 1.1f},
      {K::kRail, 124.0f, 10.0f, 0.35f},
      {K::kKicker, 152.0f, 3.0f, 1.0f},
      {K::kRail, 174.0f, 8.0f, 0.4f},
      {K::kLaunch, 200.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_7", 1, 292.0f, 121.0f, 242.0f, 9,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 1.0f},
      {K::kRail, 56.0f, 10.0f, 0.35f},
      {K::kKicker, 86.0f, 3.0f, 1.1f},
      {K::kRail, 110.0f, 8.0f, 0.4f},
      {K::kKicker, 138.0f, 3.0f, 1.1f},
      {K::kKicker, 162.0f, 3.0f, 1.0f},
      {K::kRail, 186.0f, 10.0f, 0.4f},
      {K::kLaunch, 216.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_8", 1, 300.0f, 125.0f, 250.0f, 10,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 1.0f},
      {K::kKicker, 54.0f, 3.0f, 1.1f},
      {K::kRail, 76.0f, 10.0f, 0.4f},
      {K::kKicker, 104.0f, 3.0f, 1.1f},
      {K::kRail, 126.0f, 8.0f, 0.4f},
      {K::kKicker, 152.0f, 3.0f, 1.2f},
      {K::kRail, 174.0f, 10.0f, 0.4f},
      {K::kKicker, 202.0f, 3.0f, 1.1f},
      {K::kLaunch, 224.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_9", 1, 320.0f, 135.0f, 270.0f, 10,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 1.1f},
      {K::kRail, 56.0f, 10.0f, 0.4f},
      {K::kKicker, 86.0f, 3.0f, 1.1f},
      {K::kKicker, 110.0f, 3.0f, 1.2f},
      {K::kRail, 134.0f, 12.0f, 0.4f},
      {K::kKicker, 166.0f, 3.0f, 1.2f},
      {K::kRail, 190.0f, 10.0f, 0.4f},
      {K::kKicker, 220.0f, 3.0f, 1.1f},
      {K::kLaunch, 244.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area1_10", 1, 388.0f, 169.0f, 338.0f, 11,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 32.0f, 3.0f, 1.1f},
      {K::kRail, 60.0f, 12.0f, 0.4f},
      {K::kKicker, 96.0f, 3.0f, 1.2f},
      {K::kRail, 124.0f, 10.0f, 0.4f},
      {K::kKicker, 158.0f, 3.0f, 1.2f},
      {K::kKicker, 186.0f, 3.0f, 1.2f},
      {K::kRail, 214.0f, 12.0f, 0.45f},
      {K::kKicker, 250.0f, 3.0f, 1.2f},
      {K::kRail, 278.0f, 10.0f, 0.4f},
      {K::kLaunch, 312.0f, kComboLaunchLength, kComboLaunchHeight}}},
    // The second area's: drops and gaps between kickers, the decks higher and the gaps wider from
    // level to level, ending on the launch ramp.
    {"Area2_2", 2, 256.0f, 103.0f, 206.0f, 7,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.8f},
      {K::kDrop, 52.0f, 8.0f, 0.8f},
      {K::kKicker, 87.0f, 3.0f, 0.8f},
      {K::kGap, 108.0f, 1.5f, 0.8f},
      {K::kDrop, 146.0f, 6.0f, 0.8f},
      {K::kLaunch, 179.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_3", 2, 308.0f, 129.0f, 258.0f, 8,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kDrop, 30.0f, 8.0f, 0.8f},
      {K::kKicker, 67.0f, 3.0f, 0.8f},
      {K::kGap, 90.0f, 1.5f, 0.8f},
      {K::kKicker, 130.0f, 3.0f, 0.9f},
      {K::kDrop, 154.0f, 8.0f, 0.9f},
      {K::kGap, 192.0f, 1.5f, 0.8f},
      {K::kLaunch, 232.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_4", 2, 298.0f, 124.0f, 248.0f, 8,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 0.9f},
      {K::kDrop, 52.0f, 8.0f, 0.9f},
      {K::kGap, 88.0f, 1.6f, 0.8f},
      {K::kKicker, 126.0f, 3.0f, 0.9f},
      {K::kDrop, 148.0f, 6.0f, 1.0f},
      {K::kGap, 182.0f, 1.6f, 0.9f},
      {K::kLaunch, 221.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_5", 2, 332.0f, 141.0f, 282.0f, 9,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kDrop, 30.0f, 8.0f, 0.9f},
      {K::kGap, 66.0f, 1.6f, 0.9f},
      {K::kKicker, 105.0f, 3.0f, 0.9f},
      {K::kDrop, 126.0f, 8.0f, 1.0f},
      {K::kGap, 162.0f, 1.7f, 0.9f},
      {K::kKicker, 201.0f, 3.0f, 1.0f},
      {K::kDrop, 222.0f, 6.0f, 1.0f},
      {K::kLaunch, 256.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_6", 2, 340.0f, 145.0f, 290.0f, 9,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 1.0f},
      {K::kGap, 52.0f, 1.7f, 0.9f},
      {K::kDrop, 91.0f, 8.0f, 1.0f},
      {K::kGap, 127.0f, 1.8f, 0.9f},
      {K::kKicker, 166.0f, 3.0f, 1.0f},
      {K::kDrop, 188.0f, 8.0f, 1.1f},
      {K::kGap, 224.0f, 1.7f, 1.0f},
      {K::kLaunch, 264.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_7", 2, 376.0f, 163.0f, 326.0f, 10,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kDrop, 30.0f, 8.0f, 1.0f},
      {K::kGap, 66.0f, 1.8f, 1.0f},
      {K::kKicker, 106.0f, 3.0f, 1.0f},
      {K::kDrop, 128.0f, 6.0f, 1.1f},
      {K::kGap, 162.0f, 1.8f, 1.0f},
      {K::kKicker, 202.0f, 3.0f, 1.1f},
      {K::kDrop, 224.0f, 8.0f, 1.1f},
      {K::kGap, 260.0f, 1.9f, 1.0f},
      {K::kLaunch, 300.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_8", 2, 378.0f, 164.0f, 328.0f, 10,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 1.0f},
      {K::kDrop, 52.0f, 8.0f, 1.1f},
      {K::kGap, 88.0f, 1.9f, 1.0f},
      {K::kDrop, 128.0f, 6.0f, 1.1f},
      {K::kKicker, 162.0f, 3.0f, 1.1f},
      {K::kGap, 184.0f, 1.9f, 1.0f},
      {K::kDrop, 224.0f, 8.0f, 1.2f},
      {K::kGap, 261.0f, 1.9f, 1.1f},
      {K::kLaunch, 302.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_9", 2, 396.0f, 173.0f, 346.0f, 10,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kDrop, 30.0f, 8.0f, 1.1f},
      {K::kGap, 68.0f, 1.9f, 1.1f},
      {K::kKicker, 111.0f, 3.0f, 1.1f},
      {K::kDrop, 134.0f, 8.0f, 1.2f},
      {K::kGap, 173.0f, 2.0f, 1.1f},
      {K::kDrop, 216.0f, 6.0f, 1.2f},
      {K::kKicker, 253.0f, 3.0f, 1.1f},
      {K::kGap, 276.0f, 2.0f, 1.1f},
      {K::kLaunch, 319.0f, kComboLaunchLength, kComboLaunchHeight}}},
    {"Area2_10", 2, 406.0f, 178.0f, 356.0f, 11,
     {{K::kQuarterPipe, 0.0f, 0.0f, 3.0f},
      {K::kKicker, 30.0f, 3.0f, 1.1f},
      {K::kDrop, 52.0f, 8.0f, 1.2f},
      {K::kGap, 89.0f, 2.0f, 1.1f},
      {K::kKicker, 130.0f, 3.0f, 1.2f},
      {K::kDrop, 152.0f, 6.0f, 1.2f},
      {K::kGap, 187.0f, 2.0f, 1.2f},
      {K::kDrop, 229.0f, 8.0f, 1.2f},
      {K::kKicker, 266.0f, 3.0f, 1.2f},
      {K::kGap, 288.0f, 2.0f, 1.2f},
      {K::kLaunch, 330.0f, kComboLaunchLength, kComboLaunchHeight}}},
};

// The scene's course; null for a scene that has none.
inline const Layout* FindLayout(const char* scene)
{
    for (const Layout& layout : kLayouts)
        if (std::strcmp(layout.scene, scene) == 0)
            return &layout;
    return nullptr;
}
}
