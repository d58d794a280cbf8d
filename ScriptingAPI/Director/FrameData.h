// VornaEngine.Experimental.Director.FrameData: what the director hands a script playable's
// PrepareFrame and ProcessFrame, copied field by field (the frame's id, its time and the previous
// one, and the engine's frame count at the last time step).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine::Experimental::Director
{
struct FrameData
{
    int32_t m_FrameID;
    double m_Time;
    double m_PreviousTime;
    int32_t m_EngineFrame;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::FrameData)
