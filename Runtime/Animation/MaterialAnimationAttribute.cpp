/*
 * Splits a material curve's attribute text from left to right into index, property name and
 * component. "[1]._MainTex.offset.y" gives index 1, property _MainTex, the scale-and-offset kind
 * and component 3. The property name is a view into the caller's text and is valid no longer than
 * that text.
 */
#include "Runtime/Animation/MaterialAnimationAttribute.h"

#include "Runtime/Math/AnimationBinding.h"

namespace MaterialAnimationAttributeDetail
{
// The decimal number after '[' up to ']' (or the first non-digit); false when negative or absent.
bool ParseMaterialIndex(core::string_view text, int32_t& index)
{
    size_t position = 1;
    if (position < text.size() && text[position] == '-')
        return false;
    int64_t value = 0;
    bool digits = false;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position)
    {
        value = value * 10 + (text[position] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the number
        // is: 2147483647 passes, 2147483648 is refused.
        if (value > INT32_MAX)
            return false;
        digits = true;
    }
    index = int32_t(value);
    return digits;
}

// The component of a vector or colour, or of a texture's scale/offset vector.
bool ParseMaterialComponent(core::string_view rest, char last, MaterialAnimationAttribute& out)
{
    out.kind = kBindMaterialVector;
    switch (rest[0])
    {
    case 'r':
        // Only as the last character: '_Color.rgb' and '_Color.red' name no component.
        if (rest.size() != 1)
            return false;
        out.component = 0;
        return true;
    case 'x': out.component = 0; return true;
    case 'g':
    case 'y': out.component = 1; return true;
    case 'b':
    case 'z': out.component = 2; return true;
    case 'a':
    case 'w': out.component = 3; return true;
    // Offset takes components 2 and 3 of the vector and scale 0 and 1. The last character of the
    // whole text picks x; anything else counts as y.
    case 'o':
        out.kind = kBindMaterialScaleAndOffset;
        out.component = last == 'x' ? 2 : 3;
        return true;
    case 's':
        out.kind = kBindMaterialScaleAndOffset;
        out.component = last == 'x' ? 0 : 1;
        return true;
    default: return false;
    }
}
} // namespace MaterialAnimationAttributeDetail

bool ParseMaterialAnimationAttribute(core::string_view text, MaterialAnimationAttribute& out)
{
    using namespace MaterialAnimationAttributeDetail;
    // Reset first, so no field of an earlier parse survives. After a false return some fields may
    // already be filled.
    out = MaterialAnimationAttribute();
    core::string_view rest = text;
    if (!text.empty() && text[0] == '[')
    {
        const size_t dot = text.find('.');
        if (dot == core::string_view::npos || !ParseMaterialIndex(text, out.materialIndex))
            return false;
        rest = text.substr(dot + 1);
    }
    const size_t dot = rest.find('.');
    // Without a dot after the index part, the whole rest is the name of a plain float property.
    if (dot == core::string_view::npos)
    {
        out.propertyName = rest;
        out.kind = kBindMaterialFloat;
        return !rest.empty();
    }
    out.propertyName = rest.substr(0, dot);
    const core::string_view component = rest.substr(dot + 1);
    if (out.propertyName.empty() || component.empty())
        return false;
    return ParseMaterialComponent(component, text.back(), out);
}
