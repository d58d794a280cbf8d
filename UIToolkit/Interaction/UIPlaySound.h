// UIPlaySound: plays a clip once through the toolkit's click-sound player on a chosen pointer
// event, on enable or disable, or on request. Pointer events play only while the component is
// enabled and a button on the object (if any) takes input.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UIPlaySound : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIPlaySound, VornaEngine::GameBehaviour)
public:
    enum Trigger : int32_t
    {
        Click = 0,
        HoverIn = 1,
        HoverOut = 2,
        Press = 3,
        Release = 4,
        Manual = 5,
        Enable = 6,
        Disable = 7,
    };

    // Plays whatever the trigger and the enabled state.
    void Play();
    void OnEnable();
    void OnDisable();
    // A repeated hover (HoverIn) or press (Press) state is ignored.
    void OnHover(bool over);
    void OnPress(bool pressed);
    void OnClick();
    void OnSelect(bool selected);
    bool GetCanPlay();

    Managed::Ref<VornaEngine::AudioClip> audioClip;
    int32_t trigger = Click;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool isOver = false;
};
