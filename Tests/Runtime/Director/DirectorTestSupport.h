// What the director tests share: the script host with the test assembly's playable scripts, a
// director player of their own (the class has no create function), a clock the tests set, and
// playables made and deleted through the director's label.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Director/ScriptBindings/PlayableBindings.h"
#include "Runtime/Misc/TimeManager.h"

// What the test scripts and the test player did, in order.
std::vector<std::string>& DirectorNotes();

namespace DirectorTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

// The frame data the engine hands script playables (its layout).
struct FrameData
{
    int32_t frameID;
    double time;
    double previousTime;
    int32_t engineFrame;
};

// Notes each callback with the playable's name field.
class NotingPlayable : public System::Object
{
    VORNA_CLASS(NotingPlayable, System::Object)
public:
    void PrepareFrame(FrameData data);
    void ProcessFrame(FrameData data, System::Object* playerData);
    void OnSetTime(float time);
    void OnDestroy();
    void SetHandle(int32_t version, intptr_t node);

    int32_t m_Version;
    intptr_t m_Node;
};

// A script playable with none of the callbacks.
class QuietPlayable : public System::Object
{
    VORNA_CLASS(QuietPlayable, System::Object)
};

// A value wrapper of a handle, as the scripts' playable types are.
struct HandleValue
{
    intptr_t m_Node;
    int32_t m_Version;
};
}

VORNA_DECLARE_VALUE_TYPE(DirectorTests::FrameData)
VORNA_DECLARE_VALUE_TYPE(DirectorTests::HandleValue)

// A director player whose graph a test plays; it notes topology changes and its stage calls.
class TestDirectorPlayer : public DirectorPlayer
{
    DECLARE_OBJECT_CLASS(TestDirectorPlayer, DirectorPlayer, 322)
public:
    TestDirectorPlayer(MemoryLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode) {}

    void RegisterStageCallbacks(dynamic_array<DirectorStageCallbackRequest>& requests) override;
    void OnGraphTopologyChanged(const DirectorFrameData& frame, Playable* root, int32_t port) override;
    uint32_t GetClock() const override { return m_Clock; }

    uint32_t m_Clock = kDirectorClockGame;
    int32_t m_TopologyChanges = 0;
    // Called with the player at stage 3.
    void (*m_OnStage3)(TestDirectorPlayer& player) = nullptr;
};

class DirectorTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    TestDirectorPlayer& MakePlayer(const char* name);
    template<class T = Playable, class... Arguments>
    T* Make(Arguments&&... arguments)
    {
        T* playable = NewPlayable<T>(std::forward<Arguments>(arguments)...);
        m_Playables.push_back(playable);
        return playable;
    }
    // Deletes a playable the test made (and forgets it).
    void Delete(Playable* playable);
    // One frame step of the director: the frame start, then every stage.
    void RunStages(double deltaSeconds);
    void AdvanceClock(double seconds);

    TimeManager* m_Time = nullptr;
    std::vector<Playable*> m_Playables;
    std::vector<int32_t> m_Objects;
};

// A director case whose playables the scripts reach: the playable, mixer and playables bindings
// registered.
class DirectorBindingsTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        RegisterPlayableBindings();
        RegisterGenericMixerPlayableBindings();
        RegisterPlayablesBindings();
    }
};

double& DirectorTestClock();
