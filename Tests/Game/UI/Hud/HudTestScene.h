// The HUD tests' scene: the riding-scene UI started in full (the UI manager's tests' scene), with
// frames of kFrame on the simulated clock.
#pragma once

#include <string>

#include "Game/UI/UIController.h"
#include "Tests/Game/UI/Manager/UIManagerTestScene.h"

class HudTest : public UIManagerTest
{
protected:
    static constexpr float kFrame = 0.125f;

    void SetUp() override;
    static void RunFrames(int count) { UIManagerTest::RunFrames(count, kFrame); }
    std::string ScoreText() const;
    std::string RunScoreText() const;
};
