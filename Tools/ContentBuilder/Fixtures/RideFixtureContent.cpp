#include "Tools/ContentBuilder/Fixtures/RideFixtureContent.h"

#include "Game/GameNames.h"
#include "Game/Rider/TrickController.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/RideCheck.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/GameMusicContent.h"
#include "Tools/ContentBuilder/Scenes/GameRiderContent.h"
#include "Tools/ContentBuilder/Scenes/RidingTriggersContent.h"
#include "Tools/ContentBuilder/Scenes/RidingUIContent.h"

namespace ridefixturecontent
{
const Vector3f kBikePosition(0.0f, 0.25f, 0.0f);
// The wall's face stands 1.8 ahead of the bike's centre (its front is 1 ahead of it): within the
// first push of a ride.
constexpr float kWallFaceX = 1.8f;

// The sample script holds the drive input (the on-screen controls run as in a riding scene, with
// no touch on them); the trick controller stays off: no trick is asked for on this ride.
bool AddRideCheck(SceneContent& scene, GameObject& bike)
{
    BmxSamples::RideCheck* check = AddContentScriptOf<BmxSamples::RideCheck>(scene.GetBuild(), bike);
    TrickController* tricks = FindContentScriptOf<TrickController>(bike);
    if (check == nullptr || tricks == nullptr)
        return false;
    check->wallReachedX = kWallFaceX - 1.1f;
    tricks->SetEnabled(false);
    return true;
}

// The riding scenes' own order (the game data first, then the rider, its UI and music), the
// strip and its wall for the course.
bool AddRideRig(SceneContent& scene)
{
    return AddGameDataObject(scene) && AddGameRider(scene, kBikePosition, &AddRideCheck) != nullptr;
}

// The course's trigger zones and chase camera for the strip: the zones past the wall, where no
// ride of the fixture reaches.
constexpr float kStripLength = 20.0f;
constexpr float kCheckpointX = 10.0f;
constexpr float kFinishX = 15.0f;

bool AddStripTriggers(SceneContent& scene)
{
    return AddCourseTriggers(scene, kCheckpointX, kFinishX);
}

bool AddStripCamera(SceneContent& scene)
{
    return AddChaseCameraForUI(scene, kStripLength);
}

bool AddRideStrip(SceneContent& scene)
{
    return AddGroundBlock(scene, "Ride Strip", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(kStripLength, 1.0f, 4.0f)) &&
           AddGroundBlock(scene, "Ride Wall", Vector3f(kWallFaceX + 0.5f, 1.5f, 0.0f), Vector3f(1.0f, 3.0f, 4.0f));
}

const SceneContentFunction kRideFixtureContents[] = {&AddRideRig,   &AddRidingUIBuilder, &AddMusicPlayerObject, &AddMusicSources,
                                                     &AddRideStrip, &AddStripTriggers,   &AddStripCamera};
const BuildScene kRideFixtureScenes[] = {
    {"Assets/Scenes/RideFixture.scene", kRideFixtureContents, sizeof(kRideFixtureContents) / sizeof(kRideFixtureContents[0])},
};
} // namespace ridefixturecontent

GameObject* AddGroundBlock(SceneContent& scene, const char* name, const Vector3f& centre, const Vector3f& size)
{
    GameObject& block = scene.CreateGameObject(name, nullptr, centre);
    block.SetLayer(GameNames::Course::kGroundLayer);
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(block, BoxCollider::kClassID));
    if (box == nullptr)
    {
        ErrorString(FormatString("The ground block '%s' could not be made.", name).c_str());
        return nullptr;
    }
    box->SetSize(size);
    return scene.AddHierarchy(block) ? &block : nullptr;
}

const BuildScene* GetRideFixtureScenes(size_t& outCount)
{
    outCount = sizeof(ridefixturecontent::kRideFixtureScenes) / sizeof(ridefixturecontent::kRideFixtureScenes[0]);
    return ridefixturecontent::kRideFixtureScenes;
}
