// The HUD tests' scene: a UI object carrying the UI manager and its three HUD labels, on the
// started engine classes and managed runtime. Each frame runs the player loop and its end of
// frame on a simulated clock that advances kFrame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Game/UI/UIController.h"

class GameObject;

class HudTest : public testing::Test
{
protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override;
    void TearDown() override;
    void RunFrames(int count);
    std::string ScoreText() const;
    std::string RunScoreText() const;

    UIController* m_UI = nullptr;

private:
    GameObject* m_Object = nullptr;
};
