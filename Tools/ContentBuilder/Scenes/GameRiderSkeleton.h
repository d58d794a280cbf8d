// The rider-and-bike rig's skeleton, shared by the game's rider and the menu demo's recordings:
// for each of the recorder's tracked objects (GameNames::Recording::kTrackedObjects, same order),
// its parent among them (-1: the rig's own root) and its rest place under that parent. The rig
// faces +z with y up and x to the rider's right: the bike model stands on the rider root, the
// frame, seat and crank on the model, the front wheel and bars on the fork, the rider's pelvis on
// the model with the spine and legs on it, the arms on the chest, and the wheel axles 0.45 above
// the model's origin.
#pragma once

#include <cstdint>
#include <iterator>

#include "Game/GameNames.h"

struct RiderBone
{
    int32_t parent;
    float x;
    float y;
    float z;
};

// The wheels' radius in the rig's units.
inline constexpr float kRiderRigWheelRadius = 0.25f;

inline constexpr RiderBone kRiderSkeleton[] = {
    {-1, 0.0f, 0.0f, 0.0f},      {0, 0.0f, 0.35f, 0.0f},     {1, 0.0f, 0.1f, 0.0f},     {2, 0.0f, 0.15f, 0.45f},
    {3, 0.0f, 0.35f, 0.05f},     {3, 0.0f, -0.15f, 0.55f},   {2, 0.0f, 0.0f, -0.5f},    {2, 0.0f, -0.05f, 0.0f},
    {7, -0.1f, 0.0f, 0.17f},     {7, 0.1f, 0.0f, -0.17f},    {2, 0.0f, 0.35f, -0.25f},  {1, 0.0f, 1.0f, -0.15f},
    {11, 0.0f, 0.12f, 0.0f},     {12, 0.0f, 0.2f, 0.0f},     {13, 0.0f, 0.22f, 0.0f},   {14, 0.0f, 0.1f, 0.0f},
    {13, -0.08f, 0.18f, 0.0f},   {16, -0.12f, 0.0f, 0.0f},   {17, 0.0f, -0.28f, 0.0f},  {18, 0.0f, -0.25f, 0.0f},
    {13, 0.08f, 0.18f, 0.0f},    {20, 0.12f, 0.0f, 0.0f},    {21, 0.0f, -0.28f, 0.0f},  {22, 0.0f, -0.25f, 0.0f},
    {11, -0.1f, -0.05f, 0.0f},   {24, 0.0f, -0.42f, 0.0f},   {25, 0.0f, -0.42f, 0.0f},  {26, 0.0f, 0.0f, 0.12f},
    {11, 0.1f, -0.05f, 0.0f},    {28, 0.0f, -0.42f, 0.0f},   {29, 0.0f, -0.42f, 0.0f},  {30, 0.0f, 0.0f, 0.12f},
    {19, 0.0f, -0.08f, 0.0f},    {23, 0.0f, -0.08f, 0.0f},   {19, 0.02f, -0.04f, 0.02f}, {23, -0.02f, -0.04f, 0.02f},
    {15, 0.0f, 0.12f, 0.0f}};
static_assert(std::size(kRiderSkeleton) == std::size(GameNames::Recording::kTrackedObjects));

// The skeleton's entries by role (indices into it and into the tracked objects).
namespace RiderBones
{
inline constexpr int32_t kRiderRoot = 0;
inline constexpr int32_t kBikeModel = 1;
inline constexpr int32_t kFrame = 2;
inline constexpr int32_t kFork = 3;
inline constexpr int32_t kBars = 4;
inline constexpr int32_t kWheelFront = 5;
inline constexpr int32_t kWheelBack = 6;
inline constexpr int32_t kCrank = 7;
inline constexpr int32_t kPedalL = 8;
inline constexpr int32_t kPedalR = 9;
inline constexpr int32_t kSeat = 10;
inline constexpr int32_t kPelvis = 11;
inline constexpr int32_t kSpine = 12;
inline constexpr int32_t kChest = 13;
inline constexpr int32_t kNeck = 14;
inline constexpr int32_t kHead = 15;
inline constexpr int32_t kUpperArmL = 17;
inline constexpr int32_t kForeArmL = 18;
inline constexpr int32_t kHandL = 19;
inline constexpr int32_t kUpperArmR = 21;
inline constexpr int32_t kForeArmR = 22;
inline constexpr int32_t kHandR = 23;
inline constexpr int32_t kThighL = 24;
inline constexpr int32_t kShinL = 25;
inline constexpr int32_t kFootL = 26;
inline constexpr int32_t kThighR = 28;
inline constexpr int32_t kShinR = 29;
inline constexpr int32_t kFootR = 30;
inline constexpr int32_t kHelmet = 36;
}
