// The legacy player's internal calls through the managed classes a game script uses.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Animation/ScriptBindings/AnimationBindings.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationClip.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
// Pairs the native legacy fixture with the managed classes. Tests build native clips and
// components, act through the managed wrapper, then read results back from either side, so a call
// that only changed one side would show up.
class AnimationBindingsTest : public LegacyAnimationTest
{
protected:
    // The cast is unchecked. It holds because the wrapper is asked for with a native Animation, so
    // the managed object has the matching class.
    VornaEngine::Animation* Managed(Animation& animation)
    {
        return static_cast<VornaEngine::Animation*>(GetOrCreateScriptingWrapper(&animation));
    }
};

TEST_F(AnimationBindingsTest, StatePropertiesOverARangeThatDoesNotStartAtZero)
{
    // The range runs from 0.5 to 2.0, and the expected numbers show that the start is not
    // subtracted: normalized time 0.5 gives 0.5 * 2.0 = 1.0, and the length is 2.0. Working from
    // the 1.5 seconds between start and stop would give 1.25 and 1.5 instead.
    AnimationClip& clip = MakeLegacyClip("Wheelie", 0.5f, 2.0f);
    Animation& animation = MakeAnimation("Rider", {&clip});
    VornaEngine::Animation* managed = Managed(animation);
    ASSERT_NE(managed, nullptr);
    Managed::Ref<VornaEngine::AnimationState> state = managed->GetState(System::String::New("Wheelie").Get());
    ASSERT_NE(state.Get(), nullptr);
    state->SetNormalizedTime(0.5f);
    EXPECT_FLOAT_EQ(state->GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(state->GetNormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(state->GetLength(), 2.0f);
    state->SetSpeed(-2.0f);
    EXPECT_EQ(state->GetSpeed(), -2.0f);
    EXPECT_EQ(std::string(state->GetName()->ToUTF8().c_str()), "Wheelie");
    Managed::Ref<VornaEngine::AnimationClip> managedClip = state->GetClip();
    ASSERT_NE(managedClip.Get(), nullptr);
    EXPECT_FLOAT_EQ(managedClip->GetLength(), 2.0f);
    // Set through the managed object and read from the native state, which proves that the setter
    // reaches the component's own state.
    state->SetLayer(3);
    EXPECT_EQ(animation.GetState("Wheelie")->GetLayer(), 3);
    // The same state gives the same managed object.
    EXPECT_EQ(managed->GetState(System::String::New("Wheelie").Get()).Get(), state.Get());
    // Lookup by index must agree with lookup by name. An unknown name gives null without raising,
    // unlike an index out of range.
    EXPECT_EQ(managed->GetStateAtIndex(0).Get(), state.Get());
    EXPECT_EQ(managed->GetState(System::String::New("Missing").Get()).Get(), nullptr);
}

TEST_F(AnimationBindingsTest, AStateOfLengthZeroHasNormalizedTimeZero)
{
    // Start and stop are both zero, so dividing the time 1.0 by the length would give infinity.
    // The getter has to answer exactly 0 here.
    AnimationClip& clip = MakeLegacyClip("Still", 0.0f, 0.0f);
    Animation& animation = MakeAnimation("Rider", {&clip});
    Managed::Ref<VornaEngine::AnimationState> state = Managed(animation)->GetStateAtIndex(0);
    state->SetTime(1.0f);
    EXPECT_EQ(state->GetNormalizedTime(), 0.0f);
}

TEST_F(AnimationBindingsTest, PlayingQueueingAndTheStateEnumerator)
{
    AnimationClip& loop = MakeLegacyClip("Loop", 0.0f, 1.0f, {}, AnimationState::kWrapLoop);
    AnimationClip& once = MakeLegacyClip("Once", 0.0f, 1.0f);
    Animation& animation = MakeAnimation("Rider", {&loop, &once});
    VornaEngine::Animation* managed = Managed(animation);
    EXPECT_TRUE(managed->PlayDefault());
    EXPECT_TRUE(managed->GetIsPlaying());
    EXPECT_TRUE(managed->IsPlaying(System::String::New("Loop").Get()));
    managed->CrossFadeNamed(System::String::New("Once").Get());
    EXPECT_TRUE(animation.GetState("Once")->IsFading());
    // Queueing adds a state of its own for a clip that already has one: Loop, Once and the clone
    // make the three states counted below.
    Managed::Ref<VornaEngine::AnimationState> clone = managed->CrossFadeQueuedWithMode(System::String::New("Once").Get(), 0.3f, 0);
    ASSERT_NE(clone.Get(), nullptr);
    EXPECT_EQ(managed->GetStateCount(), 3);

    int32_t walked = 0;
    // The enumerator starts before the first state, so MoveNext has to run before GetCurrent is
    // read. The walk must include the clone and end after three steps.
    Managed::Ref<VornaEngine::Animation::Enumerator> states = managed->CreateEnumerator();
    while (states->MoveNext())
    {
        EXPECT_NE(states->GetCurrent().Get(), nullptr);
        ++walked;
    }
    EXPECT_EQ(walked, 3);
    // With three states, 3 is the first index past the end and -1 the first below the start. Both
    // must raise instead of returning null.
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { managed->GetStateAtIndex(3); }),
              "Animation State out of bounds!");
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { managed->GetStateAtIndex(-1); }),
              "Animation State out of bounds!");

    // A kept clone handle fails once its state is gone.
    managed->Stop();
    EXPECT_FALSE(managed->GetIsPlaying());
    // Setting the same clips again after Stop leaves the clone without its native state, though
    // the Ref still holds the managed object. Its message "GetRef" tells this case from a
    // destroyed component, whose message is empty.
    animation.SetClips(animation.GetClips());
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { clone->GetTime(); }), "GetRef");
}

TEST_F(AnimationBindingsTest, ADestroyedComponentRaisesTheNullReferenceWithoutMessage)
{
    AnimationClip& clip = MakeLegacyClip("Loop", 0.0f, 1.0f);
    Animation& animation = MakeAnimation("Rider", {&clip});
    // Both wrappers are fetched while their native objects still exist, and the Refs hold them
    // past the destruction. The calls below therefore reach a live managed object with no native
    // object behind it.
    Managed::Ref<VornaEngine::Animation> managed = Managed(animation);
    Managed::Ref<VornaEngine::AnimationClip> managedClip = static_cast<VornaEngine::AnimationClip*>(GetOrCreateScriptingWrapper(&clip));
    DestroyObjectHighLevel(&animation);
    DestroyObjectHighLevel(&clip);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { managed->Play(System::String::New("Loop").Get(), 0); }), "");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { managedClip->GetLength(); }), "");
}
}

namespace
{
TEST(AnimatorBindings, StringToHashIsTheCRC32OfTheUTF8Text)
{
    using StringToHash = int32_t (*)(ScriptingStringPtr);
    // The call is found by its full managed signature and comes back as an untyped pointer. The
    // compiler cannot check the cast, so StringToHash must match the registered function's return
    // and parameter types.
    auto hash = reinterpret_cast<StringToHash>(const_cast<void*>(Managed::ResolveInternalCall("VornaEngine.Animator::StringToHash(System.String)")));
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(hash(System::String::New("abc").Get())), 0x352441C2u);
    EXPECT_EQ(hash(System::String::New("").Get()), 0);
    // A null string is accepted and gives 0 instead of raising.
    EXPECT_EQ(hash(nullptr), 0);
    // "é" hashes as its two UTF-8 bytes.
    EXPECT_EQ(static_cast<uint32_t>(hash(System::String::New("\xC3\xA9").Get())), 0x0E048D3Eu);
}
}
