// Area1 read back from the game's own build: every object the riding scene lists; the ground,
// the checkpoint and the finish with its hidden auto-restart object
// and its two banners' fades; the slow motion's zone across the launch ramp's lip; the chase camera rig carrying the main camera; and the scene's music
// sources and the music player; the screen recorder. (How the scripts' references are wired shows in the player's run
// of the scene, RidingPlayerTests.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Audio/VolumeManager.h"
#include "Game/Flow/ScreenRecorder.h"
#include "Game/GameNames.h"
#include "Game/Menus/SlowMotion.h"
#include "Game/Menus/SlowMotionZone.h"
#include "Game/World/Triggers/AutoRestartTrigger.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Game/World/Triggers/CheckpointTrigger.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Game/World/Movers/CurveAnimatorRenderer.h"
#include "Game/World/Triggers/DelayedActivator.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUIBuilder.h"

namespace ridingscenecontenttests
{
namespace Course = GameNames::Course;
namespace Scene = GameNames::RidingScene;
// Area1 is the build list's fifth scene.
const char* const kArea1 = "level4";

class RidingSceneContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartOnBuild(nullptr); }

    static GameObject* Find(const char* name)
    {
        for (int64_t pathID = 1; pathID < 4096; ++pathID)
            if (GameObject* object = Load<GameObject>(kArea1, pathID); object != nullptr && std::strcmp(object->GetName(), name) == 0)
                return object;
        return nullptr;
    }
    // The object's script of the class, if it has one.
    template<class Script>
    static Script* ScriptOn(const GameObject* object)
    {
        for (size_t i = 0; object != nullptr && i < object->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<GameBehaviour*>(&object->GetComponentAtIndex(i));
                behaviour != nullptr && behaviour->GetScriptClass() == &Script::StaticClass())
                return static_cast<Script*>(behaviour->GetInstance());
        return nullptr;
    }
    static std::string MaterialOf(const Collider* collider)
    {
        auto* material = collider != nullptr ? PPtr<PhysicMaterial>(collider->GetMaterial()).Get() : nullptr;
        return material != nullptr ? material->GetName() : "";
    }
};

TEST_F(RidingSceneContentTest, Area1HoldsEveryObjectTheRidingSceneLists)
{
    for (const char* name : Scene::kSceneObjects)
        EXPECT_NE(nullptr, Find(name)) << name;
}

// The ground collides on the ground layer with the ground's surface; the checkpoint lies between
// the rail and the second kicker, the finish past the pieces and before the wall that stalls any
// other run. (Every course's pieces: RidingCoursesContentTests.)
TEST_F(RidingSceneContentTest, TheGroundTheCheckpointAndTheFinishLieInTheirOrderAlongTheRun)
{
    for (const char* ground : {Course::kRunOut, Course::kEndWall})
    {
        GameObject* object = Find(ground);
        ASSERT_NE(nullptr, object) << ground;
        EXPECT_EQ(Course::kGroundLayer, int32_t(object->GetLayer())) << ground;
        EXPECT_EQ(Course::kGroundMaterial, MaterialOf(object->QueryComponent<BoxCollider>())) << ground;
    }
    GameObject* finish = Find(Course::kFinishLine);
    GameObject* checkpoint = Find(Course::kCheckpoint);
    GameObject* rail = Find("GrindRail1");
    GameObject* wall = Find(Course::kEndWall);
    ASSERT_TRUE(finish != nullptr && checkpoint != nullptr && rail != nullptr);
    EXPECT_LT(rail->GetTransform()->GetPosition().x, checkpoint->GetTransform()->GetPosition().x);
    EXPECT_LT(checkpoint->GetTransform()->GetPosition().x, Find(Course::kKickers[1])->GetTransform()->GetPosition().x);
    EXPECT_LT(Find(Course::kKickers[1])->GetTransform()->GetPosition().x, finish->GetTransform()->GetPosition().x);
    EXPECT_LT(finish->GetTransform()->GetPosition().x, wall->GetTransform()->GetPosition().x);
}

TEST_F(RidingSceneContentTest, TheFinishShowsTheHiddenAutoRestartAndFadesItsBannersInAndOut)
{
    GameObject* checkpoint = Find(Course::kCheckpoint);
    ASSERT_NE(nullptr, checkpoint);
    EXPECT_NE(nullptr, ScriptOn<CheckpointTrigger>(checkpoint));
    GameObject* finish = Find(Course::kFinishLine);
    GameObject* restart = Find(Course::kFinishRestart);
    ASSERT_TRUE(finish != nullptr && restart != nullptr);
    for (GameObject* zone : {checkpoint, finish})
    {
        ASSERT_NE(nullptr, zone->QueryComponent<BoxCollider>()) << zone->GetName();
        EXPECT_TRUE(zone->QueryComponent<BoxCollider>()->GetIsTrigger()) << zone->GetName();
    }
    EXPECT_FALSE(restart->IsActive());
    EXPECT_NE(nullptr, ScriptOn<AutoRestartTrigger>(restart));
    auto* activator = ScriptOn<DelayedActivator>(finish);
    ASSERT_NE(nullptr, activator);
    EXPECT_TRUE(activator->HideAtStart);
    Material* previous = nullptr;
    for (size_t i = 0; i < 2; ++i)
    {
        GameObject* banner = Find(Course::kFinishBanners[i]);
        ASSERT_NE(nullptr, banner) << i;
        auto* animator = ScriptOn<CurveAnimator>(banner);
        ASSERT_NE(nullptr, animator) << i;
        EXPECT_FALSE(animator->playOnStart) << i;
        ASSERT_NE(nullptr, animator->curve.Get()) << i;
        // A fades in, B out.
        EXPECT_FLOAT_EQ(float(i), animator->curve->Evaluate(0.0f)) << i;
        EXPECT_FLOAT_EQ(1.0f - float(i), animator->curve->Evaluate(1.0f)) << i;
        EXPECT_NE(nullptr, ScriptOn<CurveAnimatorRenderer>(banner)) << i;
        auto* renderer = banner->QueryComponent<MeshRenderer>();
        ASSERT_NE(nullptr, renderer) << i;
        ASSERT_EQ(1, renderer->GetMaterialCount()) << i;
        Material* material = renderer->GetMaterials()[0].Get();
        ASSERT_NE(nullptr, material) << i;
        EXPECT_NE(previous, material) << "each banner fades a material of its own";
        previous = material;
    }
}

// The slow motion and the zone that starts it stand across the launch ramp's lip, a trigger.
TEST_F(RidingSceneContentTest, TheLaunchRampsLipCarriesTheSlowMotionZone)
{
    const ridingcourses::Layout& area1 = ridingcourses::kLayouts[0];
    const ridingcourses::Piece* launch = nullptr;
    for (int32_t i = 0; i < area1.pieceCount; ++i)
        launch = area1.pieces[i].kind == ridingcourses::PieceKind::kLaunch ? &area1.pieces[i] : launch;
    ASSERT_NE(nullptr, launch);
    GameObject* zone = Find(GameNames::Settings::kSlowMotionZone);
    ASSERT_NE(nullptr, zone);
    EXPECT_FLOAT_EQ(launch->x + launch->length, zone->GetTransform()->GetPosition().x);
    ASSERT_NE(nullptr, zone->QueryComponent<BoxCollider>());
    EXPECT_TRUE(zone->QueryComponent<BoxCollider>()->GetIsTrigger());
    EXPECT_NE(nullptr, ScriptOn<SlowMotion>(zone));
    EXPECT_NE(nullptr, ScriptOn<SlowMotionZone>(zone));
}

TEST_F(RidingSceneContentTest, TheChaseCameraRigCarriesTheMainCameraOnItsThreeNestedTransforms)
{
    GameObject* root = Find(GameNames::Bike::kChaseCameraObject);
    auto* chase = ScriptOn<ChaseCamera>(root);
    GameObject* eye = Find(kMainCameraName);
    ASSERT_TRUE(chase != nullptr && eye != nullptr);
    EXPECT_GT(chase->distance, 0.0f);
    const char* const chain[] = {Scene::kCameraHolder, Scene::kCameraTurn, Scene::kCameraPan, GameNames::Bike::kChaseCameraObject};
    const Transform* transform = eye->GetTransform();
    for (const char* name : chain)
    {
        transform = transform->GetParent();
        ASSERT_NE(nullptr, transform) << name;
        EXPECT_STREQ(name, transform->GetGameObject().GetName());
    }
    EXPECT_EQ(nullptr, transform->GetParent());
    EXPECT_EQ(kMainCameraTagValue, eye->GetTag());
    EXPECT_NE(nullptr, eye->QueryComponent<Camera>());
    auto* animator = ScriptOn<CurveAnimator>(eye);
    ASSERT_NE(nullptr, animator);
    EXPECT_FALSE(animator->GetEnabled()) << "the camera draws no animated image";
    EXPECT_NE(nullptr, ScriptOn<BmxSamples::RidingSceneUIBuilder>(Find(Scene::kUIBuilder)));
    EXPECT_NE(nullptr, Find(GameNames::Cameras::kHaltFocus));
}

// The scene's two sources on children of their own, the player's two beside it: looping, waiting
// for the scripts to fade them in.
TEST_F(RidingSceneContentTest, TheMusicSourcesAndTheMusicPlayerHoldTheirLoopingSources)
{
    EXPECT_NE(nullptr, ScriptOn<VolumeManager>(Find(Scene::kMusicSources)));
    GameObject* player = Find(Scene::kMusicPlayer);
    EXPECT_NE(nullptr, ScriptOn<MusicPlayer>(player));
    const struct
    {
        GameObject* object;
        size_t count;
    } holders[] = {{Find(Scene::kLeadSource), 1}, {Find(Scene::kDelayedSource), 1}, {player, 2}};
    for (const auto& [object, count] : holders)
    {
        ASSERT_NE(nullptr, object);
        size_t sources = 0;
        for (size_t i = 0; i < object->GetComponentCount(); ++i)
        {
            auto* source = dynamic_cast<AudioSource*>(&object->GetComponentAtIndex(i));
            if (source == nullptr)
                continue;
            ++sources;
            EXPECT_TRUE(source->GetLoop()) << object->GetName();
            EXPECT_FALSE(source->GetPlayOnAwake()) << object->GetName();
            EXPECT_GT(source->GetVolume(), 0.0f) << object->GetName();
        }
        EXPECT_EQ(count, sources) << object->GetName();
    }
}

// The screen recorder on the object the plug-in answers, left with its scene: a copy kept across
// loads would join the next ride's own.
TEST_F(RidingSceneContentTest, TheScreenRecorderStaysWithItsSceneOnThePluginsObject)
{
    auto* recorder = ScriptOn<ScreenRecorder>(Find(GameNames::RunEnd::kReplayKitObject));
    ASSERT_NE(nullptr, recorder);
    EXPECT_FALSE(recorder->keepAcrossScenes);
    EXPECT_TRUE(recorder->UseMicrophone);
    EXPECT_FALSE(recorder->IsRecording);
}
}
