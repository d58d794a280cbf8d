// Builds a Clip from float curves. Curves whose keys all hold one value become constants;
// curves asked for as dense are sampled at a fixed rate into a frame table; the rest become
// one time-ordered stream of cubic segments that starts with a frame at −infinity holding
// every curve's value before its first key and ends with a frame at +infinity, so that any
// time can be sampled.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Clip.h"
#include "Runtime/Math/AnimationCurve.h"

namespace Kinetra
{
struct ClipBuildSettings
{
    // One flag per curve (null: none dense): sample it into the frame table (with a rate above 0).
    const bool* dense = nullptr;
    // One flag per curve (null: none): sampled even when its keys all hold one value.
    const bool* keepSampled = nullptr;
    float denseSampleRate = 30.0f;
    float denseBeginTime = 0.0f;
    float denseEndTime = 0.0f;
};

// globalIndex (one per curve, may be null) receives where each curve lives in the clip's
// order (streamed, dense, constant). Null when the allocator gives no memory; a curve
// without keys is a constant 0.
Clip* BuildClip(const AnimationCurve* curves, uint32_t count, const ClipBuildSettings& settings, uint32_t* globalIndex,
                memory::Allocator& allocator);
// Frees what BuildClip made with the same allocator (not the binding); null does nothing.
void DestroyClip(Clip* clip, memory::Allocator& allocator);
}
