/*
 * Turns float curves into a Clip held in an allocator's memory. BuildClip first gives each curve
 * one of three forms, then gathers stream events, constants and dense samples in temporary
 * vectors, and only then allocates the clip and copies the results in. Streamed curves pass
 * through AppendCurveEvents and EncodeStream, which sorts the events of all curves into one word
 * stream. If an allocation fails, DestroyClip takes back what was already made.
 */
#include "Runtime/Animation/Kinetra/ClipBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipSampling.h"

namespace Kinetra
{
namespace
{
enum class CurveForm
{
    kStreamed,
    kDense,
    kConstant,
};

// The comparison is exact. With two or more keys the slopes must be 0 as well, since a curve can
// leave a shared value between its keys; the slopes of a single key do not matter.
bool IsFlat(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    for (int i = 0; i < count; ++i)
    {
        const Keyframe& key = curve.GetKey(i);
        if (key.value != curve.GetKey(0).value || (count > 1 && (key.inSlope != 0.0f || key.outSlope != 0.0f)))
            return false;
    }
    return true;
}

struct StreamEvent
{
    float time;
    StreamedKey key;
};

// Each key of a streamed curve starts the segment to the next key; the last key holds its
// value from then on, and the leading event holds the first value before the first key.
void AppendCurveEvents(const AnimationCurve& curve, uint32_t streamedIndex, std::vector<StreamEvent>& events)
{
    // Needs at least one key, which BuildClip ensures by making curves without keys constant. A
    // curve with n keys adds n + 1 events: keys at 0, 1 and 2 give events at −infinity, 0, 1 and
    // 2.
    const int count = curve.GetKeyCount();
    events.push_back({-std::numeric_limits<float>::infinity(), {streamedIndex, 0.0f, 0.0f, 0.0f, curve.GetKey(0).value}});
    for (int i = 0; i < count; ++i)
    {
        // With the first three coefficients 0 only the constant term is left, which is how the
        // last key holds its value.
        StreamEvent event{curve.GetKey(i).time, {streamedIndex, 0.0f, 0.0f, 0.0f, curve.GetKey(i).value}};
        if (i + 1 < count)
        {
            AnimationCurve::Cache segment;
            curve.CalculateCacheData(segment, i, i + 1, 0.0f);
            event.key = {streamedIndex, segment.coeff[0], segment.coeff[1], segment.coeff[2], segment.coeff[3]};
        }
        events.push_back(event);
    }
}

// Frames of equal time, in time order, then the end frame.
std::vector<uint32_t> EncodeStream(std::vector<StreamEvent>& events)
{
    // The stable sort keeps events of equal time in the order they were appended, so curves stay
    // in index order within a frame and two keys of one curve at the same time keep their order.
    // The −infinity events all come first and form a single frame.
    std::stable_sort(events.begin(), events.end(), [](const StreamEvent& a, const StreamEvent& b) { return a.time < b.time; });
    std::vector<uint8_t> bytes;
    // Appends the raw bytes of a struct, so the member layout of StreamedFrameHeader and
    // StreamedKey is the stream format itself.
    const auto append = [&bytes](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    for (size_t first = 0; first < events.size();)
    {
        // Advances last to the first event of another time. Two curves with keys at 0 and 1 give
        // frames of 2 keys at −infinity, 0 and 1, and then the end frame.
        size_t last = first;
        while (last < events.size() && events[last].time == events[first].time)
            ++last;
        const StreamedFrameHeader header{events[first].time, uint32_t(last - first)};
        append(&header, sizeof(header));
        for (size_t i = first; i < last; ++i)
            append(&events[i].key, sizeof(StreamedKey));
        first = last;
    }
    // The end frame is never reached; its one key keeps the frame well formed.
    const StreamedFrameHeader end{std::numeric_limits<float>::infinity(), 1};
    append(&end, sizeof(end));
    const StreamedKey endKey{0, 0.0f, 0.0f, 0.0f, events.empty() ? 0.0f : events.back().key.c3};
    append(&endKey, sizeof(endKey));
    // Both structs must be a whole number of 32-bit words in size; otherwise the division would
    // round down and the copy would overrun the words.
    std::vector<uint32_t> words(bytes.size() / sizeof(uint32_t));
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// Sets count and pointer only once the elements exist, so after a failure or for size 0 both keep
// their defaults of 0 and null. Size 0 counts as success.
template<class T>
bool CopyInto(uint32_t& count, OffsetPtr<T>& data, const T* values, size_t size, memory::Allocator& allocator)
{
    if (size == 0)
        return true;
    T* elements = NewBlobElements<T>(allocator, size);
    if (elements == nullptr)
        return false;
    std::copy(values, values + size, elements);
    count = uint32_t(size);
    data.Set(elements);
    return true;
}
}

Clip* BuildClip(const AnimationCurve* curves, uint32_t count, const ClipBuildSettings& settings, uint32_t* globalIndex,
                memory::Allocator& allocator)
{
    // The forms are settled in a pass of their own because dense and constant indices start after
    // the final counts of the forms before them.
    std::vector<CurveForm> forms(count);
    uint32_t streamedCount = 0;
    uint32_t denseCount = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // keepSampled spares only flat curves that have keys; a curve without keys is constant
        // regardless.
        const bool constant = curves[i].GetKeyCount() == 0 || (IsFlat(curves[i]) && (settings.keepSampled == nullptr || !settings.keepSampled[i]));
        // Dense needs a rate above 0, since the sample times divide by it. A curve flagged dense
        // without such a rate is streamed.
        forms[i] = constant ? CurveForm::kConstant : settings.dense != nullptr && settings.dense[i] && settings.denseSampleRate > 0.0f ? CurveForm::kDense : CurveForm::kStreamed;
        streamedCount += forms[i] == CurveForm::kStreamed;
        denseCount += forms[i] == CurveForm::kDense;
    }

    std::vector<StreamEvent> events;
    std::vector<float> constants;
    std::vector<uint32_t> denseCurves;
    uint32_t nextStreamed = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Position in streamed, dense, constant order. Forms constant, streamed, dense, streamed
        // give the indices 3, 0, 2, 1.
        uint32_t index = 0;
        if (forms[i] == CurveForm::kStreamed)
        {
            index = nextStreamed++;
            AppendCurveEvents(curves[i], index, events);
        }
        else if (forms[i] == CurveForm::kDense)
        {
            index = streamedCount + uint32_t(denseCurves.size());
            // Column c of the frame table samples the source curve denseCurves[c].
            denseCurves.push_back(i);
        }
        else
        {
            index = streamedCount + denseCount + uint32_t(constants.size());
            constants.push_back(curves[i].GetKeyCount() > 0 ? curves[i].GetKey(0).value : 0.0f);
        }
        if (globalIndex != nullptr)
            globalIndex[i] = index;
    }

    std::vector<float> samples;
    int32_t frameCount = 0;
    if (denseCount > 0)
    {
        // An end before the begin counts as a span of 0, which still gives one frame. One second
        // at 30 per second gives ceil(29.999) + 1 = 31 frames, so both ends are sampled; a span of
        // 1.01 gives 32, the last frame lying past the end time.
        const float span = std::max(settings.denseEndTime - settings.denseBeginTime, 0.0f);
        // A span that is a whole number of frames up to rounding gets no extra frame.
        frameCount = int32_t(std::ceil(span * settings.denseSampleRate - 1e-3f)) + 1;
        samples.resize(size_t(frameCount) * denseCount);
        for (int32_t f = 0; f < frameCount; ++f)
        {
            const float time = settings.denseBeginTime + float(f) / settings.denseSampleRate;
            for (uint32_t c = 0; c < denseCount; ++c)
                samples[size_t(f) * denseCount + c] = curves[denseCurves[c]].EvaluateClamp(time);
        }
    }

    Clip* clip = NewBlobElements<Clip>(allocator, 1);
    if (clip == nullptr)
        return nullptr;
    // Without streamed curves the stream stays empty, rather than holding an end frame alone.
    const std::vector<uint32_t> words = streamedCount > 0 ? EncodeStream(events) : std::vector<uint32_t>();
    clip->m_StreamedClip.m_CurveCount = streamedCount;
    clip->m_DenseClip.m_FrameCount = frameCount;
    clip->m_DenseClip.m_CurveCount = denseCount;
    clip->m_DenseClip.m_SampleRate = denseCount > 0 ? settings.denseSampleRate : 0.0f;
    clip->m_DenseClip.m_BeginTime = denseCount > 0 ? settings.denseBeginTime : 0.0f;
    // Stops at the first failure; the arrays not yet copied are still null when DestroyClip runs.
    if (!CopyInto(clip->m_StreamedClip.m_DataCount, clip->m_StreamedClip.m_Data, words.data(), words.size(), allocator) ||
        !CopyInto(clip->m_DenseClip.m_SampleCount, clip->m_DenseClip.m_SampleArray, samples.data(), samples.size(), allocator) ||
        !CopyInto(clip->m_ConstantClip.m_DataCount, clip->m_ConstantClip.m_Data, constants.data(), constants.size(), allocator))
    {
        DestroyClip(clip, allocator);
        return nullptr;
    }
    return clip;
}

// Passes null to Deallocate for each empty array, so the allocator must accept it. The arrays go
// before the clip because their pointers are read from it. With a ChainedAllocator nothing is
// freed here; the memory stays until Release.
void DestroyClip(Clip* clip, memory::Allocator& allocator)
{
    if (clip == nullptr)
        return;
    allocator.Deallocate(clip->m_StreamedClip.m_Data.Get());
    allocator.Deallocate(clip->m_DenseClip.m_SampleArray.Get());
    allocator.Deallocate(clip->m_ConstantClip.m_Data.Get());
    allocator.Deallocate(clip);
}
}
