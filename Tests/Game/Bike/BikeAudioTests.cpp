// The bike's sounds on the loopback output: the wheel loops by speed (capped at 0.03) and the
// rolling pitch by vertical speed, the per-frame fade in the air, the switch sound's two calls,
// the delayed trick sound's pitch by kind, the impact relay's volume after a crash, and the
// sound setting 3 that keeps the bike silent.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Game/Bike/BikeAudio.h"
#include "Game/Bike/ImpactSoundRelay.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Audio/AudioListener.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/Bike/BikeTestEnvironment.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

using ManagedSource = VornaEngine::AudioSource;
using VornaEngine::Vector3;

namespace
{
class BikeAudioTest : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the audio output. TearDown is still called.
        ASSERT_TRUE(Start());
        SetPlayerPreferenceStore(&m_Store);
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
    }
    void TearDown() override
    {
        DestroyManagedGameObjects(m_Managed);
        GameDataManager::s_Instance = nullptr;
        // The store is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture goes away.
        SetPlayerPreferenceStore(nullptr);
        // Collects only after the objects and the static instance have been let go, and before the
        // base class takes the audio scene down.
        Managed::CollectGarbage();
        AudioSceneTest::TearDown();
    }
    VornaEngine::GameObject& MakeManaged(const char* name)
    {
        return MakeManagedGameObject(m_Managed, name);
    }
    // The rider-and-bike object: a body without gravity, the rider state (its own steps off, so the
    // test sets its flags) and the bike audio with seven sources, each with a tone.
    void MakeBike(int32_t soundSetting)
    {
        // Written before the bike exists, because BikeAudio takes the setting into account by its
        // first frames; with setting 3 it ends up disabled.
        m_Store.SetInt(GameNames::Audio::kSoundSettingKey, soundSetting);
        MakeManaged("Listener").AddComponentOfType<VornaEngine::AudioListener>();
        VornaEngine::GameObject& bike = MakeManaged(GameNames::Rider::kRiderObject);
        m_Body = bike.AddComponentOfType<VornaEngine::Rigidbody>().Get();
        m_Body->SetUseGravity(false);
        m_Rider = bike.AddComponentOfType<RiderController>().Get();
        m_Rider->SetEnabled(false);
        m_Rider->set_IsRiding(true);
        m_Audio = bike.AddComponentOfType<BikeAudio>().Get();
        // Pointers to the component's own fields, so the loop can fill each field with a new
        // source on the bike object. No frame runs in here, so the fields are filled before the
        // component's first one.
        Managed::Ref<ManagedSource>* sources[] = {&m_Audio->switchSound, &m_Audio->rollingSound, &m_Audio->bodyContactSound,
                                                &m_Audio->wheelBSound,  &m_Audio->startSound,   &m_Audio->impactSound,
                                                &m_Audio->trickSound};
        for (Managed::Ref<ManagedSource>* source : sources)
        {
            *source = bike.AddComponentOfType<ManagedSource>();
            (*source)->SetClip(static_cast<VornaEngine::AudioClip*>(GetOrCreateScriptingWrapper(&MakeToneClip(44100))));
        }
    }
    static void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves before the loop reads it, so each frame lasts 0.02 s: 5 frames are
            // 0.1 s and 10 are 0.2 s.
            AdvanceBikeClock(0.02);
            PlayerLoop(false);
        }
    }
    // The largest sample of a few blocks of the loopback output, after the manager's update.
    float Loudest()
    {
        m_Manager.Update();
        std::vector<float> samples;
        Render(8, &samples);
        // Takes the peak of the absolute values, so negative half waves count too. Silence gives
        // exactly 0.
        float loudest = 0.0f;
        for (const float sample : samples)
            loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    }

    InMemoryPlayerPreferenceStore m_Store;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Managed;
    // Plain pointers into objects that m_Managed keeps. They are set by MakeBike and are valid
    // until TearDown destroys those objects.
    VornaEngine::Rigidbody* m_Body = nullptr;
    RiderController* m_Rider = nullptr;
    BikeAudio* m_Audio = nullptr;
};
}

TEST_F(BikeAudioTest, SpeedDrivesBothWheelLoopsUpToTheCapAndVerticalSpeedTheRollingPitch)
{
    MakeBike(1);
    struct Row
    {
        Vector3 velocity;
        float verticalVelocity;
        float rolling;
        float wheelB;
        float pitch;
    };
    // The volumes are 0.0025 and 0.002 per unit of speed: 10 gives 0.025 and 0.02, while 20 would
    // give 0.05 and 0.04 and both stop at 0.03. The last row moves along z, so the length of the
    // velocity counts and not its x part. A vertical speed of 15 either way shifts the pitch by
    // 0.1.
    const Row rows[] = {
        {{10.0f, 0.0f, 0.0f}, 0.0f, 0.025f, 0.02f, 1.0f},
        {{20.0f, 0.0f, 0.0f}, -15.0f, 0.03f, 0.03f, 0.9f},
        {{0.0f, 0.0f, 4.0f}, 15.0f, 0.01f, 0.008f, 1.1f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.rolling);
        m_Body->SetVelocity(row.velocity);
        // The pitch follows the rider's own velocity, not the body's, whose vertical part is 0 in
        // all the rows.
        m_Rider->set_Velocity(Vector3{0.0f, row.verticalVelocity, 0.0f});
        RunFrames(2);
        EXPECT_TRUE(m_Audio->rollingSound->GetIsPlaying());
        EXPECT_NEAR(m_Audio->rollingSound->GetVolume(), row.rolling, 1e-5f);
        EXPECT_NEAR(m_Audio->wheelBSound->GetVolume(), row.wheelB, 1e-5f);
        EXPECT_NEAR(m_Audio->rollingSound->GetPitch(), row.pitch, 1e-5f);
    }
    // The checks above only read the sources' settings; this one shows that sound reaches the
    // output.
    EXPECT_GT(Loudest(), 0.0f);
}

TEST_F(BikeAudioTest, InTheAirTheRollingLoopFadesPerFrameAndItsPitchFallsTowardOne)
{
    MakeBike(1);
    m_Body->SetVelocity(Vector3{10.0f, 0.0f, 0.0f});
    m_Rider->set_Velocity(Vector3{0.0f, 15.0f, 0.0f});
    RunFrames(2);
    ASSERT_NEAR(m_Audio->rollingSound->GetVolume(), 0.025f, 1e-5f);
    // With both flags true the bike counts as being in the air. From here UpdateRollingSound is
    // called directly, so each pass of the loop is exactly one fade step.
    m_Rider->set_Contact1(true);
    m_Rider->set_Contact2(true);
    // The volume loses 0.007 per call and stops at 0: 0.025, 0.018, 0.011, 0.004, then 0 and not
    // -0.003. The pitch falls from 1.1 by 0.01 per call, but only while there is volume left to
    // fade, so it stays at 1.06.
    const float volumes[] = {0.018f, 0.011f, 0.004f, 0.0f, 0.0f};
    const float pitches[] = {1.09f, 1.08f, 1.07f, 1.06f, 1.06f};
    for (int frame = 0; frame < 5; ++frame)
    {
        SCOPED_TRACE(frame);
        m_Audio->UpdateRollingSound();
        EXPECT_NEAR(m_Audio->rollingSound->GetVolume(), volumes[frame], 1e-5f);
        EXPECT_NEAR(m_Audio->rollingSound->GetPitch(), pitches[frame], 1e-5f);
    }
    // A halt silences it at once.
    m_Rider->set_Contact1(false);
    m_Rider->set_IsHalted(true);
    // The fade left the volume at 0, so it is raised first, or the check would prove nothing. A
    // single fade step would leave 0.013; only the halt brings it to 0 in one call.
    m_Audio->rollingSound->SetVolume(0.02f);
    m_Audio->UpdateRollingSound();
    EXPECT_EQ(m_Audio->rollingSound->GetVolume(), 0.0f);
}

TEST_F(BikeAudioTest, TheSwitchSoundIsLoudOnceThenLowUntilTheFlagsAreReset)
{
    MakeBike(1);
    RunFrames(1);
    // Each pair is pitch, then volume. The first call plays at full pitch, and the later ones at
    // half the pitch and half the volume.
    const std::pair<float, float> expected[] = {{1.0f, 0.2f}, {0.5f, 0.1f}, {0.5f, 0.1f}};
    for (const auto& [pitch, volume] : expected)
    {
        m_Audio->PlaySwitchSound();
        EXPECT_EQ(m_Audio->switchSound->GetPitch(), pitch);
        EXPECT_EQ(m_Audio->switchSound->GetVolume(), volume);
        EXPECT_TRUE(m_Audio->switchSound->GetIsPlaying());
    }
    m_Audio->ResetSoundFlags();
    m_Audio->PlaySwitchSound();
    EXPECT_EQ(m_Audio->switchSound->GetPitch(), 1.0f);
    EXPECT_EQ(m_Audio->switchSound->GetVolume(), 0.2f);
}

TEST_F(BikeAudioTest, TheTrickSoundPlaysAFifthOfASecondLaterAtThePitchOfItsKind)
{
    MakeBike(1);
    RunFrames(1);
    // Kinds 1 and 2 have pitches of their own, while 3 and 7 share 1.05. Kind 0, tried after the
    // loop, plays nothing.
    const std::pair<int32_t, float> rows[] = {{2, 0.95f}, {1, 0.9f}, {3, 1.05f}, {7, 1.05f}};
    for (const auto& [kind, pitch] : rows)
    {
        SCOPED_TRACE(kind);
        // Stops the sound of the row before, which could still be playing and would make the first
        // check below fail.
        m_Audio->trickSound->Stop();
        m_Audio->PlayTrickSound(kind);
        // 5 frames are 0.1 s, before the sound is due at 0.2 s. The 8 frames that follow make it
        // 0.26 s.
        RunFrames(5);
        EXPECT_FALSE(m_Audio->trickSound->GetIsPlaying());
        RunFrames(8);
        EXPECT_TRUE(m_Audio->trickSound->GetIsPlaying());
        EXPECT_EQ(m_Audio->trickSound->GetPitch(), pitch);
    }
    m_Audio->trickSound->Stop();
    m_Audio->PlayTrickSound(0);
    // 0.3 s, past the delay, so a sound that was merely waiting would have started.
    RunFrames(15);
    EXPECT_FALSE(m_Audio->trickSound->GetIsPlaying());
}

TEST_F(BikeAudioTest, AfterACrashCollisionsPlayTheImpactByTheSquaredRelativeSpeed)
{
    MakeBike(1);
    VornaEngine::GameObject& frame = MakeManaged("BikeFrame");
    ImpactSoundRelay& relay = *frame.AddComponentOfType<ImpactSoundRelay>();
    // The relay sits on an object of its own and has its reference to the bike's audio only after
    // its first frame. The assertion below stops the test if it found none or another one.
    RunFrames(1);
    ASSERT_EQ(relay.bikeAudio.Get(), m_Audio);
    // The collision is made by hand and handed to the relay directly, so its relative velocity can
    // be set exactly and no bodies have to meet.
    Managed::Ref<VornaEngine::Collision> collision = Managed::New<VornaEngine::Collision>();
    collision->m_RelativeVelocity = Vector3{3.0f, 0.0f, 0.0f};
    relay.OnCollision(collision.Get());
    EXPECT_FALSE(m_Audio->impactSound->GetIsPlaying()) << "riding: no impact";
    m_Rider->set_IsHalted(true);
    // The volume is a hundredth of the squared speed, at most 0.25: 3 gives 9 and 0.09, 10 gives
    // 100 and is capped, and (1, 1, 1) gives 3 and 0.03.
    const std::pair<Vector3, float> rows[] = {{{3.0f, 0.0f, 0.0f}, 0.09f}, {{0.0f, 10.0f, 0.0f}, 0.25f}, {{1.0f, 1.0f, 1.0f}, 0.03f}};
    for (const auto& [velocity, volume] : rows)
    {
        collision->m_RelativeVelocity = velocity;
        relay.OnCollision(collision.Get());
        EXPECT_NEAR(m_Audio->impactSound->GetVolume(), volume, 1e-6f);
        EXPECT_TRUE(m_Audio->impactSound->GetIsPlaying());
    }
}

TEST_F(BikeAudioTest, SoundSettingThreeKeepsTheBikeSilent)
{
    MakeBike(BikeAudio::kSoundOff);
    m_Body->SetVelocity(Vector3{10.0f, 0.0f, 0.0f});
    RunFrames(3);
    EXPECT_FALSE(m_Audio->GetEnabled());
    // Disabling a component does not block direct calls to its methods, so these calls have to
    // come to nothing by themselves.
    m_Audio->PlaySwitchSound();
    m_Audio->PlayTrickSound(2);
    // 0.3 s, longer than the 0.2 s a trick sound waits before it plays.
    RunFrames(15);
    for (ManagedSource* source : {m_Audio->rollingSound.Get(), m_Audio->wheelBSound.Get(), m_Audio->switchSound.Get(),
                                m_Audio->trickSound.Get(), m_Audio->bodyContactSound.Get()})
        EXPECT_FALSE(source->GetIsPlaying());
    EXPECT_EQ(Loudest(), 0.0f);
}
