// The scripts' playable calls, resolved by their registered names as the managed side resolves
// them: every checked call raises the director's exceptions for a default, null or stale
// handle, missing ports answer the null handle, the locks are logged and change nothing, and a
// generic mixer is made, connected, cast and destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Director/ScriptBindings/PlayableBindings.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Director/DirectorTestSupport.h"

namespace
{
// Puts the scripting namespace before the name, so "Playable::X" is looked up as
// "VornaEngine.Experimental.Director.Playable::X". The lookup knows nothing of the signature: the
// caller's Signature must match the registered function exactly, as the cast can't check it.
template<class Signature>
Signature* Call(const std::string& name)
{
    const void* found = Managed::ResolveInternalCall(("VornaEngine.Experimental.Director." + name).c_str());
    EXPECT_NE(found, nullptr) << name;
    // The const goes in a step of its own because reinterpret_cast can't remove it.
    return reinterpret_cast<Signature*>(const_cast<void*>(found));
}

using HandleCall = void(const PlayableHandle*);
using Connect = bool(const PlayableHandle*, const PlayableHandle*, int32_t, int32_t);

// Relies on the SetUp of DirectorBindingsTest: the names that Call resolves are registered there,
// so a plain DirectorTest would not do.
class PlayableBindingsTest : public DirectorBindingsTest
{
protected:
    // The null class makes an engine playable, one with no script instance behind it. It is listed
    // in m_Playables, so TearDown deletes it unless the test takes it out.
    Playable* MakeEngine() { return Make<Playable>(nullptr, nullptr, false); }

    // The script's destroy of a playable the test made (the director deletes it).
    void ScriptDestroy(Playable* playable, const PlayableHandle& handle)
    {
        // Taken off the list before the call, because the director will delete the playable itself
        // and TearDown would then delete it again. The handle is made invalid by the call, but the
        // object lives until the director processes a stage.
        m_Playables.erase(std::remove(m_Playables.begin(), m_Playables.end(), playable), m_Playables.end());
        Call<HandleCall>("Playables::INTERNAL_CALL_InternalDestroy")(&handle);
    }

    // Every checked call of a handle, each raising what the handle's check raises.
    static std::vector<std::pair<const char*, std::function<void(const PlayableHandle*)>>> CheckedCalls()
    {
        // The lambdas that need somewhere to write an answer capture this by value and are
        // mutable, so each owns its copy. A reference would dangle, since the returned functions
        // outlive this local.
        PlayableHandle out;
        return {
            {"GetPlayState", [](const PlayableHandle* h) { Call<int32_t(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetPlayStateInternal")(h); }},
            {"SetPlayState", [](const PlayableHandle* h) { Call<void(const PlayableHandle*, int32_t)>("Playable::INTERNAL_CALL_SetPlayStateInternal")(h, 0); }},
            {"GetTime", [](const PlayableHandle* h) { Call<double(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetTimeInternal")(h); }},
            {"SetTime", [](const PlayableHandle* h) { Call<void(const PlayableHandle*, double)>("Playable::INTERNAL_CALL_SetTimeInternal")(h, 1.0); }},
            {"GetDuration", [](const PlayableHandle* h) { Call<double(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetDurationInternal")(h); }},
            {"SetDuration",
             [](const PlayableHandle* h) { Call<void(const PlayableHandle*, double)>("Playable::INTERNAL_CALL_SetDurationInternal")(h, 1.0); }},
            {"GetInputCount", [](const PlayableHandle* h) { Call<int32_t(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetInputCountInternal")(h); }},
            {"GetOutputCount", [](const PlayableHandle* h) { Call<int32_t(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetOutputCountInternal")(h); }},
            {"GetInput",
             [out](const PlayableHandle* h) mutable {
                 Call<void(const PlayableHandle*, int32_t, PlayableHandle*)>("Playable::INTERNAL_CALL_GetInputInternal")(h, 0, &out);
             }},
            {"GetOutput",
             [out](const PlayableHandle* h) mutable {
                 Call<void(const PlayableHandle*, int32_t, PlayableHandle*)>("Playable::INTERNAL_CALL_GetOutputInternal")(h, 0, &out);
             }},
            {"SetInputWeight",
             [](const PlayableHandle* h) {
                 Call<void(const PlayableHandle*, int32_t, float)>("Playable::INTERNAL_CALL_SetInputWeightFromIndexInternal")(h, 0, 1.0f);
             }},
            {"GetInputWeight",
             [](const PlayableHandle* h) { Call<float(const PlayableHandle*, int32_t)>("Playable::INTERNAL_CALL_GetInputWeightInternal")(h, 0); }},
            {"Destroy", [](const PlayableHandle* h) { Call<HandleCall>("Playables::INTERNAL_CALL_InternalDestroy")(h); }},
            {"Connect", [](const PlayableHandle* h) { Call<Connect>("Playables::INTERNAL_CALL_ConnectInternal")(h, h, 0, -1); }},
            {"Disconnect", [](const PlayableHandle* h) { Call<void(const PlayableHandle*, int32_t)>("Playables::INTERNAL_CALL_DisconnectInternal")(h, 0); }},
        };
    }
};

// Three kinds of bad handle must be told apart by exception type and message: one that was never
// filled in, one whose record is null, and one whose playable has gone.
TEST_F(PlayableBindingsTest, CheckedCallsRaiseForDefaultNullAndDestroyedHandles)
{
    Playable* doomed = MakeEngine();
    // Taken while the playable lives, so that it still names the old record and version after the
    // destroy.
    const PlayableHandle stale = doomed->GetHandle();
    ScriptDestroy(doomed, stale);
    // Stage 2 carries out the pending delete, so the stale handle below stands for a playable that
    // is really gone and not just marked.
    GetDirectorManager()->ProcessStage(2);

    auto isValid = Call<bool(const PlayableHandle*)>("Playable::INTERNAL_CALL_IsValidInternal");
    // A default handle and a null one differ: the first raises InvalidOperationException as never
    // created, while the second, with a null record and the on-demand version, raises
    // NullReferenceException.
    const PlayableHandle none;
    const PlayableHandle null{nullptr, kPlayableHandleVersionOnDemand};
    EXPECT_FALSE(isValid(&none));
    EXPECT_FALSE(isValid(&null));
    EXPECT_FALSE(isValid(&stale));
    // The Connect entry passes the same bad handle as source and target, yet must raise the plain
    // handle messages and not the "passed as an argument" ones. The target's check therefore has
    // to come before the source's.
    for (const auto& [name, checkedCall] : CheckedCalls())
    {
        // A lambda can't capture a structured binding in C++17, so the function gets an ordinary
        // reference that the lambdas below can capture.
        const auto& call = checkedCall;
        EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { call(&none); }),
                  "This playable is invalid. To create a valid playable, please use the Create method for your playable type")
            << name;
        EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { call(&null); }),
                  "This playable is null. Call IsValid() on playables to verify that they are valid before calling methods on them.")
            << name;
        EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { call(&stale); }), "This playable is invalid. It may have been deleted.")
            << name;
    }
}

// Sets values through one binding and reads them through another or through the playable, then
// asks for ports that are empty or don't exist.
TEST_F(PlayableBindingsTest, TheHandleCallsReachThePlayableAndMissingPortsAnswerTheNullHandle)
{
    Playable* mixer = MakeEngine();
    Playable* source = MakeEngine();
    ASSERT_TRUE(Playable::Connect(source, mixer, 0, -1));
    // A target port of -1 appends an input, and a null source leaves that input empty. The mixer
    // now has source at port 0 and nothing at port 1, which is why the input count below is 2.
    ASSERT_TRUE(Playable::Connect(nullptr, mixer, 0, -1));
    const PlayableHandle handle = mixer->GetHandle();

    Call<void(const PlayableHandle*, double)>("Playable::INTERNAL_CALL_SetDurationInternal")(&handle, 4.0);
    Call<void(const PlayableHandle*, int32_t)>("Playable::INTERNAL_CALL_SetPlayStateInternal")(&handle, kPlayStatePaused);
    EXPECT_EQ(Call<double(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetDurationInternal")(&handle), 4.0);
    EXPECT_EQ(Call<int32_t(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetPlayStateInternal")(&handle), int32_t(kPlayStatePaused));
    EXPECT_EQ(Call<int32_t(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetInputCountInternal")(&handle), 2);
    // One output is counted although the mixer feeds nothing: the port exists before it is
    // connected.
    EXPECT_EQ(Call<int32_t(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetOutputCountInternal")(&handle), 1);

    auto setWeight = Call<void(const PlayableHandle*, int32_t, float)>("Playable::INTERNAL_CALL_SetInputWeightFromIndexInternal");
    auto getWeight = Call<float(const PlayableHandle*, int32_t)>("Playable::INTERNAL_CALL_GetInputWeightInternal");
    setWeight(&handle, 0, 0.25f);
    // A negative weight and a port past the end are both ignored without an exception, so port 0
    // must keep the 0.25 set just before.
    setWeight(&handle, 0, -1.0f);
    setWeight(&handle, 9, 0.5f);
    struct WeightCase
    {
        int32_t port;
        float weight;
    };
    // Port 0 holds the weight that was set and port 1 the starting weight of 1. Ports 2 and -1
    // don't exist and answer 0 through the binding, where Playable::GetInputWeight answers -1.
    for (const WeightCase& c : {WeightCase{0, 0.25f}, WeightCase{1, 1.0f}, WeightCase{2, 0.0f}, WeightCase{-1, 0.0f}})
        EXPECT_EQ(getWeight(&handle, c.port), c.weight) << c.port;

    auto getInput = Call<void(const PlayableHandle*, int32_t, PlayableHandle*)>("Playable::INTERNAL_CALL_GetInputInternal");
    auto getOutput = Call<void(const PlayableHandle*, int32_t, PlayableHandle*)>("Playable::INTERNAL_CALL_GetOutputInternal");
    PlayableHandle out;
    getInput(&handle, 0, &out);
    EXPECT_EQ(out.Get(), source);
    const PlayableHandle sourceHandle = source->GetHandle();
    getOutput(&sourceHandle, 0, &out);
    EXPECT_EQ(out.Get(), mixer);
    // An empty port, a port past the end, a negative one and an unconnected output.
    struct PortCase
    {
        bool input;
        int32_t port;
    };
    // The first three cases ask for the mixer's inputs, the last two for its outputs: output 0
    // exists but is unconnected, and output 5 doesn't exist.
    for (const PortCase& c : {PortCase{true, 1}, PortCase{true, 2}, PortCase{true, -1}, PortCase{false, 0}, PortCase{false, 5}})
    {
        // Filled with a valid handle before each call, so the checks below fail if the binding
        // returns without writing its answer.
        out = sourceHandle;
        (c.input ? getInput : getOutput)(&handle, c.port, &out);
        EXPECT_EQ(out.record, nullptr) << c.input << " " << c.port;
        EXPECT_EQ(out.version, uint32_t(kPlayableHandleVersionOnDemand)) << c.input << " " << c.port;
        // The answer must also behave as a null handle: passing it on raises the "is null"
        // message, not the one for an invalid playable.
        EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { Call<double(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetTimeInternal")(&out); }),
                  "This playable is null. Call IsValid() on playables to verify that they are valid before calling methods on them.");
    }
}

TEST_F(PlayableBindingsTest, LockedPlayablesLogTheRefusalAsAnErrorAndStayAsTheyWere)
{
    Playable* mixer = MakeEngine();
    Playable* source = MakeEngine();
    ASSERT_TRUE(Playable::Connect(source, mixer, 0, -1));
    // Locked only after the connection above, since the input lock would refuse that as well.
    mixer->SetLocks(kPlayableLockInputs | kPlayableLockWeights | kPlayableLockDestroy);
    const PlayableHandle handle = mixer->GetHandle();
    // A fresh playable with a free output, so the refused connection can be due only to the
    // mixer's lock. Using source would fail anyway, its output being taken.
    const PlayableHandle sourceHandle = MakeEngine()->GetHandle();

    // Starts recording here so that the four calls below account for the whole log.
    LogRecorderForTests log;
    Call<void(const PlayableHandle*, int32_t, float)>("Playable::INTERNAL_CALL_SetInputWeightFromIndexInternal")(&handle, 0, 0.5f);
    EXPECT_FALSE(Call<Connect>("Playables::INTERNAL_CALL_ConnectInternal")(&sourceHandle, &handle, 0, -1));
    Call<void(const PlayableHandle*, int32_t)>("Playables::INTERNAL_CALL_DisconnectInternal")(&handle, 0);
    Call<HandleCall>("Playables::INTERNAL_CALL_InternalDestroy")(&handle);

    // One message for each call, in call order. Connecting and disconnecting both count as
    // changing inputs, hence the same text twice.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Cannot change weights on playables where canSetWeights is false.",
                                                        "Cannot change inputs on playables where canChangeInputs is false.",
                                                        "Cannot change inputs on playables where canChangeInputs is false.",
                                                        "Cannot destroy playables where canDestroy is false."}));
    for (const LoggedMessageForTests& entry : log.entries)
        EXPECT_EQ(entry.type, kLogTypeError) << entry.message;
    EXPECT_TRUE(handle.IsValid());
    // The refused calls left no trace: still one input, so the failed connection added no port,
    // and the weight is the starting 1 and not 0.5.
    ASSERT_EQ(mixer->GetInputCount(), 1u);
    EXPECT_EQ(mixer->GetInputSource(0), source);
    EXPECT_EQ(mixer->GetInputWeight(0u), 1.0f);
}

// Follows a mixer made by the scripts' own create call through its whole life. It isn't in
// m_Playables, so the test has to destroy it itself.
TEST_F(PlayableBindingsTest, AGenericMixerIsMadeConnectedCastAndDestroyed)
{
    // Starts as a default handle, which the create call fills in.
    PlayableHandle mixerHandle;
    Call<void(PlayableHandle*)>("GenericMixerPlayable::InternalCreate")(&mixerHandle);
    Playable* mixer = mixerHandle.Get();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->IsGeneric());
    EXPECT_EQ(mixer->GetPlayState(), uint32_t(kPlayStatePlaying));

    auto connect = Call<Connect>("Playables::INTERNAL_CALL_ConnectInternal");
    Playable* clip = MakeEngine();
    const PlayableHandle clipHandle = clip->GetHandle();
    const PlayableHandle null{nullptr, kPlayableHandleVersionOnDemand};
    EXPECT_TRUE(connect(&null, &mixerHandle, 0, -1)) << "a null source leaves the port empty";
    // The empty input made just before takes port 0, so the clip is appended as port 1.
    EXPECT_TRUE(connect(&clipHandle, &mixerHandle, 0, -1));
    ASSERT_EQ(mixer->GetInputCount(), 2u);
    EXPECT_EQ(mixer->GetInputSource(0), nullptr);
    EXPECT_EQ(mixer->GetInputSource(1), clip);
    const PlayableHandle none;
    // With a valid target, a default source is reported as a bad argument. A null source was
    // accepted above, so the two must not be treated alike.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { connect(&none, &mixerHandle, 0, -1); }),
              "The playable passed as an argument is invalid. To create a valid playable, please use the appropriate Create method");
    Call<void(const PlayableHandle*, int32_t)>("Playables::INTERNAL_CALL_DisconnectInternal")(&mixerHandle, 1);
    EXPECT_EQ(mixer->GetInputSource(1), nullptr);
    // Disconnecting empties port 1 but doesn't remove it, so the clip can go back by naming the
    // port instead of appending a third.
    EXPECT_TRUE(connect(&clipHandle, &mixerHandle, 0, 1));

    // Casts: to the scripts' handle type, to an unrelated class, by a stale version and by no node.
    auto cast = Call<ScriptingObjectPtr(ScriptingObjectPtr, PlayableHandleRecord*, int32_t)>("Playables::CastToInternal");
    const ScriptingClassPtr handleClass = GetCommonScriptingClasses().playable;
    ASSERT_NE(handleClass, nullptr);
    // The cast call takes the System.Type object of the wanted class, passed as a plain scripting
    // object.
    auto typeOf = [](ScriptingClassPtr klass) { return reinterpret_cast<ScriptingObjectPtr>(ScriptingClassGetSystemType(klass)); };
    // The handle travels as two separate values here, the record and a signed version.
    ScriptingObjectPtr asHandle = cast(typeOf(handleClass), mixerHandle.record, int32_t(mixerHandle.version));
    ASSERT_NE(asHandle, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(asHandle), handleClass);
    // The class is registered, so the lookup finds it, but a mixer is no QuietPlayable and the
    // cast must raise.
    const ScriptingClassPtr unrelated = ScriptingManager::FindClassInContext("DirectorTests.dll", "DirectorTests", "QuietPlayable");
    EXPECT_EQ(MessageRaisedBy<System::InvalidCastException>([&] { cast(typeOf(unrelated), mixerHandle.record, int32_t(mixerHandle.version)); }),
              "Invalid cast between unrelated Playable types");
    // A version that doesn't match the record's answers null without raising, unlike the null
    // record in the next case.
    EXPECT_EQ(cast(typeOf(handleClass), mixerHandle.record, int32_t(mixerHandle.version + 1)), nullptr);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { cast(typeOf(handleClass), nullptr, 10); }), "(null)");

    // The destroy takes the mixer and its inputs; every earlier handle is stale at once.
    m_Playables.erase(std::remove(m_Playables.begin(), m_Playables.end(), clip), m_Playables.end());
    // The clip was taken off the list because it is destroyed along with the mixer it feeds;
    // TearDown must not delete it again.
    Call<HandleCall>("Playables::INTERNAL_CALL_InternalDestroy")(&mixerHandle);
    EXPECT_FALSE(mixerHandle.IsValid());
    EXPECT_FALSE(clipHandle.IsValid());
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>(
                  [&] { Call<double(const PlayableHandle*)>("Playable::INTERNAL_CALL_GetTimeInternal")(&mixerHandle); }),
              "This playable is invalid. It may have been deleted.");
    // The handles were already invalid before this stage; running it lets the director finish the
    // deletes within the test.
    GetDirectorManager()->ProcessStage(2);
}
}
