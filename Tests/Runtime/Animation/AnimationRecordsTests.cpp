// The animation API's records as scripts see them: a script-made event's defaults, its two string
// accessor pairs and its sender checks; state and transition information matching names and
// tags by hash; and the animator's members, of which only the hash works without an Animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/AvatarBones.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
// The call sites use the returned reference as a temporary, which lives until the end of the full
// expression. Passing its Get() straight into a call is fine, but the raw pointer must not be kept
// beyond that statement.
Managed::Ref<System::String> RecordText(const char* text)
{
    return System::String::New(text);
}

// Collects log messages for as long as it is in scope. The object's own address is the callback
// context, and the destructor must pass the same function and address as the constructor to take
// the registration back, so the recorder has to stay where it was built.
struct RecordLogLines
{
    RecordLogLines() { RegisterLogMessageCallback(&RecordLogLines::Collect, this); }
    ~RecordLogLines() { UnregisterLogMessageCallback(&RecordLogLines::Collect, this); }
    // The callback hands the context back as a const pointer, so the const is cast away to append.
    // That is valid because the recorders are declared as non-const locals.
    static void Collect(const void* self, const char* message, const char*, LogType, bool)
    {
        const_cast<RecordLogLines*>(static_cast<const RecordLogLines*>(self))->lines.emplace_back(message);
    }
    // Counts matching lines, not occurrences: a line that holds the text twice adds one. A
    // fragment of a message is enough to match.
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    std::vector<std::string> lines;
};

class AnimationRecordsTest : public LegacyAnimationTest
{
};
}

TEST_F(AnimationRecordsTest, AScriptMadeEventHasNoSourceAndItsSenderReadsLogAndYieldTheStoredValue)
{
    Managed::Ref<VornaEngine::AnimationEvent> event = Managed::New<VornaEngine::AnimationEvent>();
    EXPECT_EQ(0.0f, event->GetTime());
    EXPECT_EQ("", event->GetFunctionName()->ToUTF8());
    EXPECT_EQ("", event->GetStringParameter()->ToUTF8());
    EXPECT_EQ(nullptr, event->GetObjectReferenceParameter().Get());
    EXPECT_EQ(0, event->GetIntParameter());
    EXPECT_FALSE(event->IsFiredByAnimationComponent());
    EXPECT_FALSE(event->IsFiredByAnimator());

    event->SetStringParameter(RecordText("lip").Get());
    EXPECT_EQ("lip", event->GetStringParameter()->ToUTF8());

    // Recording starts after the plain getters above, and the counts below accumulate over the
    // rest of the test.
    RecordLogLines log;
    EXPECT_EQ(nullptr, event->GetAnimationState().Get());
    EXPECT_EQ(1u, log.Count("AnimationEvent: the state sender is set only for events fired by an Animation component"));
    // The source is still unset here. The getter logs its message and yet returns the stored
    // record, so the 7 comes back.
    event->m_AnimatorStateInfo.m_Tag = 7;
    EXPECT_EQ(7, event->GetAnimatorStateInfo().GetTagHash());
    EXPECT_EQ(1u, log.Count("AnimationEvent: the animator state information is set only for events fired by an Animator"));
    event->GetAnimatorClipInfo();
    EXPECT_EQ(1u, log.Count("AnimationEvent: the animator clip information is set only for events fired by an Animator"));

    // Fired by an Animator: its information reads silently, the state sender does not.
    event->m_Source = VornaEngine::AnimationEvent::kSourceAnimator;
    EXPECT_TRUE(event->IsFiredByAnimator());
    event->GetAnimatorStateInfo();
    event->GetAnimatorClipInfo();
    event->GetAnimationState();
    // The count is still 1 from the read before the source was set, so the read just above added
    // nothing.
    EXPECT_EQ(1u, log.Count("the animator state information"));
    // One message from the first read without a source and a second from the read as an Animator
    // event.
    EXPECT_EQ(2u, log.Count("the state sender"));
}

TEST_F(AnimationRecordsTest, StateInformationMatchesTheShortNameThePathOrTheFullPathByHash)
{
    using VornaEngine::Animator;
    // Value initialisation zeroes the fields, so those not set below hold 0 and not stack garbage.
    VornaEngine::AnimatorStateInfo info{};
    info.m_Name = Animator::StringToHash(RecordText("Jump").Get());
    info.m_Path = Animator::StringToHash(RecordText("Air.Jump").Get());
    info.m_FullPath = Animator::StringToHash(RecordText("Base Layer.Air.Jump").Get());
    info.m_Tag = Animator::StringToHash(RecordText("Trick").Get());
    // A 2 instead of a 1 shows that GetLoop does not compare with 1.
    info.m_Loop = 2;
    // The three spellings hash to three different fields, and a match with one of them is enough.
    for (const char* name : {"Jump", "Air.Jump", "Base Layer.Air.Jump"})
        EXPECT_TRUE(info.MatchesName(RecordText(name).Get())) << name;
    EXPECT_FALSE(info.MatchesName(RecordText("Land").Get()));
    EXPECT_TRUE(info.MatchesTag(RecordText("Trick").Get()));
    // "Jump" is the stored short name, so this shows that the tag is compared with m_Tag alone.
    EXPECT_FALSE(info.MatchesTag(RecordText("Jump").Get()));
    EXPECT_TRUE(info.GetLoop());
    // The name hash is that of the path "Air.Jump", not that of the short name "Jump".
    EXPECT_EQ(info.m_Path, info.GetNameHash());

    VornaEngine::AnimatorTransitionInfo transition{};
    transition.m_Name = Animator::StringToHash(RecordText("ToLand").Get());
    transition.m_FullPath = Animator::StringToHash(RecordText("Base Layer.ToLand").Get());
    transition.m_UserName = Animator::StringToHash(RecordText("land").Get());
    transition.m_TransitionType = VornaEngine::AnimatorTransitionInfo::kTransitionKindExit;
    EXPECT_TRUE(transition.MatchesName(RecordText("ToLand").Get()));
    EXPECT_TRUE(transition.MatchesName(RecordText("Base Layer.ToLand").Get()));
    // "land" is stored as the user name, which MatchesName leaves out; MatchesUserName finds it on
    // the next line.
    EXPECT_FALSE(transition.MatchesName(RecordText("land").Get()));
    EXPECT_TRUE(transition.MatchesUserName(RecordText("land").Get()));
    EXPECT_FALSE(transition.GetEntry());
    EXPECT_TRUE(transition.GetExit());
}

TEST_F(AnimationRecordsTest, TheAnimatorHashesNamesAndItsCallsNeedANativeAnimator)
{
    using VornaEngine::Animator;
    // Null and empty text both give 0, so a hash of 0 cannot tell a missing name from an empty
    // one.
    EXPECT_EQ(0, Animator::StringToHash(nullptr));
    EXPECT_EQ(0, Animator::StringToHash(RecordText("").Get()));
    // Hashes are returned signed. This one has its top bit clear and stays positive, while a CRC
    // with that bit set would read as a negative number.
    EXPECT_EQ(int32_t(0x352441C2u), Animator::StringToHash(RecordText("abc").Get())) << "the standard CRC-32 of the bytes";
    // A managed animator without its engine side.
    Managed::Ref<Animator> animator = Managed::New<Animator>();
    // The name is null here, while the calls below pass usable arguments, and the exception type
    // is the same for all of them.
    EXPECT_THROW(animator->PlayByStateName(nullptr, Animator::kAnyLayer, Animator::kCurrentTime),
                 Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(animator->SetTriggerByName(RecordText("Go").Get()), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(0), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(animator->Update(0.1f), Managed::Thrown<System::NullReferenceException>);

    // The bone record is a plain value on the stack, and its names can be set and read back
    // without any Animator.
    VornaEngine::HumanBone bone{};
    bone.SetBoneName(RecordText("Hips").Get());
    bone.SetHumanName(RecordText("Pelvis").Get());
    EXPECT_EQ("Hips", bone.GetBoneName()->ToUTF8());
    EXPECT_EQ("Pelvis", bone.GetHumanName()->ToUTF8());
}
