/*
 * Samples clips whose curves are numbered streamed first, then dense, then constant, either all
 * into one array or one at a time by index. Streamed curves go through SeekStreamedClip, which
 * applies key frames up to the wanted time to the cache in ClipMemory, after which the cached
 * cubic segments are evaluated. That memory is the state that carries over between samples, so it
 * must have been created for the same clip and belong to one playback. The samplers index by what
 * the clip data says, so IsClipSound has to have accepted the clip first.
 */
#include "Runtime/Animation/Kinetra/ClipSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Float4.h"

namespace Kinetra
{
namespace
{
// A segment that starts at −infinity (a stream's leading frame) holds a constant: its elapsed
// time is limited to the largest float so that the zero coefficients contribute 0, not NaN.
constexpr float kLargestElapsed = std::numeric_limits<float>::max();

float SegmentValue(const StreamedCurveCache& cache, float time)
{
    const float elapsed = time - cache.time;
    // The comparison is also false for NaN, which therefore becomes the largest elapsed time.
    const float d = elapsed < kLargestElapsed ? elapsed : kLargestElapsed;
    // The cubic is in seconds since the segment began, not in clip time. With time 1, c2 = 2, c3 =
    // 5 and the other coefficients 0, sampling at 1.5 gives d = 0.5 and the value 6.
    return ((cache.c0 * d + cache.c1) * d + cache.c2) * d + cache.c3;
}
}

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.m_CurveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.m_DataCount;
}

bool IsClipSound(const Clip& clip)
{
    const StreamedClip& stream = clip.m_StreamedClip;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(stream.m_Data.Get());
    // Sizes are computed in 64 bits so that large counts cannot wrap and slip past the checks
    // below.
    const uint64_t size = uint64_t(stream.m_DataCount) * sizeof(uint32_t);
    if (size != 0 && bytes == nullptr)
        return false;
    for (uint64_t offset = 0; offset < size;)
    {
        StreamedFrameHeader header;
        if (size - offset < kStreamedFrameHeaderBytes)
            return false;
        std::memcpy(&header, bytes + offset, sizeof(header));
        // A frame with 2 keys takes 8 + 2 × 20 = 48 bytes. The size is compared with the bytes
        // left, so the next header is looked for only inside the data.
        const uint64_t frameBytes = kStreamedFrameHeaderBytes + uint64_t(kStreamedKeyBytes) * header.keyCount;
        if (header.keyCount == 0 || frameBytes > size - offset)
            return false;
        for (uint32_t k = 0; k < header.keyCount; ++k)
        {
            uint32_t curve;
            std::memcpy(&curve, bytes + offset + kStreamedFrameHeaderBytes + uint64_t(k) * kStreamedKeyBytes, sizeof(curve));
            // SeekStreamedClip uses this index to write into m_Cache without testing it, and the
            // cache has exactly m_CurveCount entries.
            if (curve >= stream.m_CurveCount)
                return false;
        }
        offset += frameBytes;
    }
    const DenseClip& dense = clip.m_DenseClip;
    // DenseClipFrames clamps to the last frame, so curves without a single frame would leave it no
    // valid row.
    if (dense.m_FrameCount < 0 || (dense.m_CurveCount != 0 && dense.m_FrameCount == 0))
        return false;
    if (uint64_t(dense.m_FrameCount) * dense.m_CurveCount != dense.m_SampleCount || (dense.m_SampleCount != 0 && dense.m_SampleArray.IsNull()))
        return false;
    return clip.m_ConstantClip.m_DataCount == 0 || !clip.m_ConstantClip.m_Data.IsNull();
}

// totalCount is the number of curves wanted in global order; it limits only the constants, while
// the cache covers every streamed curve. If the second allocation fails, the first is given back,
// so a null result leaves nothing to free.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCount, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ClipMemory), alignof(ClipMemory));
    if (record == nullptr)
        return nullptr;
    ClipMemory* memory = new (record) ClipMemory();
    const uint32_t curveCount = clip.m_StreamedClip.m_CurveCount;
    if (curveCount != 0)
    {
        void* cache = allocator.Allocate(curveCount * sizeof(StreamedCurveCache), alignof(StreamedCurveCache));
        if (cache == nullptr)
        {
            allocator.Deallocate(record);
            return nullptr;
        }
        memory->m_Cache = static_cast<StreamedCurveCache*>(cache);
        for (uint32_t i = 0; i < curveCount; ++i)
            new (memory->m_Cache + i) StreamedCurveCache();
    }
    memory->m_CacheCount = curveCount;
    // With −infinity as the last time, the first seek to a finite time counts as forward and
    // starts at the first frame.
    memory->m_LastTime = -std::numeric_limits<float>::infinity();
    memory->m_ReadOffset = 0;
    // Constants past the sampled ones (or past the clip's data) are not copied.
    const uint32_t sampled = curveCount + clip.m_DenseClip.m_CurveCount;
    const uint32_t constants = clip.m_ConstantClip.m_Data.IsNull() ? 0 : clip.m_ConstantClip.m_DataCount;
    // With 10 streamed, 4 dense and 5 constant curves, a totalCount of 16 copies min(2, 5) = 2
    // constants. The comparison comes first because the unsigned subtraction would wrap for a
    // totalCount below 14.
    memory->m_ConstantCount = totalCount > sampled ? std::min(totalCount - sampled, constants) : 0;
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The cache goes first, since its pointer is stored in the record. The allocator must be the
    // one used for creation.
    allocator.Deallocate(memory->m_Cache);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ClipOutput), alignof(ClipOutput));
    if (record == nullptr)
        return nullptr;
    ClipOutput* output = new (record) ClipOutput();
    const uint32_t total = GetClipCurveCount(clip);
    if (total != 0)
    {
        output->m_Values = static_cast<float*>(allocator.Allocate(total * sizeof(float), alignof(float)));
        if (output->m_Values == nullptr)
        {
            allocator.Deallocate(record);
            return nullptr;
        }
        // EvaluateClip may leave constants beyond m_ConstantCount unwritten; thanks to this they
        // read as 0.
        std::memset(output->m_Values, 0, total * sizeof(float));
    }
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void SeekStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time)
{
    // Makes sampling curve by curve at one time cheap: only the first call walks the stream.
    if (time == memory.m_LastTime)
        return;
    uint32_t offset = uint32_t(memory.m_ReadOffset);
    // Backwards, or after a time that was not a number: replay from the first frame.
    if (!(memory.m_LastTime <= time))
    {
        memory.m_LastTime = -std::numeric_limits<float>::infinity();
        offset = 0;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(clip.m_Data.Get());
    const uint32_t size = clip.m_DataCount * uint32_t(sizeof(uint32_t));
    // Without an end frame the seek stops where the data ends.
    while (offset <= size && size - offset >= kStreamedFrameHeaderBytes)
    {
        StreamedFrameHeader header;
        std::memcpy(&header, bytes + offset, sizeof(header));
        const uint64_t frameBytes = kStreamedFrameHeaderBytes + uint64_t(kStreamedKeyBytes) * header.keyCount;
        // The negated comparison also stops at a NaN time. A frame that does not fit in the
        // remaining data is left unapplied.
        if (!(header.time <= time) || frameBytes > size - offset)
            break;
        const uint8_t* key = bytes + offset + kStreamedFrameHeaderBytes;
        for (uint32_t k = 0; k < header.keyCount; ++k, key += kStreamedKeyBytes)
        {
            StreamedKey record;
            std::memcpy(&record, key, sizeof(record));
            // The frame's time is stored with the coefficients because SegmentValue measures
            // elapsed time from it.
            memory.m_Cache[record.curveIndex] = StreamedCurveCache{header.time, record.c0, record.c1, record.c2, record.c3};
        }
        offset += uint32_t(frameBytes);
    }
    memory.m_LastTime = time;
    memory.m_ReadOffset = int32_t(offset);
}

void EvaluateStreamedClip(const StreamedClip& clip, ClipMemory& memory, float* destination, float time)
{
    SeekStreamedClip(clip, memory, time);
    const uint32_t count = clip.m_CurveCount;
    const StreamedCurveCache* cache = memory.m_Cache;
    const Float4 t = Float4::Splat(time);
    uint32_t i = 0;
    // Curves are handled in fours and the rest one by one: 10 curves make two groups and a tail of
    // 2. The arrays below regroup four cache entries by field, so that each vector holds one
    // coefficient of four curves.
    for (; i + 4 <= count; i += 4)
    {
        const StreamedCurveCache* c = cache + i;
        const float times[4] = {c[0].time, c[1].time, c[2].time, c[3].time};
        const float a[4] = {c[0].c0, c[1].c0, c[2].c0, c[3].c0};
        const float b[4] = {c[0].c1, c[1].c1, c[2].c1, c[3].c1};
        const float e[4] = {c[0].c2, c[1].c2, c[2].c2, c[3].c2};
        const float f[4] = {c[0].c3, c[1].c3, c[2].c3, c[3].c3};
        // This is the same limit as in SegmentValue, needed here too for segments starting at
        // −infinity.
        const Float4 d = Min(t - Float4::Load(times), Float4::Splat(kLargestElapsed));
        const Float4 value = ((Float4::Load(a) * d + Float4::Load(b)) * d + Float4::Load(e)) * d + Float4::Load(f);
        value.Store(destination + i);
    }
    for (; i < count; ++i)
        destination[i] = SegmentValue(cache[i], time);
}

// Seeks the whole stream, not just this curve, so alternating between an earlier and a later time
// replays it at every step back.
float EvaluateStreamedCurve(const StreamedClip& clip, ClipMemory& memory, uint32_t curve, float time)
{
    SeekStreamedClip(clip, memory, time);
    return SegmentValue(memory.m_Cache[curve], time);
}

DenseFrames DenseClipFrames(const DenseClip& clip, float time)
{
    // x is the position in frames. Starting at 0 with 10 frames a second, time 0.25 gives x = 2.5,
    // hence frames 2 and 3 with fraction 0.5. With 5 frames, x = 9 clamps both to frame 4, so the
    // last value holds.
    const float x = (time - clip.m_BeginTime) * clip.m_SampleRate;
    const float whole = std::trunc(x);
    const float fraction = x - whole;
    const int32_t last = clip.m_FrameCount - 1;
    // Far outside the int range (or not a number) the frame saturates instead of being undefined.
    const int32_t i = whole >= 2147483520.0f ? last : whole > -2147483520.0f ? int32_t(whole) : 0;
    // Takes 64 bits so that i + 1 cannot overflow before it is clamped.
    const auto clamp = [last](int64_t frame) { return int32_t(frame < 0 ? 0 : frame > last ? last : frame); };
    const float* samples = clip.m_SampleArray.Get();
    // The table is stored frame by frame, each row holding one value per curve, so a row starts at
    // frame × m_CurveCount.
    return DenseFrames{samples + size_t(clamp(i)) * clip.m_CurveCount, samples + size_t(clamp(int64_t(i) + 1)) * clip.m_CurveCount, fraction};
}

void EvaluateDenseClip(const DenseClip& clip, float* destination, float time)
{
    const DenseFrames frames = DenseClipFrames(clip, time);
    for (uint32_t c = 0; c < clip.m_CurveCount; ++c)
        destination[c] = frames.frame0[c] + frames.fraction * (frames.frame1[c] - frames.frame0[c]);
}

float EvaluateDenseCurve(const DenseClip& clip, uint32_t curve, float time)
{
    const DenseFrames frames = DenseClipFrames(clip, time);
    return frames.frame0[curve] + frames.fraction * (frames.frame1[curve] - frames.frame0[curve]);
}

void EvaluateConstantClip(const ConstantClip& clip, uint32_t count, float* destination)
{
    // count must not exceed the clip's own constants; EvaluateClip passes m_ConstantCount, which
    // was limited to them at creation.
    std::memcpy(destination, clip.m_Data.Get(), count * sizeof(float));
}

float EvaluateConstantCurve(const ConstantClip& clip, uint32_t curve)
{
    return clip.m_Data.Get()[curve];
}

void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    // Each kind writes right behind the one before, giving the global order. The tests for zero
    // also keep the evaluators away from kinds without data, whose pointers may be null.
    float* values = output.m_Values;
    const uint32_t streamed = clip.m_StreamedClip.m_CurveCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (streamed > 0)
        EvaluateStreamedClip(clip.m_StreamedClip, memory, values, time);
    if (dense > 0)
        EvaluateDenseClip(clip.m_DenseClip, values + streamed, time);
    if (memory.m_ConstantCount > 0)
        EvaluateConstantClip(clip.m_ConstantClip, memory.m_ConstantCount, values + streamed + dense);
}

float EvaluateClipAtIndex(const Clip& clip, float time, ClipMemory& memory, uint32_t index)
{
    const uint32_t streamed = clip.m_StreamedClip.m_CurveCount;
    if (index < streamed)
        return EvaluateStreamedCurve(clip.m_StreamedClip, memory, index, time);
    // The index is rebased for each kind. With 10 streamed and 4 dense curves, index 12 is dense
    // curve 2 and index 15 is constant 1. Constants are read from the clip directly, so
    // m_ConstantCount plays no part here.
    index -= streamed;
    if (index < clip.m_DenseClip.m_CurveCount)
        return EvaluateDenseCurve(clip.m_DenseClip, index, time);
    return EvaluateConstantCurve(clip.m_ConstantClip, index - clip.m_DenseClip.m_CurveCount);
}
}
