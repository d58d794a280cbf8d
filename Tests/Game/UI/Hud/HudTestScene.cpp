/*
 * Starts the whole riding-scene UI before each test and reads its two score labels back as plain
 * text.
 */
#include "Tests/Game/UI/Hud/HudTestScene.h"

#include "Tests/Game/UI/HudLabelsForTests.h"

void HudTest::SetUp()
{
    UIManagerTest::SetUp();
    StartScene();
}

std::string HudTest::ScoreText() const
{
    return LabelText(m_UI->scoreLabel.Get());
}

std::string HudTest::RunScoreText() const
{
    return LabelText(m_UI->runScoreLabel.Get());
}
