// VornaEngine.Rect: x, y, width, height; the minimum corner is (x, y), the maximum
// (x + width, y + height). Width and height may be negative (an inverted rectangle).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
struct Rect
{
    float x;
    float y;
    float width;
    float height;

    static Rect Construct(float x, float y, float width, float height) { return Rect{x, y, width, height}; }
    static Rect CopyConstruct(const Rect& other) { return other; }
    static Rect FromMinMax(float xmin, float ymin, float xmax, float ymax) { return Rect{xmin, ymin, xmax - xmin, ymax - ymin}; }

    float GetX() const { return x; }
    void SetX(float value) { x = value; }
    float GetY() const { return y; }
    void SetY(float value) { y = value; }
    float GetWidth() const { return width; }
    void SetWidth(float value) { width = value; }
    float GetHeight() const { return height; }
    void SetHeight(float value) { height = value; }
    Vector2 GetPosition() const { return Vector2{x, y}; }
    Vector2 GetMin() const { return Vector2{x, y}; }
    Vector2 GetSize() const { return Vector2{width, height}; }
    Vector2 GetMax() const { return Vector2{width + x, height + y}; }
    Vector2 GetCenter() const { return Vector2{x + width * 0.5f, y + height * 0.5f}; }
    void SetCenter(const Vector2& c);
    float GetXMin() const { return x; }
    float GetYMin() const { return y; }
    float GetXMax() const { return width + x; }
    float GetYMax() const { return height + y; }
    // Moves the left edge and keeps the right one.
    void SetXMin(float value);
    // Moves the bottom edge and keeps the top one.
    void SetYMin(float value);
    void SetXMax(float value) { width = value - x; }
    void SetYMax(float value) { height = value - y; }

    // Half-open: the minimum edges are inside, the maximum edges are not.
    bool ContainsPoint(const Vector2& p) const;
    bool ContainsPointOfVector3(const Vector3& p) const { return ContainsPoint(Vector2{p.x, p.y}); }
    // Strict: rectangles that only touch do not overlap.
    bool OverlapsRect(const Rect& other) const;
    bool OverlapsRectAllowingInverse(const Rect& other, bool allowInverse) const;
    // Negative sizes made positive, the rectangle covering the same area.
    static Rect NormalizedMinMax(const Rect& r);

    // Exact field equality: any NaN makes OperatorEquals false and OperatorNotEquals true.
    static bool OperatorEquals(const Rect& a, const Rect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    static bool OperatorNotEquals(const Rect& a, const Rect& b)
    {
        return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
    }
    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const;
    Managed::Ref<System::String> FormatComponents() const;

    friend bool operator==(const Rect& a, const Rect& b) { return OperatorEquals(a, b); }
    friend bool operator!=(const Rect& a, const Rect& b) { return OperatorNotEquals(a, b); }
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Rect)
