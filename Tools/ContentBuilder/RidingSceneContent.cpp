#include "Tools/ContentBuilder/RidingSceneContent.h"

#include <iterator>

#include "Game/GameNames.h"
#include "Runtime/Core/GameObject.h"
#include "Tools/ContentBuilder/BuilderRampContent.h"
#include "Tools/ContentBuilder/GameDataContent.h"
#include "Tools/ContentBuilder/GameScenesContent.h"
#include "Tools/ContentBuilder/RideFixtureContent.h"
#include "Tools/ContentBuilder/RiderRigContent.h"
#include "Tools/ContentBuilder/RidingSceneryContent.h"

namespace ridingscenecontent
{
// The flat run-out from the start marker to the wall at the course's end (ground top at y = 0),
// and on it the two kickers, each a slope up to its lip and a drop.
bool AddRidingCourse(SceneContent& scene)
{
    namespace Course = GameNames::Course;
    if (!AddGroundBlock(scene, Course::kRunOut, Vector3f(Course::kLength * 0.5f, -0.5f, 0.0f), Vector3f(Course::kLength, 1.0f, 4.0f)) ||
        !AddGroundBlock(scene, Course::kEndWall, Vector3f(Course::kLength + 0.5f, 1.5f, 0.0f), Vector3f(1.0f, 3.0f, 4.0f)))
        return false;
    const VornaEngine::Vector2 kicker[] = {{0.0f, 0.0f}, {Course::kKickerLength, Course::kKickerHeight}, {Course::kKickerLength, 0.0f}};
    for (size_t i = 0; i < std::size(Course::kKickers); ++i)
        if (AddOutlineRamp(scene, Course::kKickers[i], Vector3f(Course::kKickerStartX[i], 0.0f, 0.0f), kicker, std::size(kicker)) == nullptr)
            return false;
    return true;
}

// The rider's bike body with its sensors and controller above the run-out, and its start marker.
bool AddRidingRig(SceneContent& scene)
{
    const Vector3f start(GameNames::Course::kRiderStartX, GameNames::Course::kRiderStartHeight, 0.0f);
    GameObject* bike = AddRiderRigBike(scene, start);
    return bike != nullptr && scene.AddHierarchy(*bike) && AddRiderRigStartMarker(scene, start);
}

const SceneContentFunction kContents[] = {
    &AddBlackCamera,
    &AddGameDataObject,
    &AddRidingCourse,
    &AddRidingScenery,
    &AddRidingRig,
};
}

const SceneContentFunction* GetRidingSceneContents(size_t& outCount)
{
    outCount = std::size(ridingscenecontent::kContents);
    return ridingscenecontent::kContents;
}
