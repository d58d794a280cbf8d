/*
 * Implements the edge setters, hit tests, normalisation, equality and text of a rectangle stored
 * as a corner and a size. Since the maximum edges are derived, moving a minimum edge must also
 * correct the size. OverlapsRect assumes positive sizes, and OverlapsRectAllowingInverse
 * normalises both rectangles before using it.
 */
#include "ScriptingAPI/Math/Rect.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/VectorConstants.h"

namespace VornaEngine
{
void Rect::SetCenter(const Vector2& c)
{
    // Moves the corner and keeps the size: centre (10, 10) with size 4 by 2 gives corner (8, 9).
    x = c.x - width * 0.5f;
    y = c.y - height * 0.5f;
}

void Rect::SetXMin(float value)
{
    // Needs the old x, so it must run before x is overwritten. With x = 2 and width = 5, a value
    // of 4 gives width 3 and the right edge stays at 7; a value of 9 gives width -2.
    width = (width + x) - value;
    x = value;
}

void Rect::SetYMin(float value)
{
    height = (height + y) - value;
    y = value;
}

bool Rect::ContainsPoint(const Vector2& p) const
{
    // With a negative width or height no point can satisfy both bounds, so the answer is false.
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
}

bool Rect::OverlapsRect(const Rect& other) const
{
    return other.width + other.x > x && other.x < x + width && other.height + other.y > y && other.y < y + height;
}

bool Rect::OverlapsRectAllowingInverse(const Rect& other, bool allowInverse) const
{
    if (!allowInverse)
        return OverlapsRect(other);
    return NormalizedMinMax(*this).OverlapsRect(NormalizedMinMax(other));
}

Rect Rect::NormalizedMinMax(const Rect& r)
{
    Rect result = r;
    // Each axis is flipped on its own. For x = 5 and width = -3 the result is x = 2 and width = 3.
    // The sums read r rather than result, whose x has already changed.
    if (r.x > r.x + r.width)
    {
        result.x = r.x + r.width;
        result.width = r.x - (r.x + r.width);
    }
    if (r.y > r.y + r.height)
    {
        result.y = r.y + r.height;
        result.height = r.y - (r.y + r.height);
    }
    return result;
}

bool Rect::EqualsObject(System::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Rect>::Get())
        return false;
    const Rect& r = Managed::UnboxAs<Rect>(other);
    return FloatEqualsObject(x, r.x) && FloatEqualsObject(y, r.y) && FloatEqualsObject(width, r.width) &&
           FloatEqualsObject(height, r.height);
}

int32_t Rect::HashValue() const
{
    // The order is x, width, y, height, unlike the field order; reordering changes the hash
    // values.
    return FloatBits(x) ^ (FloatBits(width) << 2) ^ (FloatBits(y) >> 2) ^ (FloatBits(height) >> 1);
}

Managed::Ref<System::String> Rect::FormatComponents() const
{
    return FormatHelper::FormatBoxed("({0:F1}, {1:F1}, {2:F1}, {3:F1})",
                                     {Managed::Box(x), Managed::Box(y), Managed::Box(width), Managed::Box(height)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Rect, "VornaEngine", "Rect", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(width).Public();
    VORNA_FIELD(height).Public();
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
