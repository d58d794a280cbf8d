// TiltControl: tilts its object with the device. A low-pass filter over the accelerometer,
// stepped twice a frame, gives the pitch (from the first step's y) and the roll (from the
// second step's x), ten degrees per unit of acceleration, about the start angles.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

class TiltControl : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TiltControl, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    // One filter step toward the current acceleration; the filtered tilt.
    VornaEngine::Vector3 FilterStep();

    VornaEngine::Vector3 startEuler;
    float updateInterval;
    float kernelWidth;
    float filterFactor;
    VornaEngine::Vector3 filteredTilt;
};
