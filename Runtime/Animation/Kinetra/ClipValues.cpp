/*
 * Distributes a clip's curves over typed arrays of positions, quaternions, scales, floats and
 * ints, using one table per kind that gives the first curve of each value. ClipOutputToValues
 * takes the curves sampled at one moment and fills every value, from its curves or from the
 * defaults, and records in a mask which ones the clip drives. ClipDeltaToValues takes start, stop
 * and reference values instead, and writes only values that the given mask selects and the curves
 * cover. Rotations may be stored as four quaternion curves or three Euler angles, and both end up
 * as quaternions.
 */
#include "Runtime/Animation/Kinetra/ClipValues.h"

#include <cmath>
#include <cstring>

#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// The curve index when the clip has the curves from it on, else −1.
int32_t CurveAt(const int16_t* table, uint32_t value, uint32_t width, uint32_t curveCount)
{
    if (table == nullptr)
        return -1;
    const int32_t curve = table[value];
    // A value is used whole or not at all. With 10 curves and width 3, curve 7 is accepted (7 to
    // 9) and curve 8 refused. The sign is tested first because a negative index would wrap when
    // cast and could pass the sum.
    return curve >= 0 && uint32_t(curve) + width <= curveCount ? curve : -1;
}

EulerOrder OrderAt(const AnimationSetClipEntry& map, uint32_t value)
{
    const int16_t* orders = map.Table(kSetTableEulerOrders);
    const int32_t order = orders != nullptr ? orders[value] : 0;
    // A missing table acts as order 0, and a number outside the enum falls back to kEulerXYZ, so
    // the cast yields a known order.
    return order >= 0 && order < kEulerOrderCount ? EulerOrder(order) : kEulerXYZ;
}

float4 Vector3At(const float* values, int32_t curve)
{
    return float4(values[curve], values[curve + 1], values[curve + 2], 0.0f);
}

// Vectors of one kind: three consecutive curves each.
void VectorsToValues(const float4* defaults, const int16_t* table, uint32_t count, const float* curveValues, uint32_t curveCount, float4* out,
                     bool* mask, bool defaultMaskValue)
{
    // defaults, out and mask all need at least count elements. table is read only if it is not
    // null, as CurveAt tests that.
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t curve = CurveAt(table, i, 3, curveCount);
        out[i] = curve < 0 ? defaults[i] : Vector3At(curveValues, curve);
        mask[i] = curve < 0 ? defaultMaskValue : true;
    }
}

// The clip's per-curve start, stop and reference values for one value of width curves.
struct CurveDeltas
{
    const ValueDelta* deltas;
    uint32_t deltaCount;
    const float* reference;
    uint32_t referenceCount;

    // Must hold before Start, Stop or Reference is called, because they index deltas without a
    // test.
    bool Covers(int32_t curve, uint32_t width) const { return curve >= 0 && uint32_t(curve) + width <= deltaCount; }
    float Start(int32_t curve) const { return deltas[curve].m_Start; }
    float Stop(int32_t curve) const { return deltas[curve].m_Stop; }
    // The reference table may be shorter than the delta table or absent; a curve beyond it uses
    // its start value. This is decided per curve, so one vector can mix both sources.
    float Reference(int32_t curve) const { return referenceCount > uint32_t(curve) ? reference[curve] : deltas[curve].m_Start; }
};

template<class Read>
float4 ReadVector3(int32_t curve, Read read)
{
    return float4(read(curve), read(curve + 1), read(curve + 2), 0.0f);
}

template<class Read>
float4 ReadVector4(int32_t curve, Read read)
{
    return float4(read(curve), read(curve + 1), read(curve + 2), read(curve + 3));
}

void VectorDeltas(const CurveDeltas& deltas, const int16_t* table, const bool* mask, uint32_t count, float4* start, float4* stop,
                  float4* reference)
{
    // Without a table nothing is written. A value that is masked out or not covered keeps what
    // start, stop and reference held before, so the caller must have filled them if it reads them
    // all.
    for (uint32_t i = 0; i < count && table != nullptr; ++i)
    {
        const int32_t curve = table[i];
        if (!mask[i] || !deltas.Covers(curve, 3))
            continue;
        start[i] = ReadVector3(curve, [&](int32_t c) { return deltas.Start(c); });
        stop[i] = ReadVector3(curve, [&](int32_t c) { return deltas.Stop(c); });
        reference[i] = ReadVector3(curve, [&](int32_t c) { return deltas.Reference(c); });
    }
}
}

float4 QuatFromEulerDegrees(const float3& degrees, EulerOrder order)
{
    // Euler curves hold degrees, while QuatFromEuler is given radians.
    return QuatFromEuler(degrees * kDegreesToRadians, order);
}

void ClipOutputToValues(const ValueArray& defaults, const float* curveValues, uint32_t curveCount, const AnimationSetClipEntry& map,
                        uint32_t objectStride, ValueArray& out, ValueArrayMask& outMask, bool defaultMaskValue)
{
    // With a count of 0, CurveAt refuses every curve, so all values take their defaults and
    // curveValues is never read.
    if (curveValues == nullptr)
        curveCount = 0;
    VectorsToValues(defaults.m_PositionValues.Get(), map.Table(kSetTablePositions), out.m_PositionCount, curveValues, curveCount,
                    out.m_PositionValues.Get(), outMask.m_PositionValues.Get(), defaultMaskValue);

    const int16_t* quaternions = map.Table(kSetTableQuaternions);
    const int16_t* eulers = map.Table(kSetTableEulers);
    for (uint32_t i = 0; i < out.m_QuaternionCount; ++i)
    {
        const int32_t quaternion = CurveAt(quaternions, i, 4, curveCount);
        // Euler angles are tried only when no usable quaternion exists. An index whose four curves
        // do not all fit counts as unusable, because CurveAt turns it into −1.
        const int32_t euler = quaternion < 0 ? CurveAt(eulers, i, 3, curveCount) : -1;
        float4& value = out.m_QuaternionValues.Get()[i];
        // The four components are copied as sampled; nothing is normalized here.
        if (quaternion >= 0)
            value = ReadVector4(quaternion, [&](int32_t c) { return curveValues[c]; });
        else if (euler >= 0)
            value = QuatFromEulerDegrees(float3(curveValues[euler], curveValues[euler + 1], curveValues[euler + 2]), OrderAt(map, i));
        else
            value = defaults.m_QuaternionValues.Get()[i];
        outMask.m_QuaternionValues.Get()[i] = quaternion >= 0 || euler >= 0 ? true : defaultMaskValue;
    }

    VectorsToValues(defaults.m_ScaleValues.Get(), map.Table(kSetTableScales), out.m_ScaleCount, curveValues, curveCount, out.m_ScaleValues.Get(),
                    outMask.m_ScaleValues.Get(), defaultMaskValue);

    // Floats follow the same pattern with a width of 1, so only the first curve index has to fit.
    const int16_t* floats = map.Table(kSetTableFloats);
    for (uint32_t i = 0; i < out.m_FloatCount; ++i)
    {
        const int32_t curve = CurveAt(floats, i, 1, curveCount);
        out.m_FloatValues.Get()[i] = curve < 0 ? defaults.m_FloatValues.Get()[i] : curveValues[curve];
        outMask.m_FloatValues.Get()[i] = curve < 0 ? defaultMaskValue : true;
    }

    const int16_t* ints = map.Table(kSetTableInts);
    // An int curve does not hold the value itself but a position in the object table, whose
    // elements lie objectStride bytes apart.
    const auto* objects = static_cast<const uint8_t*>(map.m_ObjectTable);
    for (uint32_t i = 0; i < out.m_IntCount; ++i)
    {
        const int32_t curve = CurveAt(ints, i, 1, curveCount);
        // −1 stands for no curve and fails the range test below, which leads to the default.
        const float sampled = curve >= 0 ? curveValues[curve] : -1.0f;
        // A stored clip's curve may sample anything: only an element of the table is read.
        const bool inTable = objects != nullptr && std::isfinite(sampled) && sampled >= 0.0f && sampled < float(map.m_ObjectCount);
        int32_t& value = out.m_IntValues.Get()[i];
        // The range is settled before the cast, since converting NaN or an out-of-range float to
        // an integer is undefined. The fraction is dropped: a sample of 2.7 with a stride of 8
        // reads the four bytes at offset 16.
        if (inTable)
            std::memcpy(&value, objects + size_t(uint32_t(sampled)) * objectStride, sizeof(int32_t));
        else
            value = defaults.m_IntValues.Get()[i];
        // The mask follows the curve, not the table: a sample outside the table yields the default
        // value but still marks it as driven.
        outMask.m_IntValues.Get()[i] = curve < 0 ? defaultMaskValue : true;
    }
}

// The counts of start bound all loops, so stop, reference and mask must be at least as large. Int
// values are left untouched.
void ClipDeltaToValues(const ClipMuscleConstant& constant, const AnimationSetClipEntry& map, const ValueArrayMask& mask, ValueArray& start,
                       ValueArray& stop, ValueArray& reference)
{
    // Null arrays get a count of 0. Without deltas no value is covered and nothing is written;
    // without a reference pose the start values stand in for it.
    const CurveDeltas deltas{constant.m_ValueArrayDelta.Get(), constant.m_ValueArrayDelta.IsNull() ? 0u : constant.m_ValueArrayDeltaCount,
                             constant.m_ValueArrayReferencePose.Get(),
                             constant.m_ValueArrayReferencePose.IsNull() ? 0u : constant.m_ValueArrayReferencePoseCount};
    VectorDeltas(deltas, map.Table(kSetTablePositions), mask.m_PositionValues.Get(), start.m_PositionCount, start.m_PositionValues.Get(),
                 stop.m_PositionValues.Get(), reference.m_PositionValues.Get());
    VectorDeltas(deltas, map.Table(kSetTableScales), mask.m_ScaleValues.Get(), start.m_ScaleCount, start.m_ScaleValues.Get(),
                 stop.m_ScaleValues.Get(), reference.m_ScaleValues.Get());

    const int16_t* quaternions = map.Table(kSetTableQuaternions);
    const int16_t* eulers = map.Table(kSetTableEulers);
    for (uint32_t i = 0; i < start.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues.Get()[i])
            continue;
        const int32_t quaternion = quaternions != nullptr ? quaternions[i] : -1;
        const int32_t euler = eulers != nullptr ? eulers[i] : -1;
        // Unlike in ClipOutputToValues, Euler curves are considered only if the quaternion index
        // is negative. An index whose curves are not covered leaves the three rotations unchanged.
        if (deltas.Covers(quaternion, 4))
        {
            start.m_QuaternionValues.Get()[i] = ReadVector4(quaternion, [&](int32_t c) { return deltas.Start(c); });
            stop.m_QuaternionValues.Get()[i] = ReadVector4(quaternion, [&](int32_t c) { return deltas.Stop(c); });
            reference.m_QuaternionValues.Get()[i] = ReadVector4(quaternion, [&](int32_t c) { return deltas.Reference(c); });
        }
        else if (quaternion < 0 && deltas.Covers(euler, 3))
        {
            const EulerOrder order = OrderAt(map, i);
            // Start, stop and reference are converted separately but with one order, so the three
            // quaternions describe rotations built in the same way.
            auto toQuaternion = [&](float4 angles) { return QuatFromEulerDegrees(float3(angles.x, angles.y, angles.z), order); };
            start.m_QuaternionValues.Get()[i] = toQuaternion(ReadVector3(euler, [&](int32_t c) { return deltas.Start(c); }));
            stop.m_QuaternionValues.Get()[i] = toQuaternion(ReadVector3(euler, [&](int32_t c) { return deltas.Stop(c); }));
            reference.m_QuaternionValues.Get()[i] = toQuaternion(ReadVector3(euler, [&](int32_t c) { return deltas.Reference(c); }));
        }
    }

    const int16_t* floats = map.Table(kSetTableFloats);
    for (uint32_t i = 0; i < start.m_FloatCount && floats != nullptr; ++i)
    {
        const int32_t curve = floats[i];
        // The mask and coverage are tested before any write, so the three floats are either all
        // set or all kept.
        if (!mask.m_FloatValues.Get()[i] || !deltas.Covers(curve, 1))
            continue;
        start.m_FloatValues.Get()[i] = deltas.Start(curve);
        stop.m_FloatValues.Get()[i] = deltas.Stop(curve);
        reference.m_FloatValues.Get()[i] = deltas.Reference(curve);
    }
}
}
