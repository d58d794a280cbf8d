// ShaderParamTester: a development aid that drives one float property of the renderer's material
// with two input buttons (up to 20 while the first is held, down toward 0 while the second is)
// and shows the value in a text area of the immediate-mode GUI.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ShaderParamTester : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ShaderParamTester, VornaEngine::GameBehaviour)
public:
    static constexpr float kMaxValue = 20.0f;

    void Start();
    void Update();
    // The GUI message's handler.
    void DrawOverlay();

    // --- Fields ---
    float value;

private:
    void ApplyValue();
};
