// A small scene of scripts as the game writes them, run headless for some frames through the
// player loop's passes: the order of what they log.
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"
#include "Tests/Runtime/GameScripts/TestScripts.h"

namespace
{
using Journal = std::vector<std::string>;
using SceneTest = ScriptTest;

TEST_F(SceneTest, RiderSpawnerAndAnnouncerRunInOrder)
{
    GameObject& world = MakeObject("world", false);
    GameBehaviour& rider = AddScript(world, "Rider");
    GameBehaviour& spawner = AddScript(world, "Spawner");
    AddScript(world, "Announcer");
    world.SetActive(true);
    RunFrames(6);

    // Clocks: frame n ends at n * 0.02 s on both the frame and the fixed clock.
    const Journal expected = {
        "Rider.Awake",
        "Spawner.OnEnable",
        // Frame 1: each Start (the announcer's is a coroutine), the first spawn in the fixed pass.
        "Rider.Start",
        "Rider.Spin takeoff",
        "Announcer.Start",
        "Announcer.Count 2",
        "Spawner.Spawn 1",
        "Announcer.LateUpdate",
        // Frame 2: the repeat is due at 0.04 in the fixed pass, before the countdown's step.
        "Spawner.Spawn 2",
        "Announcer.Count 1",
        "Announcer.LateUpdate",
        // Frame 3: the countdown ends; the announcer resumes at the end of the frame.
        "Announcer.LateUpdate",
        "Announcer.Go",
        // Frame 4: the third spawn (due at 0.08) cancels the repeat; the spin lands (due at
        // 0.07) after the frame's update and tells the rider.
        "Spawner.Spawn 3",
        "Rider.Spin landing after 4 frames",
        "Rider.OnLanded",
        "Announcer.LateUpdate",
        "Announcer.LateUpdate",
        "Announcer.LateUpdate",
    };
    EXPECT_EQ(ScriptJournal(), expected);
    EXPECT_EQ(Instance<GameScriptsTests::Rider>(rider).m_Frames, 6);
    EXPECT_EQ(Instance<GameScriptsTests::Rider>(rider).m_Steps, 6);
    EXPECT_EQ(Instance<GameScriptsTests::Spawner>(spawner).m_Spawned, 3);
}
}
