// Keyframed curves: cubic Hermite segments between keys, wrap modes outside them and a
// one-segment cache, for float, vector and rotation values.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/TransferMetaFlags.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

// Wrap modes before the first and after the last key; any other value behaves as repeat
// (without caching).
enum CurveWrapMode : int32_t
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
};

template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() : time(0.0f), value(), inSlope(), outSlope() {}
    // Both slopes zero.
    KeyframeTpl(float inTime, const T& inValue);

    static const char* GetTypeString() { return "Keyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Vector and rotation keys mark their value and slope records compact.
        constexpr uint32_t kValueFlags = std::is_same_v<T, float> ? kMathMetaFlagNone : kMathMetaFlagCompactValue;
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value", kValueFlags);
        transfer.Transfer(inSlope, "inSlope", kValueFlags);
        transfer.Transfer(outSlope, "outSlope", kValueFlags);
    }
};

template<class T>
class AnimationCurveTpl
{
public:
    using Keyframe = KeyframeTpl<T>;
    using KeyframeContainer = dynamic_array<Keyframe>;

    // One curve segment as a polynomial in (time − start) over [start, end).
    struct Cache
    {
        int32_t index;
        float time;
        float timeEnd;
        T coeff[4]; // cubic, quadratic, linear, constant

        // Empty: index 0 and start +∞, so no time falls inside.
        Cache();
        void Invalidate();
    };

    explicit AnimationCurveTpl(MemoryLabel label = kMemDynamicArray);

    // Float curves only (defined for float alone): honours the wrap modes.
    T Evaluate(float time) const;
    float WrapTime(float time) const;
    // Clamped to the first and last key.
    T EvaluateClamp(float time) const;

    // (first key time, last key time); (+∞, −∞) without keys.
    std::pair<float, float> GetRange() const;
    // At least one key and both ends of the range finite.
    bool IsValid() const;

    // The key's index, or −1 when a key with exactly that time exists.
    int AddKey(const Keyframe& key);
    // Removes the keys in [first, last).
    void RemoveKeys(int first, int last);
    // Removes every key whose time or value is infinite or NaN.
    void RemoveInvalidKeys();
    // Multiplies every key time by the factor and divides both slopes by it.
    void ScaleTime(float factor);
    void Assign(const Keyframe* first, const Keyframe* last);

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }

    int32_t GetPreInfinity() const { return m_PreInfinity; }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int32_t mode) { m_PreInfinity = mode; InvalidateCaches(); }
    void SetPostInfinity(int32_t mode) { m_PostInfinity = mode; InvalidateCaches(); }
    int32_t GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int32_t order) { m_RotationOrder = order; }

    void FindIndexForSampling(const Cache& cache, float time, int& outLeft, int& outRight) const;
    void CalculateCacheData(Cache& cache, int left, int right, float timeOffset) const;
    void InvalidateCaches();
    const Cache& GetEvaluationCache() const { return m_EvaluationCache; }
    const Cache& GetClampCache() const { return m_ClampCache; }

    static const char* GetTypeString() { return "AnimationCurve"; }
    // Version 2; the caches are not stored and are emptied after a read.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve", kMathMetaFlagHideInEditor);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", kMathMetaFlagHideInEditor);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", kMathMetaFlagHideInEditor);
        transfer.Transfer(m_RotationOrder, "m_RotationOrder", kMathMetaFlagHideInEditor);
        if (transfer.IsReading())
            InvalidateCaches();
    }

private:
    T EvaluateWithoutCache(float time) const;
    static void SetCacheConstant(Cache& cache, int index, float start, float end, const T& value);
    static T EvaluateCache(const Cache& cache, float time);

    // Evaluation may fill the caches of a const curve.
    mutable Cache m_EvaluationCache;
    mutable Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
    int32_t m_RotationOrder;
};

using Keyframe = KeyframeTpl<float>;
using AnimationCurve = AnimationCurveTpl<float>;
using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuat = AnimationCurveTpl<Quaternionf>;

template<>
float AnimationCurveTpl<float>::Evaluate(float time) const;
template<>
float AnimationCurveTpl<float>::WrapTime(float time) const;
template<>
float AnimationCurveTpl<float>::EvaluateWithoutCache(float time) const;

extern template struct KeyframeTpl<float>;
extern template struct KeyframeTpl<Vector3f>;
extern template struct KeyframeTpl<Quaternionf>;
extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
