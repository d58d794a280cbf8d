// The bike's tests: the rider rig (named as the game's scripts find the rider) with everything the
// bike physics controller reaches: the rider's body parts under their two rig roots with the
// crash materials, the bike model's legacy animation with the rider animator's clips, the wheel
// objects and models, the chase camera (switched off, so only its reset runs), the contact effects
// with their trails and dusts, the challenges and the game's progress services. The fixed step
// and each frame are 1/60 s; the bike body carries the rigid-body preset (mass 2).
#pragma once

#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/RiderAnimator.h"
#include "Game/Rider/RiderBodyPhysics.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Platform/Effects/TrailEffect.h"
#include "Tests/Game/Rider/RiderTestRig.h"

class PhysicMaterial;

class BikeSceneTest : public RiderSceneTest
{
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    // The bike body's mass from the preset.
    static constexpr float kMass = 2.0f;

    void SetUp() override;
    void TearDown() override;

    // The rig with the bike body's centre at the position; the scripts start in the first frame.
    void MakeBikeRig(const Vector3f& position);
    // The first frames: every script starts; the bike waits kinematic at its start pose.
    void StartRig();
    // Floats the bike in the air without gravity with the rider's own sensing switched off, so a
    // case sets the four clear flags itself and reads the forces of one step as velocity change.
    void FloatWithFlags(bool contact1, bool contact2, bool contact3, bool contact4);
    void SetFlags(bool contact1, bool contact2, bool contact3, bool contact4);
    // Runs one frame (one fixed step) and gives the bike body's change of velocity.
    Vector3f StepVelocityChange();
    float StepAngularChangeZ();
    // An object at the local position under the parent (or a root, destroyed after the case).
    GameObject& MakeObject(const char* name, GameObject* parent, const Vector3f& local);
    // A legacy clip on the bike model's animation (wrap mode 0: the clip's default).
    static constexpr int32_t kClampForever = 8;
    void AddModelClip(const char* name, float length, int32_t wrapMode = 0);

    BikePhysics* m_Physics = nullptr;
    RiderAnimator* m_Animator = nullptr;
    RiderBodyPhysics* m_BodyPhysics = nullptr;
    ChallengeManager* m_Challenges = nullptr;
    DeviceObjectSwitch* m_Switch = nullptr;
    ChaseCamera* m_Chase = nullptr;
    TrailEffect* m_AirTrail = nullptr;
    Animation* m_ModelAnimation = nullptr;
    GameObject* m_Model = nullptr;
    GameObject* m_WheelObjectA = nullptr;
    GameObject* m_WheelObjectB = nullptr;
    GameObject* m_WheelModelA = nullptr;
    GameObject* m_WheelModelB = nullptr;
    GameObject* m_RiderRoot = nullptr;
    GameObject* m_BodyBone = nullptr;
    // The rider body's parts: the main part, the two contact objects, the hinge part and its
    // parent, the part that comes loose and the tip.
    GameObject* m_MainPart = nullptr;
    GameObject* m_ContactA = nullptr;
    GameObject* m_ContactB = nullptr;
    GameObject* m_HingePart = nullptr;
    GameObject* m_HingeParent = nullptr;
    GameObject* m_Detached = nullptr;
    GameObject* m_Tip = nullptr;
    GameObject* m_UpperRig = nullptr;
    PhysicMaterial* m_CrashMaterial1 = nullptr;
    PhysicMaterial* m_CrashMaterial2 = nullptr;
    PhysicMaterial* m_NormalMaterial = nullptr;
    std::vector<Object*> m_Assets;
};
