// DeviceQualityScaler: shrinks its object on devices other than the older ones: to 0.9 on
// generation 22, to 0.7 everywhere else (the editor included).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class DeviceQualityScaler : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DeviceQualityScaler, VornaEngine::GameBehaviour)
public:
    void Start();
    void ApplyScale(float scale);
};
