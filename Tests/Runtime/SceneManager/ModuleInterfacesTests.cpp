/*
 * Checks the registry of engine module interfaces: a getter returns null while nothing is
 * installed, and a setter changes its own entry without touching a neighbour. Two stub classes
 * supply objects to install, and the tests compare their addresses without calling through them.
 * The entries are reached through free functions and so outlive a single test, which is why the
 * second test sets both back to null before its stubs go out of scope.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
// Keeps no record of calls: each override does nothing or returns a fixed value, just enough for
// the class to be instantiated.
class RecordingAudio : public IAudio
{
public:
    void SetListenerPause(bool) override {}
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void UpdateMediaPlayers() override {}
    void PauseMediaPlayers() override {}
    void StopMediaPlayers() override {}
    void ResumeMediaPlayers() override {}
    void ResetMediaPlayers() override {}
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, int32_t) override { return nullptr; }
    bool IsFormatSupportedByExtension(const char*) override { return false; }
    FMOD::DSP* GetOrCreateFilterDSP(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(GameBehaviour*) override { return nullptr; }
    void DestroyAudioCustomFilter(AudioCustomFilter*) override {}
    FMOD::DSP* GetFilterDSP(AudioCustomFilter*) override { return nullptr; }
    int32_t SetDSPBypass(FMOD::DSP*, bool) override { return 0; }
    void AwakeAudioManager(int32_t) override {}
    bool SetOutputDevice(const FMOD::GUID*) override { return false; }
    void SetRequestedOutputDevice(const FMOD::GUID*) override {}
    int GetNumOutputDrivers() override { return 0; }
    bool IsAudioDisabled() override { return true; }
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
    void UpdateClothFromSkin(Cloth&, float*, float*, uint32_t, bool) override {}
};
}

TEST(ModuleInterfaces, EveryEntryAnswersNullUntilInstalled)
{
    // These checks hold only while no earlier code in the process has left a module installed.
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
    // Both stubs live on the stack while the registry holds bare pointers to them, so the entries
    // must be cleared before the test returns.
    RecordingAudio audio;
    StandInPhysics physics;
    SetAudioModule(&audio);
    SetPhysicsModule(&physics);
    EXPECT_EQ(GetAudioModule(), &audio);
    EXPECT_EQ(GetPhysicsModule(), &physics);
    // An entry that nobody set stays null, which shows that the two installs did not spill over.
    EXPECT_EQ(GetRaycastInterface(), nullptr);
    SetAudioModule(nullptr);
    SetPhysicsModule(nullptr);
    EXPECT_EQ(GetAudioModule(), nullptr);
    EXPECT_EQ(GetPhysicsModule(), nullptr);
}
