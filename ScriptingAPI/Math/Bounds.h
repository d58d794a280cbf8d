// VornaEngine.Bounds: an axis-aligned box as center and extents (half the size per axis).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
// Only center and extents are stored; size, min and max are computed on demand. Nothing forces
// extents to be positive, so a min above the max is kept as negative extents.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    static Bounds Construct(const Vector3& center, const Vector3& size);
    Vector3 GetCenter() const { return center; }
    // Moves the box without resizing it.
    void SetCenter(const Vector3& value) { center = value; }
    Vector3 GetExtents() const { return extents; }
    void SetExtents(const Vector3& value) { extents = value; }
    Vector3 GetSize() const { return Vector3::MultiplyByScalar(extents, 2.0f); }
    // The center stays put, so the box grows or shrinks equally on both sides.
    void SetSize(const Vector3& size) { extents = Vector3::MultiplyByScalar(size, 0.5f); }
    Vector3 GetMin() const { return Vector3::Subtract(center, extents); }
    Vector3 GetMax() const { return Vector3::Add(center, extents); }
    void SetMinMax(const Vector3& min, const Vector3& max);
    // Holds the opposite corner still, so center and extents both change: an axis spanning 0 to 4
    // given a min of 2 becomes center 3, extents 1.
    void SetMin(const Vector3& value) { SetMinMax(value, GetMax()); }
    void SetMax(const Vector3& value) { SetMinMax(GetMin(), value); }
    void EncapsulatePoint(const Vector3& point);
    void EncapsulateBounds(const Bounds& other);

    // Tolerant equality of the centers and of the extents.
    static bool OperatorEquals(const Bounds& a, const Bounds& b);
    static bool OperatorNotEquals(const Bounds& a, const Bounds& b) { return !OperatorEquals(a, b); }
    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const;
    Managed::Ref<System::String> FormatComponents() const;

    // Uses the tolerant comparison, so two boxes that compare equal may still hold slightly
    // different floats.
    friend bool operator==(const Bounds& a, const Bounds& b) { return OperatorEquals(a, b); }
    friend bool operator!=(const Bounds& a, const Bounds& b) { return OperatorNotEquals(a, b); }
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Bounds)
