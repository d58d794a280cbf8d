// The scripts' playable types on real engine playables: handle equality and hash, the index
// checks, the animation playables' input-list management and the script playable base the
// engine alone creates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/ManagedRuntime/ArrayList.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Director/ScriptBindings/PlayableBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Animation/CustomAnimationPlayable.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Director/DirectorTestSupport.h"

namespace DirectorTests
{
// Hands out the given sources through an enumerator that notes its disposal; with a fault index
// the enumerator raises there instead of moving on.
class NotedSources : public System::Object
{
    // Lets each test set the sources to hand out and the fault to hit, while the enumerators
    // report back to this object. The test holds on to the sources and never sees the enumerator
    // that ReplaceAllInputs asks for.
    VORNA_CLASS(NotedSources, System::Object)
public:
    Managed::Ref<System::Object> GetEnumerator();

    // Has to be set before the sources are enumerated: MoveNext and GetCurrent go through it with
    // no check of their own.
    Managed::Ref<System::Collections::ArrayList> m_Sources;
    // At -1 no fault is raised, because MoveNext steps before it compares and the first index it
    // tests is 0.
    int32_t m_FaultAt = -1;
    // Counts over every enumerator this object gave out, so a second replacement brings it to 2.
    int32_t m_Disposals = 0;
};

// Walks the owner's list in the manner of IEnumerator: it starts before the first element, and
// GetCurrent has an element to return only after a MoveNext that returned true.
class NotedEnumerator : public System::Object
{
    VORNA_CLASS(NotedEnumerator, System::Object)
public:
    bool MoveNext()
    {
        // The step comes before the test, so with m_FaultAt at 1 the first call moves to 0 and
        // returns true, and the second call raises. One source has then already been handed out.
        if (++m_Index == m_Owner->m_FaultAt)
            Managed::Raise<System::InvalidOperationException>("the sources changed");
        return m_Index < m_Owner->m_Sources->GetCount();
    }
    System::Object* GetCurrent() const { return m_Owner->m_Sources->GetItem(m_Index); }
    void Reset() { m_Index = -1; }
    void Dispose() { ++m_Owner->m_Disposals; }

    Managed::Ref<NotedSources> m_Owner;
    int32_t m_Index = -1;
};

// Defined down here because it creates a NotedEnumerator, which needs that class to be complete.
Managed::Ref<System::Object> NotedSources::GetEnumerator()
{
    // A new enumerator for each call, starting at -1, so the same sources can be walked again from
    // the first element.
    Managed::Ref<NotedEnumerator> enumerator = Managed::New<NotedEnumerator>();
    enumerator->m_Owner = this;
    return enumerator.Get();
}
}

VORNA_CLASS_BEGIN(DirectorTests::NotedSources, "DirectorTests", "NotedSources", DirectorTests::TestAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(System::Collections::IEnumerable);
    VORNA_METHOD(GetEnumerator).Virtual();
VORNA_CLASS_END
VORNA_CLASS_BEGIN(DirectorTests::NotedEnumerator, "DirectorTests", "NotedEnumerator", DirectorTests::TestAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(System::Collections::IEnumerator);
    // The non-generic IEnumerator has no Dispose, so a caller can only learn of it through this
    // second interface. Without it the disposal counts in the test would have nothing to rest on.
    VORNA_IMPLEMENTS(System::IDisposable);
    VORNA_METHOD(MoveNext);
    // Registered under the name .NET gives the getter of the Current property, as the C++ name
    // differs from it.
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    VORNA_METHOD(Reset);
    VORNA_METHOD(Dispose);
VORNA_CLASS_END

namespace
{
namespace director = VornaEngine::Experimental::Director;

// Builds the handle a script would hold for an engine playable: the record's address as an
// integer, together with the version. Tests compare it with handles that arrive by other ways.
director::Playable ScriptHandle(::Playable& playable)
{
    const PlayableHandle handle = playable.GetHandle();
    return {intptr_t(handle.record), int32_t(handle.version)};
}

// Remembers each playable made through the scripts' Create calls so that TearDown can destroy
// those a test leaves behind.
class ScriptPlayableApiTest : public DirectorBindingsTest
{
protected:
    void TearDown() override
    {
        // Mixers made through the scripts' calls go with their inputs, deleted at the next stage.
        for (const director::GenericMixerPlayable& mixer : m_Mixers)
            if (mixer.handle.IsValid())
                mixer.Destroy();
        // Reaches the sources that no mixer took along, such as disconnected ones. The validity
        // check matters because a source may be gone already, either with its mixer or because the
        // test destroyed it.
        for (const director::Playable& source : m_Sources)
            if (source.IsValid())
                source.Destroy();
        // Carries out the deletions asked for above, before the base fixture's own teardown.
        GetDirectorManager()->ProcessStage(2);
        DirectorBindingsTest::TearDown();
    }

    director::AnimationPlayable MakeMixer()
    {
        m_Mixers.push_back(director::GenericMixerPlayable::Create());
        return {m_Mixers.back().handle};
    }
    // A source is itself a mixer: the tests need only a valid handle that differs from the others.
    director::Playable MakeSource()
    {
        m_Sources.push_back(director::GenericMixerPlayable::Create().handle);
        return m_Sources.back();
    }

    std::vector<director::GenericMixerPlayable> m_Mixers;
    std::vector<director::Playable> m_Sources;
};

TEST_F(ScriptPlayableApiTest, HandlesAreEqualOnlyWithTheSameNodeAndVersion)
{
    const director::Playable handle = ScriptHandle(*Make<::Playable>(nullptr, nullptr, false));
    const director::Playable same = handle;
    // Same node with the version one higher, so a comparison of the address alone would wrongly
    // call the two equal.
    const director::Playable stale{handle.node, handle.version + 1};
    EXPECT_TRUE(handle.EqualsObject(Managed::Box(same).Get()));
    EXPECT_FALSE(handle.EqualsObject(Managed::Box(stale).Get()));
    EXPECT_FALSE(handle.EqualsObject(nullptr));
    EXPECT_FALSE(director::Playables::Equals(handle, nullptr));
    // The hash is the low 32 bits of the node XOR the version. A node at 0x100001000 with version
    // 3 gives 0x1000 ^ 3 = 0x1003, the upper half of the address being dropped.
    EXPECT_EQ(handle.HashValue(), int32_t(uint32_t(uintptr_t(handle.node)) ^ uint32_t(handle.version)));
    // Another object whose hash is the same is still not the same handle.
    EXPECT_FALSE(handle.EqualsObject(Managed::Box(handle.HashValue()).Get()));
    // Equality looks at the boxed type as well as the value: the wrapper holds the very same
    // handle, yet it equals only another AnimationPlayable.
    const director::AnimationPlayable wrapped{handle};
    EXPECT_FALSE(handle.EqualsObject(Managed::Box(wrapped).Get())) << "a wrapper is not a Playable";
    EXPECT_TRUE(wrapped.EqualsObject(Managed::Box(director::AnimationPlayable{same}).Get()));

    // A default handle has no node, and a call on it must raise a managed exception.
    const director::Playable none{};
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { none.GetTime(); }),
              "This playable is invalid. To create a valid playable, please use the Create method for your playable type");
}

// Three connected ports get two new sources. Ports 0 and 1 are reused at weight 1, port 2 is
// emptied at weight 0, and the count stays 3 because a replacement does not remove ports.
TEST_F(ScriptPlayableApiTest, ReplacingAllInputsReusesPortsAndLeavesTheRestEmptyAtWeightZero)
{
    const director::AnimationPlayable mixer = MakeMixer();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(mixer.AppendInput(MakeSource()), i);
    const director::Playable first = MakeSource(), second = MakeSource();
    Managed::Ref<System::Collections::ArrayList> sources = Managed::New<System::Collections::ArrayList>();
    // The list holds objects, so each handle goes in boxed.
    sources->Add(Managed::Box(first).Get());
    sources->Add(Managed::Box(second).Get());

    EXPECT_TRUE(mixer.ReplaceAllInputs(sources.Get()));
    ASSERT_EQ(mixer.GetInputCount(), 3);
    EXPECT_TRUE(mixer.GetInput(0).SameHandle(first));
    EXPECT_TRUE(mixer.GetInput(1).SameHandle(second));
    EXPECT_FALSE(mixer.GetInput(2).IsValid());
    // The empty port gives a handle with no node at all, not an outdated handle to the source that
    // was there.
    EXPECT_EQ(mixer.GetInput(2).node, 0);
    const float weights[3] = {1.0f, 1.0f, 0.0f};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(mixer.handle.GetInputWeight(i), weights[i]) << i;
    // The array has one element for each port, the empty one included.
    EXPECT_EQ(mixer.handle.GetInputs()->GetLength(), 3);
}

TEST_F(ScriptPlayableApiTest, TheSourcesEnumeratorIsDisposedWhetherTheReplacementEndsOrRaises)
{
    const director::AnimationPlayable mixer = MakeMixer();
    Managed::Ref<DirectorTests::NotedSources> sources = Managed::New<DirectorTests::NotedSources>();
    sources->m_Sources = Managed::New<System::Collections::ArrayList>();
    sources->m_Sources->Add(Managed::Box(MakeSource()).Get());
    sources->m_Sources->Add(Managed::Box(MakeSource()).Get());
    EXPECT_TRUE(mixer.ReplaceAllInputs(sources.Get()));
    EXPECT_EQ(sources->m_Disposals, 1);
    EXPECT_EQ(mixer.GetInputCount(), 2);

    // The mixer already has two inputs, and the same sources now raise on the second step. The
    // disposal count must still go from 1 to 2, so the enumerator is released on the way out of
    // the exception too.
    sources->m_FaultAt = 1;
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { mixer.ReplaceAllInputs(sources.Get()); }), "the sources changed");
    EXPECT_EQ(sources->m_Disposals, 2);
}

TEST_F(ScriptPlayableApiTest, InputIndicesAreCheckedAndDisconnectingKeepsThePort)
{
    const director::AnimationPlayable mixer = MakeMixer();
    // The mixer starts without inputs, so this source takes port 0 and the AppendInput below
    // returns 1.
    EXPECT_TRUE(director::Playable::Connect(MakeSource(), mixer.handle, -1, -1)) << "port -1 appends";
    EXPECT_EQ(mixer.AppendInput(MakeSource()), 1);
    ASSERT_EQ(mixer.GetInputCount(), 2);

    // With two inputs the valid indices are 0 and 1, so 2 is the first one refused. A negative
    // index is refused with a message of its own that gives no count.
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { mixer.ReplaceInput(MakeSource(), 2); }),
              "Index 2 is out of range (the playable has 2 inputs)");
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { mixer.DisconnectInputAt(-1); }), "Index must be greater than 0");
    // The same -1 that DisconnectInputAt refuses passes when the second argument is true.
    EXPECT_TRUE(mixer.handle.ValidateInputIndex(-1, true));
    // Kept in a variable because the end of the test checks that it outlives its connection.
    const director::Playable replacement = MakeSource();
    EXPECT_TRUE(mixer.ReplaceInput(replacement, 1));
    EXPECT_TRUE(mixer.GetInput(1).SameHandle(replacement));

    EXPECT_TRUE(mixer.DisconnectInputAt(0));
    EXPECT_EQ(mixer.GetInputCount(), 2) << "the port stays";
    EXPECT_FALSE(mixer.GetInput(0).IsValid());
    // Port 0 is already empty here, and the call still succeeds.
    EXPECT_TRUE(mixer.DisconnectAllInputs());
    EXPECT_EQ(mixer.GetInputCount(), 2);
    EXPECT_FALSE(mixer.GetInput(1).IsValid());
    EXPECT_TRUE(replacement.IsValid()) << "a disconnected source lives on";
    // The handle turns invalid at once, without waiting for the stage that deletes the node, and
    // TearDown then skips it.
    replacement.Destroy();
    EXPECT_FALSE(replacement.IsValid());
}

TEST_F(ScriptPlayableApiTest, OnlyTheEngineMakesACustomAnimationPlayable)
{
    const std::string name = "VornaEngine.Experimental.Director.CustomAnimationPlayable";
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { Managed::New<director::CustomAnimationPlayable>(); }),
              name + " cannot be constructed by a script: the engine creates every " + name + " and gives it its handle, so a " + name +
                  " comes only from the director.");
    // The wording of the null error is left open: the result only has to differ from "none".
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>([&] { director::CustomAnimationPlayable::ToPlayable(nullptr); }, "none"), "none");

    // The engine makes the instance and hands it its handle by name.
    ::Playable* engine = Make<::Playable>(&director::CustomAnimationPlayable::StaticClass(), nullptr, false);
    // The cast is unchecked and holds because Make was given this very class. A null instance
    // stays null and is caught by the next line.
    auto* managed = static_cast<director::CustomAnimationPlayable*>(engine->GetManagedObject());
    ASSERT_NE(managed, nullptr);
    EXPECT_TRUE(managed->handle.SameHandle(ScriptHandle(*engine)));
    EXPECT_EQ(managed->GetInputCount(), 0);
    EXPECT_EQ(managed->GetOutputCount(), 1);
    EXPECT_TRUE(director::CustomAnimationPlayable::ToPlayable(managed).SameHandle(ScriptHandle(*engine)));
    // Its callbacks are found by the director, so it is prepared on the serial list.
    EXPECT_FALSE(engine->IsThreadSafe());
}
}

// Scripts see the play state as the enum PlayState, on the handle and on the static forms,
// and the value goes through to the node.
TEST_F(ScriptPlayableApiTest, ThePlayStateIsAManagedEnum)
{
    // The types are compared by the address of their class object. Plain calls would also compile
    // if the methods were registered with an integer, so only this lookup shows what scripts see.
    const Managed::Class& playable = Managed::ClassOf<director::Playable>::Get();
    const Managed::Class& state = Managed::ClassOf<director::PlayState>::Get();
    EXPECT_TRUE(state.IsEnum());
    EXPECT_STREQ(state.GetName(), "PlayState");
    EXPECT_STREQ(state.GetNamespace(), "VornaEngine.Experimental.Director");
    for (const char* owner : {"Playable", "Playables"})
    {
        SCOPED_TRACE(owner);
        // Compared as a std::string, since == on two C strings would compare their addresses.
        const Managed::Class* klass = std::string(owner) == "Playable" ? &playable : &Managed::ClassOf<director::Playables>::Get();
        const Managed::Method* get = klass->FindMethod("GetPlayState");
        const Managed::Method* set = klass->FindMethod("SetPlayState");
        ASSERT_NE(get, nullptr);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(get->GetReturnType(), &state);
        // The method on the handle takes only the state, at index 0. The static form takes the
        // playable first, which puts the state at index 1.
        EXPECT_EQ(set->GetParamType(set->GetParamCount() == 1 ? 0 : 1), &state);
    }
    director::Playable source = MakeSource();
    // Both values are set in turn, so whichever state a new source starts in, at least one of the
    // calls has to change it.
    source.SetPlayState(director::kPlayStatePaused);
    EXPECT_EQ(source.GetPlayState(), director::kPlayStatePaused);
    source.SetPlayState(director::kPlayStatePlaying);
    EXPECT_EQ(source.GetPlayState(), director::kPlayStatePlaying);
}
