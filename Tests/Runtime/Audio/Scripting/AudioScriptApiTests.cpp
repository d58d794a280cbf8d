/*
 * Drives the managed audio classes as a script would and checks what reaches the native source,
 * clip and manager behind them. The tests get a managed wrapper for a native object, or use a
 * static member, call through the managed side, and then read native state, the audio test log or
 * the list returned by AudioScriptingTests::Calls(). Recorder objects sit behind the delegates and
 * append numbers to that shared list, which the fixture empties in SetUp, so the expected lists
 * follow from the recorders' tags and the order of the calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioListener.h"
#include "ScriptingAPI/Audio/AudioSettings.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "Tests/Runtime/Audio/Scripting/AudioScriptingTestClasses.h"

namespace
{
using Managed::Ref;

// Adds typed shortcuts for wrappers, recorders and delegates. The static_casts in them are
// unchecked, so the template argument has to match the real class of the object.
class AudioScriptApiTest : public AudioScriptTest
{
protected:
    template<class T>
    static Ref<T> Wrapper(Object& native)
    {
        // The same native object gives back the same wrapper, which is why a test can later
        // compare wrappers by pointer.
        return Ref<T>(static_cast<T*>(GetOrCreateScriptingWrapper(&native)));
    }
    static Ref<AudioScriptingTests::Recorder> NewRecorder(int32_t tag)
    {
        Ref<AudioScriptingTests::Recorder> recorder = Managed::New<AudioScriptingTests::Recorder>();
        recorder->m_Tag = tag;
        return recorder;
    }
    template<class D>
    static Ref<D> Delegate(System::Object* target, const char* method)
    {
        // The result is dereferenced without a check, so the name has to be a method that the
        // target's class knows, as Recorder's are through its VORNA_METHOD entries.
        const Managed::Method* found = target->GetClass().FindMethod(method);
        return Ref<D>(static_cast<D*>(System::MulticastDelegate::Create(D::StaticClass(), target, *found).Get()));
    }
    template<class D>
    static Ref<D> Combined(D* a, D* b)
    {
        // The order of the arguments is the order of the calls: a runs before b.
        return Ref<D>(static_cast<D*>(System::MulticastDelegate::Combine(a, b).Get()));
    }
};

TEST_F(AudioScriptApiTest, PlayWithoutDelayIsQuietAndADelayInSamplesStartsThatMuchLaterWithAWarning)
{
    AudioSource& source = MakeSource("a", &MakeToneClip());
    Ref<VornaEngine::AudioSource> managed = Wrapper<VornaEngine::AudioSource>(source);
    managed->PlayNoDelay();
    EXPECT_TRUE(managed->GetIsPlaying());
    EXPECT_TRUE(GetAudioTestLog().empty());
    managed->Stop();
    EXPECT_FALSE(managed->GetIsPlaying());

    // Read before Play, because the scheduled start is counted from the clock at the moment of the
    // call.
    const uint64_t clock = m_Manager.GetDSPClock();
    // The argument counts samples at 44100 per second whatever the output rate is. With an output
    // of 48000 Hz, 44100 would therefore become 48000 ticks of the DSP clock.
    managed->Play(44100);
    EXPECT_EQ(LogCount("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"), 1);
    // The start is looked at only after a manager update has run.
    m_Manager.Update();
    ASSERT_TRUE(source.HasScheduledStart());
    int rate = 0;
    m_Manager.m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    uint32_t high = 0;
    uint32_t low = 0;
    // The layer hands out the 64-bit clock value as two 32-bit halves, which are joined again
    // below.
    source.GetMainChannel()->getDelay(FMOD::kDelayDSPClockStart, &high, &low);
    EXPECT_EQ((uint64_t(high) << 32) | low, clock + uint64_t(rate)); // one second later

    // Here the source is still waiting for its scheduled start, and pausing has to end the playing
    // state in that phase too.
    managed->Pause();
    EXPECT_FALSE(managed->GetIsPlaying());
}

TEST_F(AudioScriptApiTest, PropertiesForwardToTheSourceAndRefuseUnusablePitches)
{
    AudioClip& clip = MakeToneClip();
    AudioSource& source = MakeSource("a", nullptr);
    Ref<VornaEngine::AudioSource> managed = Wrapper<VornaEngine::AudioSource>(source);
    EXPECT_EQ(managed->GetClip().Get(), nullptr);
    // 0.25 has an exact float representation, so the comparisons can ask for equality.
    managed->SetVolume(0.25f);
    EXPECT_EQ(source.GetVolume(), 0.25f);
    EXPECT_EQ(managed->GetVolume(), 0.25f);
    // This is the value that the refused pitches below must leave in place.
    managed->SetPitch(2.0f);
    EXPECT_EQ(managed->GetPitch(), 2.0f);
    const struct
    {
        float pitch;
        const char* warning;
    } refused[] = {
        {std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value from script ignored!"},
        {std::numeric_limits<float>::quiet_NaN(), "Attempt to set pitch to NaN value from script ignored!"},
    };
    for (const auto& r : refused)
    {
        managed->SetPitch(r.pitch);
        // The old pitch must survive. A NaN that got through would fail here as well, since NaN
        // equals nothing.
        EXPECT_EQ(source.GetPitch(), 2.0f);
        EXPECT_EQ(LogCount(r.warning), 1);
    }
    // Out of range on purpose: the value is clamped to 256 and not refused.
    managed->SetPriority(300);
    EXPECT_EQ(source.GetPriority(), 256);

    Ref<VornaEngine::AudioClip> managedClip = Wrapper<VornaEngine::AudioClip>(clip);
    managed->SetClip(managedClip.Get());
    EXPECT_EQ(source.GetAudioClip(), &clip);
    // Reading the clip back yields the very same managed object, not a second wrapper for the same
    // clip.
    EXPECT_EQ(managed->GetClip().Get(), managedClip.Get());
    // The time is set before playback starts, so it has to be kept and applied to the channel: 0.5
    // s × 44100 Hz = sample 22050.
    managed->SetTime(0.5f);
    managed->PlayNoDelay();
    m_Manager.Update();
    uint32_t position = 0;
    source.GetMainChannel()->GetFMODChannel()->getPosition(&position, FMOD::kTimeUnitPCM);
    EXPECT_EQ(position, 22050u);

    // A null clip plays nothing and says nothing.
    const size_t logged = GetAudioTestLog().size();
    // The log already holds the pitch warnings, so its size is compared with the earlier size and
    // not with zero.
    managed->PlayOneShot(nullptr, 1.0f);
    EXPECT_EQ(source.GetOneShotCount(), 0u);
    EXPECT_EQ(GetAudioTestLog().size(), logged);
    managed->PlayOneShot(managedClip.Get(), 1.0f);
    EXPECT_EQ(source.GetOneShotCount(), 1u);
    managed->SetClip(nullptr);
    EXPECT_EQ(source.GetAudioClip(), nullptr);

    VornaEngine::AudioListener::SetVolume(0.5f);
    EXPECT_EQ(m_Manager.GetListenerVolume(), 0.5f);
    // The volume belongs to the listener as a whole and not to an object of this test, so it is
    // put back to full.
    VornaEngine::AudioListener::SetVolume(1.0f);
}

TEST_F(AudioScriptApiTest, ADestroyedSourceRaisesNullReference)
{
    AudioSource& source = MakeSource("gone", nullptr);
    Ref<VornaEngine::AudioSource> managed = Wrapper<VornaEngine::AudioSource>(source);
    GameObject* gameObject = &source.GetGameObject();
    // The fixture's list must lose the entry before the object is destroyed, or it would keep a
    // dangling pointer for its own cleanup.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), gameObject));
    DestroyObjectHighLevel(gameObject);
    // The managed wrapper outlives the native source. Calls through it must raise a managed
    // exception and not reach the dead object.
    EXPECT_THROW(managed->GetVolume(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(managed->PlayNoDelay(), Managed::Thrown<System::NullReferenceException>);
    // A null self passed straight to the static entry point ends in the same exception.
    EXPECT_THROW(VornaEngine::AudioSource::INTERNAL_CALL_Pause(nullptr), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(AudioScriptApiTest, TheConfigurationHandlerRunsItsChainInOrderAndNothingWithoutOne)
{
    using Callback = VornaEngine::AudioSettings::ConfigurationChangeCallback;
    // Relies on the static delegate being null at the start, which is why the test clears it again
    // at its end.
    VornaEngine::AudioSettings::InvokeOnAudioConfigurationChanged(true);
    EXPECT_TRUE(AudioScriptingTests::Calls().empty());
    Ref<AudioScriptingTests::Recorder> first = NewRecorder(1);
    Ref<AudioScriptingTests::Recorder> second = NewRecorder(2);
    VornaEngine::AudioSettings::s_OnAudioConfigurationChanged =
        Combined(Delegate<Callback>(first.Get(), "OnChanged").Get(), Delegate<Callback>(second.Get(), "OnChanged").Get());
    VornaEngine::AudioSettings::InvokeOnAudioConfigurationChanged(true);
    // Each entry is tag × 10 plus 1 for a changed device: 1 × 10 + 1 = 11, then 2 × 10 + 1 = 21.
    EXPECT_EQ(AudioScriptingTests::Calls(), (std::vector<int32_t>{11, 21}));
    // The engine calls it after a restart of the sound system.
    AudioScriptingTests::Calls().clear();
    // This restart reports that the device did not change, so the last digit is 0 and the entries
    // are 10 and 20.
    m_Manager.ShutdownReinitializeAndReload();
    EXPECT_EQ(AudioScriptingTests::Calls(), (std::vector<int32_t>{10, 20}));
    // The field is static and would otherwise keep both recorders in the chain for later tests
    // that restart the sound system.
    VornaEngine::AudioSettings::s_OnAudioConfigurationChanged = nullptr;
}

TEST_F(AudioScriptApiTest, ClipDelegatesRunEarlierMembersFirstAndNoneLeavesTheArray)
{
    using Reader = VornaEngine::AudioClip::SampleReaderCallback;
    using Setter = VornaEngine::AudioClip::PositionSetCallback;
    AudioClip& clip = MakeToneClip();
    Ref<VornaEngine::AudioClip> managed = Wrapper<VornaEngine::AudioClip>(clip);
    // The Ref keeps the array referenced for the whole test, while the raw pointer taken from it
    // is used below.
    Ref<VornaEngine::SingleArray> held(
        static_cast<VornaEngine::SingleArray*>(m_Manager.GetScriptBufferManager().GetPCMReadArray(16)));
    VornaEngine::SingleArray* samples = held.Get();
    // A nonzero start value shows both that a missing reader leaves the array alone and that later
    // readers add to what is there.
    VornaEngine::SingleArray::Samples(samples)[0] = 0.5f;
    managed->InvokePCMReaderCallback_Internal(samples);
    EXPECT_EQ(VornaEngine::SingleArray::Samples(samples)[0], 0.5f);
    managed->InvokePCMSetPositionCallback_Internal(9);
    EXPECT_TRUE(AudioScriptingTests::Calls().empty());

    Ref<AudioScriptingTests::Recorder> first = NewRecorder(1);
    Ref<AudioScriptingTests::Recorder> second = NewRecorder(2);
    managed->m_SampleReader = Combined(Delegate<Reader>(first.Get(), "Read").Get(), Delegate<Reader>(second.Get(), "Read").Get());
    managed->m_PositionSetter = Delegate<Setter>(first.Get(), "Seek");
    managed->InvokePCMReaderCallback_Internal(samples);
    // Both members work on the same array: 0.5 + 1 + 2 = 3.5.
    EXPECT_EQ(VornaEngine::SingleArray::Samples(samples)[0], 3.5f);
    managed->InvokePCMSetPositionCallback_Internal(9);
    // The tags 1 and 2 come from the two readers in chain order, and 9 is the position passed to
    // the setter.
    EXPECT_EQ(AudioScriptingTests::Calls(), (std::vector<int32_t>{1, 2, 9}));
    managed->m_SampleReader = nullptr;
    managed->m_PositionSetter = nullptr;
}
TEST_F(AudioScriptApiTest, AScriptFedClipPlaysWhatItsReaderWritesAndHearsItsPosition)
{
    using Reader = VornaEngine::AudioClip::SampleReaderCallback;
    using Setter = VornaEngine::AudioClip::PositionSetCallback;
    auto* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Clips.push_back(clip);
    Ref<VornaEngine::AudioClip> managed = Wrapper<VornaEngine::AudioClip>(*clip);
    Ref<AudioScriptingTests::Recorder> recorder = NewRecorder(3);
    // Both delegates are in place before the clip is set up, so the reader is there from the first
    // block on.
    managed->m_SampleReader = Delegate<Reader>(recorder.Get(), "Fill");
    managed->m_PositionSetter = Delegate<Setter>(recorder.Get(), "Seek");
    ASSERT_TRUE(clip->InitScriptFed(48000, 1, 48000, true));
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    SoundChannel channel = clip->CreateChannel(false, 0);
    ASSERT_TRUE(channel.IsValid());
    // Fill writes tag / 10 into every sample, so tag 3 gives a peak of 0.3. The tolerance covers
    // float rounding.
    EXPECT_NEAR(Peak(2), 0.3f, 1e-6f);
    channel->SetPositionPCM(100);
    Render(1);
    // Fill notes nothing, so the list holds positions only. The test looks for 100 anywhere in it
    // and leaves room for other seeks.
    EXPECT_NE(std::find(AudioScriptingTests::Calls().begin(), AudioScriptingTests::Calls().end(), 100),
        AudioScriptingTests::Calls().end());
    // Without a reader the array is left as it was and played as it is: the last block again.
    managed->m_SampleReader = nullptr;
    EXPECT_NEAR(Peak(8), 0.3f, 1e-6f);
    channel->Stop();
}
} // namespace
