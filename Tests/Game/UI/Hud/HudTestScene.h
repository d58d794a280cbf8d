// The HUD tests' scene: a UI object carrying the UI manager, its HUD labels and notice panel, and
// a game-data manager of the case's own, on the
// started engine classes and managed runtime. Each frame runs the player loop and its end of
// frame on a simulated clock that advances kFrame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Game/Progress/GameDataManager.h"
#include "Game/UI/UIController.h"

class GameObject;

class HudTest : public testing::Test
{
protected:
    static constexpr float kFrame = 0.125f;

    void SetUp() override;
    void TearDown() override;
    void RunFrames(int count);
    std::string ScoreText() const;
    std::string RunScoreText() const;

    UIController* m_UI = nullptr;
    Managed::Ref<GameDataManager> m_Data;

private:
    GameObject* m_Object = nullptr;
};
