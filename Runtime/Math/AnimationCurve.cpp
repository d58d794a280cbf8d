/*
 * Evaluates and edits keyframed curves. An evaluation first tries its cached segment; on a miss it
 * finds the two keys around the time, turns them into a cubic polynomial measured from the
 * segment's start, stores that and evaluates it. The searches rely on keys sorted by time, and the
 * edits made here empty both caches whenever they change the keys. Const evaluation writes the
 * caches too, so threads that share a curve need synchronisation of their own.
 */
#include "Runtime/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/FloatConversion.h"

namespace
{
// Component access shared by the three value types. Rotation values become a step as a whole
// when any component is a step; vector values step per component.
template<class T>
struct CurveValue;

template<>
struct CurveValue<float>
{
    static constexpr int kCount = 1;
    static constexpr bool kWholeStep = false;
    static float& At(float& v, int) { return v; }
    static float At(const float& v, int) { return v; }
    static float Zero() { return 0.0f; }
};

template<>
struct CurveValue<Vector3f>
{
    static constexpr int kCount = 3;
    static constexpr bool kWholeStep = false;
    static float& At(Vector3f& v, int i) { return v[i]; }
    static float At(const Vector3f& v, int i) { return v[i]; }
    static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
};

template<>
struct CurveValue<Quaternionf>
{
    static constexpr int kCount = 4;
    static constexpr bool kWholeStep = true;
    static float& At(Quaternionf& v, int i) { return v[i]; }
    static float At(const Quaternionf& v, int i) { return v[i]; }
    // All four components are zero, unlike the identity rotation: the value serves as a slope, as
    // a polynomial coefficient and as the result of an empty curve.
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
};

template<class T>
bool IsFiniteValue(const T& v)
{
    for (int i = 0; i < CurveValue<T>::kCount; ++i)
        if (!IsFinite(CurveValue<T>::At(v, i)))
            return false;
    return true;
}

// time repeated into [first, first + range); the first key when the range is empty.
float RepeatTime(float time, float first, float range)
{
    if (range == 0.0f)
        return first;
    // Because floor rounds down, times before the first key wrap forward as well: with first 1 and
    // range 2, time 0 gives d = -1, floor(-0.5) = -1 and a result of 1 + (-1 + 2) = 2.
    float d = time - first;
    return first + (d - range * std::floor(d / range));
}

// Folds time into a triangle wave of period 2 * range that starts at first. With first 0 and range
// 2, time 1 gives c = -1 and time 3 gives c = 1, so both map to 1, once on the way out and once on
// the way back.
float PingPongTime(float time, float first, float range)
{
    if (range == 0.0f)
        return first;
    float d = time - first;
    float c = d - 2.0f * range * std::floor(d / (2.0f * range)) - range;
    return first + range - std::fabs(c);
}
}

template<class T>
KeyframeTpl<T>::KeyframeTpl(float inTime, const T& inValue)
    : time(inTime), value(inValue), inSlope(CurveValue<T>::Zero()), outSlope(CurveValue<T>::Zero())
{
}

template<class T>
AnimationCurveTpl<T>::Cache::Cache()
{
    Invalidate();
}

template<class T>
void AnimationCurveTpl<T>::Cache::Invalidate()
{
    // Index 0 still works as a search hint, since FindIndexForSampling checks it against the key
    // count. The end of 0 rejects even an infinite time, which would pass the start test.
    index = 0;
    time = kInfinity;
    timeEnd = 0.0f;
    for (T& c : coeff)
        c = CurveValue<T>::Zero();
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl(MemoryLabel label)
    : m_Curve(label), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp), m_RotationOrder(kRotationOrderDefault)
{
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCaches()
{
    m_EvaluationCache.Invalidate();
    m_ClampCache.Invalidate();
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template<class T>
bool AnimationCurveTpl<T>::IsValid() const
{
    if (m_Curve.empty())
        return false;
    std::pair<float, float> range = GetRange();
    return IsFinite(range.first) && IsFinite(range.second);
}

// Gives the last key at or before time and the key after it, both limited to the array: a time
// before the first key yields 0 and 0, one past the last key yields the last index twice. Needs at
// least one key.
template<class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float time, int& outLeft, int& outRight) const
{
    const int count = static_cast<int>(m_Curve.size());
    const Keyframe* keys = m_Curve.data();
    const int hint = cache.index;

    // Small steps from the last segment: try the three neighbouring keys first.
    if (hint != -1 && hint < count)
    {
        if (time > keys[hint].time)
        {
            // From hint 4 this tries the segments that start at keys 4, 5 and 6; a time further on
            // falls through to the binary search.
            for (int i = 0; i < 3; ++i)
            {
                int next = hint + i + 1;
                if (next < count && time < keys[next].time)
                {
                    outLeft = hint + i;
                    outRight = std::min(outLeft + 1, count - 1);
                    return;
                }
            }
        }
        else
        {
            // Going back from hint 4 it tries keys 4, 3 and 2, and the first one at or before time
            // is the left key.
            for (int i = 0; i < 3; ++i)
            {
                int previous = hint - i;
                if (previous >= 0 && time >= keys[previous].time)
                {
                    outLeft = previous;
                    outRight = std::min(outLeft + 1, count - 1);
                    return;
                }
            }
        }
    }

    const Keyframe* after = std::upper_bound(keys, keys + count, time,
                                             [](float t, const Keyframe& key) { return t < key.time; });
    // The search returns the first key after time: for keys at 0, 1 and 2 and time 1.5 the index
    // is 2, so the pair is 1 and 2.
    int index = static_cast<int>(after - keys);
    outLeft = std::max(index - 1, 0);
    outRight = std::min(index, count - 1);
}

// Stores the segment between two keys as polynomial coefficients. The offset shifts the cached
// window into the repetition being sampled, so later times in the same repetition can hit the
// cache without being wrapped again.
template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int left, int right, float timeOffset) const
{
    const Keyframe& l = m_Curve[left];
    const Keyframe& r = m_Curve[right];
    cache.index = left;
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;

    // The lower limit keeps the divisions finite when left and right are the same key or lie
    // almost together.
    float dx = std::max(r.time - l.time, 0.0001f);
    bool anyStep = false;
    for (int i = 0; i < CurveValue<T>::kCount; ++i)
    {
        float dy = CurveValue<T>::At(r.value, i) - CurveValue<T>::At(l.value, i);
        float m1 = CurveValue<T>::At(l.outSlope, i);
        float m2 = CurveValue<T>::At(r.inSlope, i);
        // A slope of positive infinity on either end makes a step: only the constant term is kept,
        // which holds the left value until the next key.
        bool step = m1 == kInfinity || m2 == kInfinity;
        anyStep = anyStep || step;
        // Going from 0 to 1 over dx = 2 with flat slopes gives -2 / 8 = -0.25, 3 / 4 = 0.75, 0 and
        // 0; halfway, at s = 1, they sum to 0.5.
        CurveValue<T>::At(cache.coeff[0], i) = step ? 0.0f : (dx * m1 + dx * m2 - 2.0f * dy) / (dx * dx * dx);
        CurveValue<T>::At(cache.coeff[1], i) = step ? 0.0f : (3.0f * dy - 2.0f * dx * m1 - dx * m2) / (dx * dx);
        CurveValue<T>::At(cache.coeff[2], i) = step ? 0.0f : m1;
        CurveValue<T>::At(cache.coeff[3], i) = CurveValue<T>::At(l.value, i);
    }
    // Otherwise some components would go on curving while another held still, giving a rotation
    // that belongs to neither key.
    if (CurveValue<T>::kWholeStep && anyStep)
    {
        for (int i = 0; i < CurveValue<T>::kCount; ++i)
            for (int c = 0; c < 3; ++c)
                CurveValue<T>::At(cache.coeff[c], i) = 0.0f;
    }
}

template<class T>
void AnimationCurveTpl<T>::SetCacheConstant(Cache& cache, int index, float start, float end, const T& value)
{
    cache.index = index;
    cache.time = start;
    cache.timeEnd = end;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = CurveValue<T>::Zero();
    cache.coeff[3] = value;
}

// Nested multiplication on the time since the segment's start; the coefficients hold only for that
// relative time, which CalculateCacheData and SetCacheConstant set up in cache.time.
template<class T>
T AnimationCurveTpl<T>::EvaluateCache(const Cache& cache, float time)
{
    float s = time - cache.time;
    T result;
    for (int i = 0; i < CurveValue<T>::kCount; ++i)
    {
        float cubic = CurveValue<T>::At(cache.coeff[0], i);
        float quadratic = CurveValue<T>::At(cache.coeff[1], i);
        float linear = CurveValue<T>::At(cache.coeff[2], i);
        float constant = CurveValue<T>::At(cache.coeff[3], i);
        CurveValue<T>::At(result, i) = constant + s * (linear + s * (quadratic + s * cubic));
    }
    return result;
}

template<>
float AnimationCurveTpl<float>::Evaluate(float time) const
{
    const int count = static_cast<int>(m_Curve.size());
    if (count == 1)
        return m_Curve[0].value;
    Cache& cache = m_EvaluationCache;
    // Testing the cache before the empty curve is sound only because changes to the keys or wrap
    // modes empty it.
    if (time >= cache.time && time < cache.timeEnd)
        return EvaluateCache(cache, time);
    if (count == 0)
        return 0.0f;

    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    // Infinite or NaN end times leave no range to wrap into, so the curve reads as 0.
    if (!IsFinite(first) || !IsFinite(last))
        return 0.0f;
    const float repeated = RepeatTime(time, first, last - first);

    int left, right;
    // The last key's own time counts as outside here, so a repeating curve with keys at 0 and 2
    // gives its first value at time 2.
    if (time >= last)
    {
        if (m_PostInfinity == kCurveWrapRepeat)
        {
            // Clamping absorbs rounding that could push the wrapped time past an end. With two
            // keys at 0 and 2, time 5 gives r = 1 and offset 4, so the cached window is [4, 6).
            float r = Clamp(repeated, first, last);
            FindIndexForSampling(cache, r, left, right);
            CalculateCacheData(cache, left, right, time - r);
        }
        else if (m_PostInfinity == kCurveWrapClamp)
            SetCacheConstant(cache, count - 1, last, kInfinity, m_Curve[count - 1].value);
        else
            return EvaluateWithoutCache(time);
    }
    else if (time < first)
    {
        // In clamp mode the constant window starts 1000 before the asked time rather than at minus
        // infinity, because EvaluateCache subtracts the start and zero times infinity would give
        // NaN. Ping-pong and unknown modes leave the cache as it was.
        if (m_PreInfinity == kCurveWrapRepeat)
        {
            float r = Clamp(repeated, first, last);
            FindIndexForSampling(cache, r, left, right);
            CalculateCacheData(cache, left, right, time - r);
        }
        else if (m_PreInfinity == kCurveWrapClamp)
            SetCacheConstant(cache, 0, time - 1000.0f, first, m_Curve[0].value);
        else
            return EvaluateWithoutCache(time);
    }
    else
    {
        FindIndexForSampling(cache, time, left, right);
        CalculateCacheData(cache, left, right, 0.0f);
    }
    return EvaluateCache(cache, time);
}

// Wraps the time and blends the two keys directly, storing nothing; the evaluation cache only
// lends its index as a search hint.
template<>
float AnimationCurveTpl<float>::EvaluateWithoutCache(float time) const
{
    const int count = static_cast<int>(m_Curve.size());
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;

    float t = WrapTime(time);
    int left, right;
    FindIndexForSampling(m_EvaluationCache, t, left, right);
    const Keyframe& l = m_Curve[left];
    const Keyframe& r = m_Curve[right];
    if (l.outSlope == kInfinity || r.inSlope == kInfinity)
        return l.value;

    float dx = r.time - l.time;
    float s = 0.0f, a = 0.0f, b = 0.0f;
    // At the last key both indices coincide and dx is 0; s then stays 0, h1 is 1 and the result is
    // l.value.
    if (dx != 0.0f)
    {
        s = (t - l.time) / dx;
        a = dx * l.outSlope;
        b = dx * r.inSlope;
    }
    // Hermite weights over s from 0 to 1: h1 and h4 weigh the values, h2 and h3 the slopes scaled
    // by dx. At s = 0.5 they are 0.5, 0.125, -0.125 and 0.5, in the order h1 to h4.
    float s2 = s * s;
    float s3 = s2 * s;
    float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h2 = s3 - 2.0f * s2 + s;
    float h3 = s3 - s2;
    float h4 = 3.0f * s2 - 2.0f * s3;
    return l.value * h1 + a * h2 + b * h3 + r.value * h4;
}

// Both end times pass unchanged, unlike in Evaluate: with keys from 0 to 2 in repeat mode, 2 stays
// 2 while 4 becomes 0.
template<>
float AnimationCurveTpl<float>::WrapTime(float time) const
{
    if (m_Curve.empty())
        return time;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    const float range = last - first;

    int32_t mode;
    if (time < first)
        mode = m_PreInfinity;
    else if (time > last)
        mode = m_PostInfinity;
    else
        return time;

    if (mode == kCurveWrapClamp)
        return time < first ? first : last;
    if (mode == kCurveWrapPingPong)
        return PingPongTime(time, first, range);
    return RepeatTime(time, first, range);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float time) const
{
    const int count = static_cast<int>(m_Curve.size());
    if (count == 1)
        return m_Curve[0].value;
    if (count == 0)
        return CurveValue<T>::Zero();

    // This needs a cache apart from Evaluate's, whose window may lie in a repetition beyond the
    // keys, where this method must return an end value instead.
    Cache& cache = m_ClampCache;
    if (time >= cache.time && time < cache.timeEnd)
        return EvaluateCache(cache, time);

    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    if (time >= last)
        SetCacheConstant(cache, count - 1, last, kInfinity, m_Curve[count - 1].value);
    else if (time < first)
        SetCacheConstant(cache, 0, time - 1000.0f, first, m_Curve[0].value);
    else
    {
        int left, right;
        FindIndexForSampling(cache, time, left, right);
        CalculateCacheData(cache, left, right, 0.0f);
    }
    return EvaluateCache(cache, time);
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    // Inserting at the first key not earlier than the new one keeps the order that the searches
    // need; a key at 1 added between 0 and 2 gets index 1.
    const Keyframe* at = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                          [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_Curve.end() && at->time == key.time)
        return -1;
    int index = static_cast<int>(at - m_Curve.begin());
    m_Curve.insert(at, key);
    InvalidateCaches();
    return index;
}

template<class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    // Limits any pair to a valid range: with 5 keys, (-2, 9) removes all of them, and (3, 1)
    // becomes the empty range [3, 3).
    first = std::clamp(first, 0, GetKeyCount());
    last = std::clamp(last, first, GetKeyCount());
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCaches();
}

template<class T>
void AnimationCurveTpl<T>::RemoveInvalidKeys()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Curve.size(); ++i)
    {
        // Kept keys move forward in their old order. Slopes are not tested, because an infinite
        // slope is how a step is expressed.
        if (IsFinite(m_Curve[i].time) && IsFiniteValue(m_Curve[i].value))
            m_Curve[kept++] = m_Curve[i];
    }
    if (kept != m_Curve.size())
    {
        m_Curve.erase(m_Curve.begin() + kept, m_Curve.end());
        InvalidateCaches();
    }
}

// A factor of 2 moves a key from 3 to 6 and turns slope 1 into 0.5, so the shape is only
// stretched; infinite slopes stay infinite and steps survive. The factor must be positive: zero
// would divide by zero and a negative one would reverse the key order.
template<class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    for (Keyframe& key : m_Curve)
    {
        key.time *= factor;
        for (int i = 0; i < CurveValue<T>::kCount; ++i)
        {
            CurveValue<T>::At(key.inSlope, i) /= factor;
            CurveValue<T>::At(key.outSlope, i) /= factor;
        }
    }
    InvalidateCaches();
}

// Takes the keys in the order given, with no sorting or duplicate check, so the caller must pass
// them in ascending time.
template<class T>
void AnimationCurveTpl<T>::Assign(const Keyframe* first, const Keyframe* last)
{
    m_Curve.assign(first, last);
    InvalidateCaches();
}

// These match the extern template declarations in the header; a further value type needs both, and
// a CurveValue specialisation as well.
template struct KeyframeTpl<float>;
template struct KeyframeTpl<Vector3f>;
template struct KeyframeTpl<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;

static_assert(sizeof(AnimationCurve) == 104, "a float curve record is 104 bytes");
