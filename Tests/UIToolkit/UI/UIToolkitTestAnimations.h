// Legacy animations with clips made in code for toolkit tests, animators playing controllers of
// one-second states, and the engine's time manager they read; Open at the start of a test, Close
// at its end.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/Animator.h"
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
    // An Animator on the object playing a controller whose states (named as given, the first the
    // default) each last a second.
    Managed::Ref<VornaEngine::Animator> AddAnimator(VornaEngine::GameObject* gameObject, std::initializer_list<const char*> states);
    // The normalized time of the animator's playing state on layer 0.
    static float StateTime(VornaEngine::Animator& animator);

private:
    std::vector<AnimationClip*> m_Clips;
    std::vector<int32_t> m_Controllers;
    TimeManager* m_Time = nullptr;
};
