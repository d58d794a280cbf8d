// The keyed curve records a clip keeps in its six curve lists: rotation curves of quaternion
// keys, euler, position and scale curves of vector keys, float curves bound to any numeric
// property and object-reference curves whose keys switch a referenced asset. Each carries the
// landed AnimationCurve template (Runtime/Math) and one field list for every transfer kind.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// A curve of the transform at path: the stored form both rotation and vector curves share.
template<class Curve>
struct TransformPathCurve
{
    // Not an aggregate: lists make default elements with {} and the curve's constructor is explicit.
    TransformPathCurve() = default;

    Curve curve;
    core::string path;
    // The binding identity's hash, computed on first use (0 = not yet); not stored.
    mutable uint32_t hash = 0;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};

// Local rotation of the transform at path.
struct QuaternionCurve : TransformPathCurve<AnimationCurveQuat>
{
    static const char* GetTypeString() { return "QuaternionCurve"; }
};

// Local euler angles in degrees, local position or local scale of the transform at path,
// depending on the list that holds it.
struct Vector3Curve : TransformPathCurve<AnimationCurveVec3>
{
    static const char* GetTypeString() { return "Vector3Curve"; }
};

// The stored form float and object-reference curves share: the keys, then the property's address.
template<class TransferFunction, class Record>
void TransferPropertyCurve(TransferFunction& transfer, Record& record)
{
    transfer.Transfer(record.curve, "curve");
    transfer.Transfer(record.attribute, "attribute");
    transfer.Align();
    transfer.Transfer(record.path, "path");
    transfer.Align();
    transfer.Transfer(record.classID, "classID");
    transfer.Transfer(record.script, "script");
}

// One float property, named by attribute, of the component of class classID (and, for a
// script component, of that script) on the object at path.
struct FloatCurve
{
    // Not an aggregate: lists make default elements with {} and the curve's constructor is explicit.
    FloatCurve() = default;

    AnimationCurve curve;
    core::string attribute;
    core::string path;
    int32_t classID = 0;
    PPtr<GameScript> script;
    // The binding identity's hash, computed on first use (0 = not yet); not stored.
    mutable uint32_t hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPropertyCurve(transfer, *this); }
};

struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

// One object-reference property, addressed like a float curve.
struct PPtrCurve
{
    dynamic_array<PPtrKeyframe> curve{kMemDynamicArray};
    core::string attribute;
    core::string path;
    int32_t classID = 0;
    PPtr<GameScript> script;

    static const char* GetTypeString() { return "PPtrCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPropertyCurve(transfer, *this); }
};

// Record lists keep their elements under label "Animation" (16-byte aligned, as every
// growable array) whatever label the transfer reads with; a read resizes a list to the
// stored count.
template<class T>
class AnimationCurveList : public dynamic_array<T>
{
public:
    AnimationCurveList() : dynamic_array<T>(kMemAnimation) {}

private:
    // Hidden, so that reads leave the label alone.
    using dynamic_array<T>::set_memory_label;
};

template<class E>
struct ContainerTraits<AnimationCurveList<E>> : VectorContainerTraits<E>
{
};

using QuaternionCurves = AnimationCurveList<QuaternionCurve>;
using Vector3Curves = AnimationCurveList<Vector3Curve>;
using FloatCurves = AnimationCurveList<FloatCurve>;
using PPtrCurves = AnimationCurveList<PPtrCurve>;
