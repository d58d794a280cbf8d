// The director: players and their graphs, the stages and their lists, clocks, topology
// changes, removal during a stage, destroyed players, and graphs advanced and prepared by the
// real player loop (on job threads when every playable is thread-safe).
#include <gtest/gtest.h>

#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Director/DirectorTestSupport.h"

namespace
{
// Finds a script class of the test assembly by name. "NotingPlayable" writes its calls to
// DirectorNotes, while "QuietPlayable" serves where just a script class is needed.
ScriptingClassPtr DirectorTestClass(const char* name)
{
    return ScriptingManager::FindClassInContext("DirectorTests.dll", "DirectorTests", name);
}

class DirectorManagerTest : public DirectorTest
{
protected:
    // A playable without a script class, so a graph made only of these can go to the parallel
    // list.
    Playable* MakeEngine() { return Make<Playable>(nullptr, nullptr, false); }
    DirectorManager& Director() { return *GetDirectorManager(); }
    // Adds both lists, so the count does not depend on whether a graph is thread-safe.
    size_t EntriesAt(int32_t stage) { return Director().GetParallelEntries(stage).size() + Director().GetSerialEntries(stage).size(); }
};

TEST_F(DirectorManagerTest, APlayingGraphAdvancesByTheFrameAndStopsWithItsPlayer)
{
    TestDirectorPlayer& player = MakePlayer("Player");
    Playable* root = MakeEngine();
    player.Play(root, nullptr);
    ASSERT_NE(player.GetGraph(), nullptr);
    EXPECT_EQ(player.GetGraph()->m_Stage, 2u);
    EXPECT_TRUE(Director().IsPlayerRegistered(player.GetInstanceID()));
    ASSERT_EQ(Director().GetParallelEntries(2).size(), 1u);
    EXPECT_EQ(Director().GetParallelEntries(2)[0].root, root);
    RunStages(0.25);
    // The first frame's step is set by the time manager, so it is read back and not assumed to be
    // 0.25.
    const double first = m_Time->GetDeltaTime();
    RunStages(0.25);
    EXPECT_DOUBLE_EQ(player.GetTime(), first + m_Time->GetDeltaTime());
    EXPECT_DOUBLE_EQ(m_Time->GetDeltaTime(), 0.25);
    EXPECT_EQ(player.GetGraph()->m_FrameData.frameID, 2u);
    // One note per frame, written by the player's own stage 3 callback.
    EXPECT_EQ(DirectorNotes(), (std::vector<std::string>{"stage 3 Player", "stage 3 Player"}));
    player.SetTime(4.0);
    EXPECT_DOUBLE_EQ(player.GetTime(), 4.0);
    // Stop clears the player's graph at once but only queues the removal of the list entry. Code
    // that expects the lists to be up to date must first let a stage or ProcessPendingChanges run.
    player.Stop();
    EXPECT_EQ(player.GetGraph(), nullptr);
    EXPECT_EQ(EntriesAt(2), 1u) << "removed at the start of the next stage";
    // Any stage applies queued removals to all lists, so stage 5 also clears the entry at stage 2.
    Director().ProcessStage(5);
    EXPECT_EQ(EntriesAt(2), 0u);
    EXPECT_FALSE(Director().IsPlayerRegistered(player.GetInstanceID()));
}

TEST_F(DirectorManagerTest, ABindWithoutPlayableOrPlayerLogsAndBindsNothing)
{
    // No player owns this graph, so the test has to destroy it itself at the end.
    DirectorGraph* graph = VORNA_NEW(DirectorGraph, kMemDirector)();
    LogRecorderForTests log;
    // Each call has exactly one null argument, which ties each message to its own check. In the
    // second call the playable is valid, and the empty list afterwards shows that it was not added
    // either.
    graph->Bind(nullptr, &MakePlayer("P"), -1, nullptr);
    graph->Bind(MakeEngine(), nullptr, -1, nullptr);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"The playable you are trying to bind is null.", "The player you are trying to bind is null."}));
    EXPECT_TRUE(graph->m_Playables.empty());
    graph->Destroy();
}

TEST_F(DirectorManagerTest, AManualClockIsNeverAdvancedOrPrepared)
{
    TestDirectorPlayer& player = MakePlayer("Manual");
    player.m_Clock = kDirectorClockManual;
    Playable* root = Make<Playable>(DirectorTestClass("NotingPlayable"), nullptr, false);
    player.Play(root, nullptr);
    // Drops whatever Play itself noted, so the empty list below speaks for the stages alone.
    DirectorNotes().clear();
    RunStages(0.5);
    // Half a second passes, yet the time stays at 0: a manual clock moves only through SetTime,
    // and its player is not listed with the director.
    EXPECT_DOUBLE_EQ(player.GetTime(), 0.0);
    EXPECT_TRUE(DirectorNotes().empty());
    EXPECT_FALSE(Director().IsPlayerRegistered(player.GetInstanceID()));
    player.SetTime(2.0);
    EXPECT_DOUBLE_EQ(player.GetTime(), 2.0);
}

TEST_F(DirectorManagerTest, AScriptPlayableSendsItsGraphToTheSerialList)
{
    TestDirectorPlayer& scripted = MakePlayer("Scripted");
    TestDirectorPlayer& engine = MakePlayer("Engine");
    Playable* root = MakeEngine();
    // A single script playable anywhere below the root is enough: the root is an engine playable,
    // yet the whole graph turns serial and its frame data is marked as not thread-safe.
    Playable::Connect(Make<Playable>(DirectorTestClass("QuietPlayable"), nullptr, false), root, 0, -1);
    scripted.Play(root, nullptr);
    engine.Play(MakeEngine(), nullptr);
    ASSERT_EQ(Director().GetSerialEntries(2).size(), 1u);
    EXPECT_EQ(Director().GetSerialEntries(2)[0].player, &scripted);
    ASSERT_EQ(Director().GetParallelEntries(2).size(), 1u);
    EXPECT_EQ(Director().GetParallelEntries(2)[0].player, &engine);
    EXPECT_FALSE(scripted.GetGraph()->m_FrameData.threadSafe);
}

TEST_F(DirectorManagerTest, ReplacingAnInputFlagsTheTopologyAtTheNextStage)
{
    TestDirectorPlayer& player = MakePlayer("Player");
    Playable* root = MakeEngine();
    Playable::Connect(MakeEngine(), root, 0, -1);
    player.Play(root, nullptr);
    RunStages(0.1);
    // Connections made before Play are part of the starting topology and do not count as a change.
    EXPECT_EQ(player.m_TopologyChanges, 0);
    // Both edits happen between two frames and leave the number of inputs as it was. They are
    // still noticed, and are reported as one change, not two.
    Playable::Disconnect(root, 0);
    Playable::Connect(MakeEngine(), root, 0, 0);
    RunStages(0.1);
    EXPECT_EQ(player.m_TopologyChanges, 1);
    EXPECT_EQ(player.GetGraph()->m_FrameData.flags & kDirectorFrameTopologyChanged, uint32_t(kDirectorFrameTopologyChanged));
    RunStages(0.1);
    EXPECT_EQ(player.m_TopologyChanges, 1);
    // The flag lasts for a single frame; a frame without edits clears it again.
    EXPECT_EQ(player.GetGraph()->m_FrameData.flags, 0u);
}

TEST_F(DirectorManagerTest, StoppingDuringAStageCallbackRemovesTheGraphAtTheNextStage)
{
    TestDirectorPlayer& player = MakePlayer("Stopper");
    player.Play(MakeEngine(), nullptr);
    // The callback stops its own player while the director is walking the stage's entries, which
    // is why the entry may only be removed later.
    player.m_OnStage3 = [](TestDirectorPlayer& self) { self.Stop(); };
    // RunStages would go through the whole frame, so the stages are called one by one here to look
    // at the state between 3 and 4.
    AdvanceClock(0.1);
    Director().BeginFrame();
    Director().ProcessStage(2);
    Director().ProcessStage(3);
    EXPECT_EQ(player.GetGraph(), nullptr);
    EXPECT_EQ(DirectorNotes(), std::vector<std::string>{"stage 3 Stopper"});
    EXPECT_TRUE(Director().IsPlayerRegistered(player.GetInstanceID())) << "still listed until the next stage";
    Director().ProcessStage(4);
    EXPECT_FALSE(Director().IsPlayerRegistered(player.GetInstanceID()));
    EXPECT_EQ(EntriesAt(2), 0u);
}

TEST_F(DirectorManagerTest, ADestroyedPlayerLeavesNoEntryEvenWhenItsGraphHasOtherPlayers)
{
    TestDirectorPlayer& first = MakePlayer("First");
    TestDirectorPlayer& second = MakePlayer("Second");
    Playable* rootA = MakeEngine();
    Playable* rootB = MakeEngine();
    first.Play(rootA, nullptr);
    // The graph is played by a second player as well.
    DirectorGraph& graph = *first.GetGraph();
    // The graph is stopped and the queued removal applied before the second pair is bound. The
    // count of 2 after Start is then one entry per player, with nothing left over from the first
    // Play.
    graph.StopGraph();
    Director().ProcessPendingChanges();
    graph.Bind(rootB, &second, -1, nullptr);
    graph.Start();
    ASSERT_EQ(EntriesAt(2), 2u);
    // Unlike Stop, destroying a player takes its entries out immediately, without waiting for a
    // stage. The other player's entry in the same graph must survive.
    DestroyObjectHighLevel(&second.GetGameObject());
    ASSERT_EQ(EntriesAt(2), 1u);
    EXPECT_EQ(Director().GetParallelEntries(2)[0].player, &first);
    RunStages(0.1);
    EXPECT_EQ(DirectorNotes(), std::vector<std::string>{"stage 3 First"});
    EXPECT_EQ(graph.m_Players.size(), 1u);

    // A player destroyed inside a stage callback is skipped for the rest of it.
    DirectorNotes().clear();
    // The callback destroys the object that owns it, so neither self nor first may be used from
    // here on.
    first.m_OnStage3 = [](TestDirectorPlayer& self) { DestroyObjectHighLevel(&self.GetGameObject()); };
    RunStages(0.1);
    EXPECT_EQ(DirectorNotes(), std::vector<std::string>{"stage 3 First"});
    Director().ProcessStage(5);
    EXPECT_EQ(EntriesAt(2), 0u);
}

TEST_F(DirectorManagerTest, APlayerDestroyedRightAfterStoppingLeavesItsGraphToTheQueueOnce)
{
    TestDirectorPlayer& player = MakePlayer("Player");
    player.Play(MakeEngine(), nullptr);
    // Stop queues the graph, then the destruction removes the player's entries at once, so the
    // lists are already empty before the queue is handled and the later calls must find nothing
    // more to remove.
    player.Stop();
    DestroyObjectHighLevel(&player.GetGameObject());
    EXPECT_EQ(EntriesAt(2), 0u) << "the player's entries go at once";
    // The graph, freed by the removal, is met once.
    Director().ProcessPendingChanges();
    RunStages(0.1);
    EXPECT_EQ(EntriesAt(2), 0u);
}

TEST_F(DirectorManagerTest, ADestroyedRootLeavesItsGraphBeforeItIsDeleted)
{
    TestDirectorPlayer& player = MakePlayer("Player");
    Playable* root = MakeEngine();
    // DestroyPlayable takes over the deletion, so the root must leave the fixture's list first or
    // the fixture would keep a dangling pointer.
    m_Playables.erase(std::remove(m_Playables.begin(), m_Playables.end(), root), m_Playables.end());
    player.Play(root, nullptr);
    Director().DestroyPlayable(root);
    RunStages(0.1);
    EXPECT_EQ(EntriesAt(2), 0u);
    // Only the playable is gone: the player still has its graph, now without any root.
    EXPECT_TRUE(player.GetGraph()->m_Playables.empty());
}

TEST_F(DirectorManagerTest, ProcessFrameReachesInputsOfWeightAboveZeroWithThePlayerData)
{
    TestDirectorPlayer& player = MakePlayer("Player");
    Playable* root = Make<Playable>(DirectorTestClass("NotingPlayable"), nullptr, false);
    Playable* heard = Make<Playable>(DirectorTestClass("NotingPlayable"), nullptr, false);
    Playable* muted = Make<Playable>(DirectorTestClass("NotingPlayable"), nullptr, false);
    // Passing -1 appends to the next free input, so "heard" becomes input 0 and "muted" input 1,
    // the one whose weight is set to 0.
    Playable::Connect(heard, root, 0, -1);
    Playable::Connect(muted, root, 0, -1);
    Playable::SetInputWeight(*root, 1, 0.0f);
    // This object only has to arrive: the notes record that ProcessFrame was given data.
    ScriptingObjectPtr data = ScriptingObjectNew(DirectorTestClass("QuietPlayable"));
    player.Play(root, data);
    DirectorNotes().clear();
    RunStages(0.1);
    // Preparation walks through the playing muted input without preparing it; processing skips it.
    EXPECT_EQ(DirectorNotes(), (std::vector<std::string>{"PrepareFrame 1", "PrepareFrame 1", "ProcessFrame 1 with data", "ProcessFrame 1 with data",
                                                         "stage 3 Player"}));
}

// A clip playable in a director player's graph, played by the real player loop.
TEST_F(DirectorManagerTest, ThePlayerLoopAdvancesAClipPlayablePreparedAtStageTwo)
{
    TestDirectorPlayer& player = MakePlayer("Clip");
    AnimationClipPlayable* clip = NewAnimationPlayable<AnimationClipPlayable>();
    m_Playables.push_back(clip);
    player.Play(clip, nullptr);
    double played = 0.0;
    for (int frame = 0; frame < 3; ++frame)
    {
        DirectorTestClock() += 0.2;
        PlayerLoop(false);
        // Summed from the real steps, because the first one need not be 0.2.
        played += m_Time->GetDeltaTime();
    }
    // The step has float precision, and 0.2f differs from the double 0.2 by more than this
    // comparison allows. The value 0.25 used elsewhere is exact in both types.
    EXPECT_DOUBLE_EQ(m_Time->GetDeltaTime(), 0.2f);
    EXPECT_NEAR(player.GetTime(), played, 1e-9);
    EXPECT_NEAR(clip->GetTime(), played, 1e-6);
    EXPECT_EQ(clip->m_FirstEval, 2u);
}

TEST_F(DirectorManagerTest, SixtyFourThreadSafeGraphsArePreparedOnJobThreads)
{
    MainJobSystemForTests jobs;
    jobs.Acquire();
    std::vector<TestDirectorPlayer*> players;
    std::vector<AnimationClipPlayable*> clips;
    for (int i = 0; i < 64; ++i)
    {
        TestDirectorPlayer& player = MakePlayer("Many");
        AnimationClipPlayable* clip = NewAnimationPlayable<AnimationClipPlayable>();
        // Speeds from 1 to 64 give every clip its own expected time, so a job that prepared the
        // wrong graph, or the same one twice, would show up in the check.
        clip->m_PlaySpeed = float(i + 1);
        m_Playables.push_back(clip);
        player.Play(clip, nullptr);
        players.push_back(&player);
        clips.push_back(clip);
    }
    // All graphs must be in the parallel list; one in the serial list would be prepared without
    // the job threads.
    EXPECT_EQ(Director().GetParallelEntries(2).size(), 64u);
    EXPECT_TRUE(Director().GetSerialEntries(2).empty());
    double played = 0.0;
    for (int frame = 0; frame < 2; ++frame)
    {
        DirectorTestClock() += 0.1;
        PlayerLoop(false);
        played += m_Time->GetDeltaTime();
    }
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(clips[size_t(i)]->GetTime(), played * (i + 1), 1e-4) << i;
    // The graphs are stopped and their removal applied before the job system is released, so no
    // entry is left that would need it.
    for (TestDirectorPlayer* player : players)
        player->Stop();
    Director().ProcessPendingChanges();
    jobs.Release();
}
}
