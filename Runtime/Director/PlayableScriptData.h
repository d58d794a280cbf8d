// The frame data a script playable's PrepareFrame and ProcessFrame receive: the managed
// FrameData value, copied field by field from the director graph's frame data.
#pragma once

#include <cstdint>

#include "Runtime/Director/PlayableTypes.h"

struct PlayableScriptFrameData
{
    int32_t frameID;
    double time;
    double previousTime;
    int32_t engineFrame;
};

inline PlayableScriptFrameData ToScriptFrameData(const DirectorFrameData& frame)
{
    return PlayableScriptFrameData{int32_t(frame.frameID), frame.time, frame.previousTime, int32_t(frame.engineFrame)};
}
