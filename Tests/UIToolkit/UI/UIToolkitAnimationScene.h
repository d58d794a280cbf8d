// A toolkit test scene whose objects can carry legacy animations with clips made in code; the
// engine's time manager, which the animations read, lives as long as the test.
#pragma once

#include <initializer_list>
#include <utility>

#include "ScriptingAPI/Animation/Animation.h"
#include "Tests/UIToolkit/UI/UIToolkitTestAnimations.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"

class UIToolkitAnimationScene : public UIToolkitScene
{
protected:
    void SetUp() override { m_Animations.Open(); }
    void TearDown() override
    {
        UIToolkitScene::TearDown();
        m_Animations.Close();
    }
    // An object with a legacy animation holding the clips (name, length in seconds), not playing.
    Managed::Ref<VornaEngine::Animation> MakeAnimated(const char* name, std::initializer_list<std::pair<const char*, float>> clips)
    {
        return m_Animations.Add(MakeObject(name).Get(), clips);
    }

    UIToolkitTestAnimations m_Animations;
};
