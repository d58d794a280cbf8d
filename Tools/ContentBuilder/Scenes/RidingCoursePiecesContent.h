// The game's own course pieces that act on the ride or show it, from their rows of the course
// table (RidingCourseLayouts.h, the kinds after the scrolling board): steering zones and
// speed-gated movers across the run, knock-over cones at its edge, sliding signs that keep to the
// pieces' slopes and crates beside it, galleries whose lamp fades up, bursts of sparks or
// dust, the manual pad, the coast zone, the contact pad and the turn past the finish.
#pragma once

#include <cstdint>

class Material;
class Mesh;
class SceneContent;
namespace ridingcourses
{
struct Fixture;
}

namespace ridingcoursepieces
{
// The objects' names: the kind's and the piece's number among those of its kind (from 1); the
// ones the game's scripts find by name are theirs (GameNames::SceneScripts).
inline constexpr const char kSteerExitName[] = "SteerZoneExit";
inline constexpr const char kSpeedGateName[] = "SpeedGate";
inline constexpr const char kConeName[] = "Cone";
inline constexpr const char kSlideName[] = "SlidingSign";
inline constexpr const char kTunnelName[] = "Gallery";
inline constexpr const char kLampName[] = "GalleryLamp";
inline constexpr const char kLampPoolName[] = "LampPool";
inline constexpr const char kManualPadName[] = "ManualPad";
inline constexpr const char kCoastZoneName[] = "CoastZone";
inline constexpr const char kContactPadName[] = "ContactPad";
inline constexpr const char kCratesName[] = "Crates";
inline constexpr const char kTurnName[] = "TurnZone";
inline constexpr const char kRedirectName[] = "TurnRedirect";
// The lamp's fade, in seconds; the sliding sign's and a crate's trip along their length.
inline constexpr float kLampFadeSeconds = 1.5f;
inline constexpr float kSlideSeconds = 4.0f;
inline constexpr float kCrateSeconds = 8.0f;
}

// The blocks' mesh and the level's two materials the pieces are dressed in.
struct CoursePieceKit
{
    Mesh& cube;
    Material& level;
    Material& dark;
};

// The fixture (of a kind after kScrollingBoard) as the number-th of its kind; false after a logged
// error.
bool AddRidingCoursePiece(SceneContent& scene, const ridingcourses::Fixture& fixture, int32_t number, CoursePieceKit& kit);
