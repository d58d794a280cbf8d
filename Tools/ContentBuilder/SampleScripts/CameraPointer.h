// A sample behaviour script on the start scene's main camera: once the crate has come to rest
// (frame 150) it prints where the camera sees it, "CameraPointer: 'Crate' at screen (x, y)",
// rounded to whole pixels.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class CameraPointer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CameraPointer, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kReportFrame = 150;

    void Update();

    bool m_Reported;
};
}
