// The game's rider read back from the ride fixture's build (which rides the game's rider on a
// strip of its own): every object and script the rider scripts find on it and beside it, the bike
// mesh's part key colours and bones, the rider mesh's bones and the clips the animator and the
// trick controller play by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Game/Bike/BikeAudio.h"
#include "Game/Bike/BikePartsReset.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Effects/AreaParticleTint.h"
#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/Effects/EmitterPrewarm.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/GameNames.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/BikeMeshSetup.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/ContactAngularDrag.h"
#include "Game/Rider/PrefabActivator.h"
#include "Game/Rider/RiderAnimator.h"
#include "Game/Rider/RiderBodyPhysics.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/Rider/RigidbodyPreset.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Game/Rider/RunRecorder.h"
#include "Game/Rider/TrickController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/ScoreManager.h"
#include "Platform/Effects/TrailEffect.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

namespace
{
namespace Names = GameNames;

class GameRiderContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite()
    {
        StartOnBuild("ride");
        if (!s_EngineStarted)
            return;
        // The scene as the player loads it, so that the scripts' references resolve.
        SceneResolution files;
        ASSERT_TRUE(ResolveSceneForLoad("", kRideSceneIndex, files));
        // Added to what is loaded: a first load would unload a scene an earlier suite of this
        // process left, whose objects' instance IDs this engine has given out again.
        ASSERT_NE(nullptr, GetSceneManager().LoadScene(files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex,
                                                       kLoadSceneAdditive));
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(GameObject::kClassID, objects, false);
        for (Object* object : objects)
            s_Objects.emplace(object->GetName(), static_cast<GameObject*>(object));
    }
    static void TearDownTestSuite()
    {
        s_Objects.clear();
        BuiltContentTest::TearDownTestSuite();
    }

    static GameObject* Find(const std::string& name)
    {
        const auto found = s_Objects.find(name);
        return found != s_Objects.end() ? found->second : nullptr;
    }
    // The names of every object under the root (the root's own included).
    static void CollectNames(GameObject& root, std::set<std::string>& names)
    {
        names.insert(root.GetName());
        const Transform& transform = *root.GetTransform<Transform>();
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            CollectNames(transform.GetChild(i).GetGameObject(), names);
    }
    // The transform at the path of child names under the root; null when a name is missing.
    static const Transform* ChildAtPath(const Transform& root, const std::string& path)
    {
        const Transform* at = &root;
        size_t start = 0;
        while (at != nullptr && start <= path.size())
        {
            const size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            const Transform* next = nullptr;
            for (size_t i = 0; i < at->GetChildrenCount() && next == nullptr; ++i)
                if (name == at->GetChild(i).GetGameObject().GetName())
                    next = &at->GetChild(i);
            at = next;
            start = end + 1;
        }
        return at;
    }
    static std::set<ScriptingClassPtr> ScriptClasses(GameObject& object)
    {
        std::set<ScriptingClassPtr> classes;
        for (size_t i = 0; i < object.GetComponentCount(); ++i)
            if (Object& component = object.GetComponentAtIndex(i); component.IsDerivedFromClassID(GameBehaviour::kClassID))
                classes.insert(static_cast<GameBehaviour&>(component).GetScriptClass());
        return classes;
    }
    template<class Script>
    static Script* ScriptOn(GameObject& object)
    {
        for (size_t i = 0; i < object.GetComponentCount(); ++i)
            if (Object& component = object.GetComponentAtIndex(i); component.IsDerivedFromClassID(GameBehaviour::kClassID))
                if (auto& behaviour = static_cast<GameBehaviour&>(component); behaviour.GetScriptClass() == &Script::StaticClass())
                    return static_cast<Script*>(behaviour.GetInstance());
        return nullptr;
    }
    static std::vector<std::string> BoneNames(const SkinnedMeshRenderer& renderer)
    {
        std::vector<std::string> names;
        for (const PPtr<Transform>& bone : renderer.GetBones())
            names.push_back(bone.Get() != nullptr ? bone->GetGameObject().GetName() : "");
        return names;
    }

    static constexpr int32_t kRideSceneIndex = 0;
    static inline std::map<std::string, GameObject*> s_Objects;
};

TEST_F(GameRiderContentTest, TheRiderHoldsEveryObjectAndScriptTheRiderScriptsFind)
{
    GameObject* rider = Find(Names::Rider::kRiderObject);
    ASSERT_NE(nullptr, rider);
    std::set<std::string> held;
    CollectNames(*rider, held);
    for (const char* name : Names::GameRider::kRiderHolds)
        EXPECT_EQ(1u, held.count(name)) << name;
    for (const char* name : Names::Recording::kTrackedObjects)
        EXPECT_EQ(1u, held.count(name)) << name;
    for (const char* name : {Names::RunEnd::kRunMenuEntrant, Names::RunEnd::kModeSelectEntrant})
        EXPECT_EQ(1u, held.count(name)) << name;

    const std::set<ScriptingClassPtr> scripts = ScriptClasses(*rider);
    for (ScriptingClassPtr klass :
         {&RiderController::StaticClass(), &PlayerControls::StaticClass(), &ScoreManager::StaticClass(), &ChallengeManager::StaticClass(),
          &TrickController::StaticClass(), &RiderAnimator::StaticClass(), &BikePhysics::StaticClass(), &LevelSelect::StaticClass(),
          &ContactAngularDrag::StaticClass(), &RiderBodyPhysics::StaticClass(), &DeviceObjectSwitch::StaticClass(), &BikeAudio::StaticClass(),
          &RigidbodyPreset::StaticClass(), &RunRecordTarget::StaticClass(), &RecordingStore::StaticClass(), &RunRecorder::StaticClass()})
        EXPECT_EQ(1u, scripts.count(klass)) << ScriptingClassGetName(klass);
    ASSERT_NE(nullptr, rider->QueryComponent<Rigidbody>());

    // The scripts' scene and asset references, set at build time.
    BikeAudio* audio = ScriptOn<BikeAudio>(*rider);
    TrickController* tricks = ScriptOn<TrickController>(*rider);
    RiderBodyPhysics* body = ScriptOn<RiderBodyPhysics>(*rider);
    RiderAnimator* animator = ScriptOn<RiderAnimator>(*rider);
    RigidbodyPreset* preset = ScriptOn<RigidbodyPreset>(*rider);
    ASSERT_TRUE(audio != nullptr && tricks != nullptr && body != nullptr && animator != nullptr && preset != nullptr);
    const std::pair<const char*, bool> references[] = {
        {"switchSound", bool(audio->switchSound)},       {"rollingSound", bool(audio->rollingSound)},
        {"bodyContactSound", bool(audio->bodyContactSound)}, {"wheelBSound", bool(audio->wheelBSound)},
        {"startSound", bool(audio->startSound)},         {"impactSound", bool(audio->impactSound)},
        {"trickSound", bool(audio->trickSound)},         {"TiltTransform", bool(tricks->TiltTransform)},
        {"OffsetTransform", bool(tricks->OffsetTransform)}, {"upperRig", bool(body->upperRig)},
        {"lowerRig", bool(body->lowerRig)},              {"pushedPart", bool(body->pushedPart)},
        {"mainPart", bool(body->mainPart)},              {"mainParent", bool(body->mainParent)},
        {"animatedObject", bool(body->animatedObject)},  {"tipObject", bool(body->tipObject)},
        {"detachedPart", bool(body->detachedPart)},      {"crashMaterial1", bool(body->crashMaterial1)},
        {"crashMaterial2", bool(body->crashMaterial2)},  {"normalMaterial", bool(body->normalMaterial)},
        {"bodyBone", bool(animator->bodyBone)},          {"liveBikeObject", bool(preset->liveBikeObject)}};
    for (const auto& [field, set] : references)
        EXPECT_TRUE(set) << field;

    for (const char* trail : {Names::Effects::kFirstTrail, Names::Effects::kSecondTrail})
    {
        GameObject* object = Find(trail);
        ASSERT_NE(nullptr, object) << trail;
        EXPECT_NE(nullptr, ScriptOn<TrailEffect>(*object)) << trail;
    }
    for (const char* particles : {Names::Effects::kDustA, Names::Effects::kDustB, Names::GameRider::kAreaParticles, Names::Effects::kTintedParticles})
    {
        GameObject* object = Find(particles);
        ASSERT_NE(nullptr, object) << particles;
        EXPECT_NE(nullptr, object->QueryComponent<ParticleSystem>()) << particles;
    }
    // The two looping area systems start prewarmed (their particle count is the riding view's).
    for (const char* particles : {Names::GameRider::kAreaParticles, Names::Effects::kTintedParticles})
        EXPECT_TRUE(Find(particles)->QueryComponent<ParticleSystem>()->GetSettings().prewarm) << particles;
    EXPECT_NE(nullptr, ScriptOn<AreaParticleTint>(*Find(Names::GameRider::kAreaParticles)));
    EXPECT_NE(nullptr, ScriptOn<EmitterPrewarm>(*Find(Names::GameRider::kAreaSparks)));
    EXPECT_NE(nullptr, Find(Names::GameRider::kAreaSparks)->QueryComponent<ParticleEmitter>());
}

// The demo-run recorder's list finds every tracked object on the rider, the root first, and the
// recorder writes under its file name with recording off until a developer switches it on.
TEST_F(GameRiderContentTest, TheRunRecordersTargetsResolveOnTheRider)
{
    GameObject* rider = Find(Names::Rider::kRiderObject);
    ASSERT_NE(nullptr, rider);
    RunRecordTarget* target = ScriptOn<RunRecordTarget>(*rider);
    RunRecorder* recorder = ScriptOn<RunRecorder>(*rider);
    ASSERT_TRUE(target != nullptr && recorder != nullptr);
    EXPECT_FALSE(recorder->recordingEnabled);
    ASSERT_TRUE(recorder->fileName);
    EXPECT_EQ(Names::Recording::kRideRecording, System::String::ToUTF8(recorder->fileName.Get()));

    target->Targets = nullptr;
    target->CollectTargets();
    ASSERT_TRUE(target->Targets);
    ASSERT_EQ(int32_t(std::size(Names::Recording::kTrackedObjects)) + 1, target->Targets->GetCount());
    EXPECT_TRUE((*target->Targets)[0]->GetName()->Equals(Names::Rider::kRiderObject));
    for (int32_t i = 1; i < target->Targets->GetCount(); ++i)
    {
        ASSERT_TRUE((*target->Targets)[i]) << Names::Recording::kTrackedObjects[i - 1];
        EXPECT_TRUE((*target->Targets)[i]->GetName()->Equals(Names::Recording::kTrackedObjects[i - 1]));
    }
}

// The crash companions beside the rider: the replica with its five parts and two bodies, the
// ragdoll with its eleven jointed parts, each hiding its parts' group at start.
TEST_F(GameRiderContentTest, TheReplicaAndTheRagdollHoldThePartsTheirScriptsFind)
{
    struct Companion
    {
        const char* root;
        const char* const* parts;
        size_t partCount;
    };
    const Companion companions[] = {{Names::Crash::kReplicaObject, Names::Crash::kReplicaParts, std::size(Names::Crash::kReplicaParts)},
                                    {Names::Crash::kRagdollObject, Names::Crash::kRagdollParts, std::size(Names::Crash::kRagdollParts)}};
    for (const Companion& companion : companions)
    {
        GameObject* root = Find(companion.root);
        ASSERT_NE(nullptr, root) << companion.root;
        std::set<std::string> held;
        CollectNames(*root, held);
        for (size_t i = 0; i < companion.partCount; ++i)
            EXPECT_EQ(1u, held.count(companion.parts[i])) << companion.root << " " << companion.parts[i];
    }
    BikePartsReset* reset = ScriptOn<BikePartsReset>(*Find(Names::Crash::kReplicaObject));
    PrefabActivator* ragdoll = ScriptOn<PrefabActivator>(*Find(Names::Crash::kRagdollObject));
    ASSERT_TRUE(reset != nullptr && ragdoll != nullptr);
    const std::pair<const char*, bool> references[] = {{"replicaRoot", bool(reset->replicaRoot)},   {"replicaBodyA", bool(reset->replicaBodyA)},
                                                       {"replicaBodyB", bool(reset->replicaBodyB)}, {"ragdollRoot", bool(ragdoll->ragdollRoot)},
                                                       {"rootBody", bool(ragdoll->rootBody)},       {"scaledPart", bool(ragdoll->scaledPart)}};
    for (const auto& [field, set] : references)
        EXPECT_TRUE(set) << field;
    for (const char* part : Names::Crash::kRagdollParts)
        EXPECT_NE(nullptr, Find(part)->QueryComponent<Rigidbody>()) << part;
}

// Every vertex of the bike mesh carries one of the 17 part key colours (each part has its
// vertices) or, on the head badge, none; the bike mesh skins to the five parts the replica copies
// and the two wheel models the animator spins, the rider mesh to the bones the ragdoll copies.
TEST_F(GameRiderContentTest, TheMeshesCarryThePartKeyColoursAndTheBonesTheScriptsRead)
{
    GameObject* bikeObject = Find(Names::GameRider::kBikeMesh);
    GameObject* riderObject = Find(Names::Appearance::kRiderMeshObject);
    ASSERT_TRUE(bikeObject != nullptr && riderObject != nullptr);
    ASSERT_NE(nullptr, ScriptOn<BikeMeshSetup>(*bikeObject));
    ASSERT_NE(nullptr, ScriptOn<BikeAppearance>(*bikeObject));
    SkinnedMeshRenderer* bike = bikeObject->QueryComponent<SkinnedMeshRenderer>();
    SkinnedMeshRenderer* rider = riderObject->QueryComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(bike != nullptr && rider != nullptr);
    Mesh* bikeMesh = bike->GetMesh();
    ASSERT_NE(nullptr, bikeMesh);
    std::vector<ColorRGBA32> colours(bikeMesh->GetVertexCount());
    ASSERT_FALSE(colours.empty());
    bikeMesh->GetColors32(colours.data());
    std::map<int, size_t> perKey;
    size_t unkeyed = 0;
    for (const ColorRGBA32& colour : colours)
    {
        int key = 0;
        while (key < 17 && !(BikeMeshSetup::kKeyColours[key].r == colour.r && BikeMeshSetup::kKeyColours[key].g == colour.g &&
                             BikeMeshSetup::kKeyColours[key].b == colour.b && BikeMeshSetup::kKeyColours[key].a == colour.a))
            ++key;
        if (key == 17)
            ++unkeyed;
        else
            ++perKey[key];
    }
    for (int key = 0; key < 17; ++key)
        EXPECT_GE(perKey[key], 8u) << "key colour " << key << " (part slot)";
    EXPECT_EQ(8u, unkeyed) << "only the badge's box carries no key colour";
    EXPECT_EQ(bike->GetBones().size(), bikeMesh->GetBindPose().size());

    const std::vector<std::string> bikeBones = BoneNames(*bike);
    const std::set<std::string> bikeBoneSet(bikeBones.begin(), bikeBones.end());
    for (const char* name : {Names::Crash::kSourceParts[0], Names::Crash::kSourceParts[1], Names::Crash::kSourceParts[2],
                             Names::RiderAnimation::kWheelModelA, Names::RiderAnimation::kWheelModelB})
        EXPECT_EQ(1u, bikeBoneSet.count(name)) << name;
    const std::vector<std::string> riderBones = BoneNames(*rider);
    const std::set<std::string> riderBoneSet(riderBones.begin(), riderBones.end());
    for (const char* name : Names::Crash::kRagdollBones)
        EXPECT_EQ(1u, riderBoneSet.count(name)) << name;
    ASSERT_NE(nullptr, rider->GetMesh());
    EXPECT_EQ(rider->GetBones().size(), rider->GetMesh()->GetBindPose().size());
}

// The clips played by name: on the bike model the animator's (the pitch poses 62 frames long), on
// the trick holder every trick's main, exit and end clip; each curve reaches an object under its
// Animation.
TEST_F(GameRiderContentTest, TheAnimationsHoldEveryClipPlayedByName)
{
    const auto clipsOf = [](const char* objectName) {
        std::map<std::string, AnimationClip*> clips;
        GameObject* object = Find(objectName);
        Animation* animation = object != nullptr ? object->QueryComponent<Animation>() : nullptr;
        if (animation != nullptr)
            for (const PPtr<AnimationClip>& clip : animation->GetClips())
                if (clip.Get() != nullptr)
                    clips.emplace(clip->GetName(), clip.Get());
        return clips;
    };
    namespace Clips = Names::RiderAnimation;
    const std::map<std::string, AnimationClip*> model = clipsOf(Names::Bike::kBikeModel);
    std::vector<std::string> modelNames = {Clips::kPitchClip, Clips::kSlowPoseClip, Clips::kIdleClip, Clips::kCelebrationClip,
                                           Clips::kRideEndClip, Clips::kRideStartClip, Names::Bike::kIdleClip};
    modelNames.insert(modelNames.end(), std::begin(Clips::kStartClips), std::end(Clips::kStartClips));
    for (const std::string& name : modelNames)
    {
        const auto found = model.find(name);
        ASSERT_NE(model.end(), found) << name;
        EXPECT_TRUE(found->second->IsLegacy()) << name;
        EXPECT_GT(found->second->GetLength(), 0.1f) << name;
    }
    for (const char* pose : {Clips::kPitchClip, Clips::kSlowPoseClip})
        EXPECT_NEAR(RiderAnimator::kPoseFrames / 30.0f, model.at(pose)->GetLength(), 1e-4f) << pose;

    const std::map<std::string, AnimationClip*> tricks = clipsOf(Names::Tricks::kAnimationHolder);
    for (const Names::Tricks::TrickName& trick : Names::Tricks::kTrickNames)
        for (const char* suffix : {Names::Tricks::kMainSuffix, Names::Tricks::kExitSuffix, Names::Tricks::kEndSuffix})
            EXPECT_EQ(1u, tricks.count(std::string(trick.clipBase) + suffix)) << trick.clipBase << suffix;

    for (const auto& [holder, clips] : {std::pair {Names::Bike::kBikeModel, &model}, std::pair {Names::Tricks::kAnimationHolder, &tricks}})
    {
        Transform* root = Find(holder)->GetTransform<Transform>();
        for (const auto& [name, clip] : *clips)
            for (const Vector3Curve& curve : clip->m_EulerCurves)
                EXPECT_NE(nullptr, ChildAtPath(*root, curve.path.c_str())) << name << " " << curve.path;
    }
}

// The bike model's wheels stand where the bike touches the ground: each wheel model's axle over
// its wheel sensor, the wheel's bottom on the bottom of the body's box, which carries the bike.
TEST_F(GameRiderContentTest, TheModelsWheelsStandOverTheWheelSensorsOnTheBodysBottom)
{
    GameObject* rider = Find(Names::Rider::kRiderObject);
    ASSERT_NE(nullptr, rider);
    BoxCollider* box = rider->QueryComponent<BoxCollider>();
    ASSERT_NE(nullptr, box);
    const float bottom = rider->GetTransform<Transform>()->GetPosition().y + box->GetCenter().y - 0.5f * box->GetSize().y;
    const float scale = Find(Names::Bike::kBikeModel)->GetTransform<Transform>()->GetLocalScale().x;
    for (const auto& [model, sensor] : {std::pair {Names::RiderAnimation::kWheelModelA, Names::Rider::kWheelSensorA},
                                        std::pair {Names::RiderAnimation::kWheelModelB, Names::Rider::kWheelSensorB}})
    {
        GameObject* wheel = Find(model);
        GameObject* contact = Find(sensor);
        ASSERT_TRUE(wheel != nullptr && contact != nullptr) << model;
        const Vector3f axle = wheel->GetTransform<Transform>()->GetPosition();
        const Vector3f centre = contact->GetTransform<Transform>()->GetPosition();
        EXPECT_NEAR(centre.x, axle.x, 1e-3f) << model;
        EXPECT_NEAR(centre.z, axle.z, 1e-3f) << model;
        EXPECT_NEAR(bottom, axle.y - kRiderRigWheelRadius * scale, 1e-3f) << model;
    }
}

// The bike rides on its body's box, which slides without friction, driven along the wheel
// objects' forward axes, which face along the run (+x).
TEST_F(GameRiderContentTest, TheBodySlidesAndTheWheelsDriveAlongTheRun)
{
    GameObject* rider = Find(Names::Rider::kRiderObject);
    ASSERT_NE(nullptr, rider);
    BoxCollider* box = rider->QueryComponent<BoxCollider>();
    ASSERT_NE(nullptr, box);
    PhysicMaterial* slide = PPtr<PhysicMaterial>(box->GetMaterial()).Get();
    ASSERT_NE(nullptr, slide);
    EXPECT_EQ(0.0f, slide->m_DynamicFriction);
    EXPECT_EQ(0.0f, slide->m_StaticFriction);
    for (const char* name : {Names::Bike::kWheelObjectA, Names::Bike::kWheelObjectB})
    {
        GameObject* wheel = Find(name);
        ASSERT_NE(nullptr, wheel) << name;
        const Vector3f forward = RotateVectorByQuat(wheel->GetTransform<Transform>()->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_NEAR(1.0f, forward.x, 1e-4f) << name;
    }
}

// The body rig's parts wait kinematic in the rider's skeleton: the main part, the chest and the
// head each carry the rider's bone from there on, so the rider's mesh goes with them when the end
// of a run wakes them; every part but the main one is joined to the part it hangs from.
TEST_F(GameRiderContentTest, TheBodyPartsCarryTheRidersBonesAndWaitKinematic)
{
    namespace Crash = Names::Crash;
    const std::pair<const char*, const char*> carried[] = {{Crash::kCrashSkipNames[1], "BonePelvis"},
                                                           {Crash::kBoxKeepNames[0], "BoneChest"},
                                                           {Crash::kSphereKeepName, "BoneHead"}};
    for (const auto& [part, bone] : carried)
    {
        GameObject* object = Find(bone);
        ASSERT_NE(nullptr, object) << bone;
        EXPECT_STREQ(part, object->GetTransform<Transform>()->GetParent()->GetGameObject().GetName()) << bone;
    }
    for (const char* part : {Crash::kCrashSkipNames[1], Crash::kBoxKeepNames[0], Crash::kBoxKeepNames[1], Crash::kSphereKeepName,
                             Crash::kKeptCollider, Crash::kContactObjectA, Crash::kContactObjectB})
    {
        GameObject* object = Find(part);
        ASSERT_NE(nullptr, object) << part;
        Rigidbody* body = object->QueryComponent<Rigidbody>();
        ASSERT_NE(nullptr, body) << part;
        EXPECT_TRUE(body->IsKinematic()) << part;
        CharacterJoint* joint = object->QueryComponent<CharacterJoint>();
        if (std::string(part) == Crash::kCrashSkipNames[1])
            EXPECT_EQ(nullptr, joint) << part;
        else
            EXPECT_TRUE(joint != nullptr && joint->GetConnectedBody() != nullptr) << part;
    }
}
}
