// Sampling a built clip at a time in seconds. Streamed curves keep their current cubic segment
// in a per-instance ClipMemory, so that forward playback reads only the key frames it passes
// and a backward step replays the stream from its start; dense curves interpolate between two
// frames; constant curves are copied. Nothing here allocates except the create functions.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Clip.h"

namespace Kinetra
{
// The segment of one streamed curve in force since its frame's time.
struct StreamedCurveCache
{
    float time = 0.0f;
    float c0 = 0.0f;
    float c1 = 0.0f;
    float c2 = 0.0f;
    float c3 = 0.0f;
};

struct ClipMemory
{
    StreamedCurveCache* m_Cache = nullptr;
    uint32_t m_CacheCount = 0;
    // −infinity after creation and after a backward seek.
    float m_LastTime = 0.0f;
    // Byte offset of the first stream frame not applied yet.
    int32_t m_ReadOffset = 0;
    uint32_t m_ConstantCount = 0;
};

// The clip's curves in global order (streamed, dense, constant); null for a clip without any.
struct ClipOutput
{
    float* m_Values = nullptr;
};

// One stream frame's header; StreamedKey records follow it.
struct StreamedFrameHeader
{
    float time;
    uint32_t keyCount;
};

struct StreamedKey
{
    uint32_t curveIndex;
    float c0, c1, c2, c3;
};

constexpr uint32_t kStreamedFrameHeaderBytes = 8;
constexpr uint32_t kStreamedKeyBytes = 20;

uint32_t GetClipCurveCount(const Clip& clip);
// Clips read from files are checked once before anything samples them: every stream frame lies
// inside the data with at least one key and curve indices below the streamed count, and the
// dense table holds frame count × curve count values (at least one frame when it has curves).
bool IsClipSound(const Clip& clip);

// Null when the allocator gives no memory.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
// index below GetClipCurveCount.
float EvaluateClipAtIndex(const Clip& clip, float time, ClipMemory& memory, uint32_t index);

void SeekStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time);
void EvaluateStreamedClip(const StreamedClip& clip, ClipMemory& memory, float* destination, float time);
float EvaluateStreamedCurve(const StreamedClip& clip, ClipMemory& memory, uint32_t curve, float time);

struct DenseFrames
{
    const float* frame0;
    const float* frame1;
    float fraction;
};
// The two frames around time and the fraction between them; a time before the first frame by
// less than one frame gives a negative fraction (extrapolation along frames 0 and 1).
DenseFrames DenseClipFrames(const DenseClip& clip, float time);
void EvaluateDenseClip(const DenseClip& clip, float* destination, float time);
float EvaluateDenseCurve(const DenseClip& clip, uint32_t curve, float time);

void EvaluateConstantClip(const ConstantClip& clip, uint32_t count, float* destination);
float EvaluateConstantCurve(const ConstantClip& clip, uint32_t curve);
}
