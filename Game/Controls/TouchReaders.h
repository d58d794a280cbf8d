// The touch readers: plain fields other scripts read, copied each frame from a button, a pad or
// a stick. Each takes its source from its own game object when none is set; without one it logs
// an error and destroys its object.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class TouchButton;
class TouchDirectionPad;
class TouchControl;

class TouchButtonReader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchButtonReader, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    Managed::Ref<TouchButton> Button;
    bool Pressed;
    bool Forced;
    float HeldTime;
};

class TouchPadReader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchPadReader, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    Managed::Ref<TouchDirectionPad> Pad;
    bool Up;
    bool Down;
    bool Left;
    bool Right;
};

class TouchStickReader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchStickReader, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    Managed::Ref<TouchControl> Stick;
    float X;
    float Y;
    float RawX;
    float RawY;
    int32_t TapCount;
};
