#include <gtest/gtest.h>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
class RecordingAudio : public IAudio
{
public:
    void SetPaused(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void Shutdown() override {}
    void RenderUpdate() override {}
};
class StandInPhysics : public IPhysics
{
public:
    void SetRigidbodyState(Rigidbody&, const RigidbodyState&) override {}
    void GetRigidbodyState(Rigidbody&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Rigidbody&) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return Vector3f(0, 0, 0); }
    void SetCapsuleHeight(CapsuleCollider&, float) override {}
    System::Object* ConvertCollisionReport(const CollisionReport&) override { return nullptr; }
    int32_t GetColliderMaterialID(Collider&) override { return 0; }
};
}

TEST(ModuleInterfaces, EveryEntryAnswersNullUntilInstalled)
{
    EXPECT_EQ(GetAudioModule(), nullptr);
    EXPECT_EQ(GetPhysicsModule(), nullptr);
    EXPECT_EQ(GetRaycastInterface(), nullptr);
    EXPECT_EQ(GetPhysics2DManager(), nullptr);
    EXPECT_EQ(GetKinetraAnimationModule(), nullptr);
    EXPECT_EQ(GetAnimationStateNetworkProvider(), nullptr);
    EXPECT_EQ(GetTextRenderingModule(), nullptr);
    EXPECT_EQ(GetIMGUIModule(), nullptr);
    EXPECT_EQ(GetParticlesModule(), nullptr);
    EXPECT_EQ(GetEnlightenRuntimeManager(), nullptr);
    EXPECT_EQ(GetVRDevice(), nullptr);
    EXPECT_EQ(GetHostInterface(), nullptr);
    EXPECT_EQ(GetFramePreludeInterface(), nullptr);
    EXPECT_EQ(GetCullingExtensionInterface(), nullptr);
    EXPECT_EQ(GetRenderLoopExtensionInterface(), nullptr);
}

TEST(ModuleInterfaces, InstallAndRemoveKeepEntriesApart)
{
    RecordingAudio audio;
    StandInPhysics physics;
    SetAudioModule(&audio);
    SetPhysicsModule(&physics);
    EXPECT_EQ(GetAudioModule(), &audio);
    EXPECT_EQ(GetPhysicsModule(), &physics);
    EXPECT_EQ(GetRaycastInterface(), nullptr);
    SetAudioModule(nullptr);
    SetPhysicsModule(nullptr);
    EXPECT_EQ(GetAudioModule(), nullptr);
    EXPECT_EQ(GetPhysicsModule(), nullptr);
}
