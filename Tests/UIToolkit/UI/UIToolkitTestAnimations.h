// Legacy animations with clips made in code for toolkit tests, and the engine's time manager
// they read; Open at the start of a test, Close at its end.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameObject.h"

class AnimationClip;
class TimeManager;

class UIToolkitTestAnimations
{
public:
    void Open();
    void Close();
    // A legacy animation on the object holding the clips (name, length in seconds), not playing;
    // the first clip is its default one.
    Managed::Ref<VornaEngine::Animation> Add(VornaEngine::GameObject* gameObject, std::initializer_list<std::pair<const char*, float>> clips);

private:
    std::vector<AnimationClip*> m_Clips;
    TimeManager* m_Time = nullptr;
};
