// The camera module's side of script image effects: a script component whose class has
// "OnRenderImage" joins the image effects of its game object's camera when it is enabled and
// leaves them when it is disabled. Unset without the camera module.
#pragma once

class GameBehaviour;

struct ScriptImageEffectHooks
{
    void (*behaviourEnabled)(GameBehaviour& behaviour) = nullptr;
    void (*behaviourDisabled)(GameBehaviour& behaviour) = nullptr;
};

ScriptImageEffectHooks& GetScriptImageEffectHooks();
