// The UI manager tests' scene: the content builder's riding-scene UI over a game-data manager and
// an achievement service of the case's own, plain preferences in memory and a cloud mirror that
// is never written to disk, in an active scene of the case's name. Frames run the whole player
// loop and its end of frame on a simulated clock that advances kFrame. Every error or exception
// the case logs fails it, unless the case expects it (m_ExpectedErrors).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Game/Progress/GameDataManager.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUI.h"

class UIManagerTest : public testing::Test
{
protected:
    static constexpr float kFrame = 0.05f;

    void SetUp() override;
    void TearDown() override;
    // Builds the riding-scene UI in a scene of this name and runs the first frame (the start-up),
    // with the named object (when given) renamed away before it.
    void StartScene(const char* sceneName = "level_for_tests", const char* missing = nullptr);
    static void RunFrames(int count, double frameSeconds = kFrame);
    static float TimeScale();

    BmxSamples::RidingSceneUI m_Scene;
    UIController* m_UI = nullptr;
    Managed::Ref<GameDataManager> m_Data;
    int m_ExpectedErrors = 0;

private:
    std::string m_PreviousMirror;
};
