// The game's own course pieces of the scene's course, from its row of the course table
// (RidingCourseLayouts.h): the chase camera's wide mode across each launch ramp's air, a no-touch
// zone across each gap, windmills whose sails turn beside the run and a board whose stripes
// scroll at the start, both in the level's colour, so that the levels of an area look apart.
#pragma once

#include "Runtime/Math/ColorRGBA.h"

class SceneContent;

namespace ridingcourses
{
struct Layout;
}

namespace ridingcoursefixtures
{
// The objects' names: the kind's and the fixture's number among those of its kind (from 1).
inline constexpr const char kCameraZoneName[] = "CameraZone";
inline constexpr const char kNoTouchZoneName[] = "NoTouchZone";
inline constexpr const char kWindmillName[] = "Windmill";
inline constexpr const char kSailsName[] = "Sails";
inline constexpr const char kScrollingBoardName[] = "ScrollingBoard";
// The turns a second of the sails, about the run's direction.
inline constexpr float kSailTurnsPerSecond = 0.2f;
// The board's stripes, in lengths of the board a second.
inline constexpr float kBoardScrollSpeed = 0.25f;
inline constexpr int32_t kLevelColourCount = 10;
}

bool AddRidingCourseFixtures(SceneContent& scene);
// The level's colour that the course's board wears, for a level past an area's first; false for
// an area's first level (its course keeps the theme's plain ground) and a course without a board
// (a training scene).
bool FindRidingLevelColour(const ridingcourses::Layout& layout, ColorRGBA32& outColour);
