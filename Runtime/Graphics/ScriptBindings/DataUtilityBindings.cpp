/*
 * Gives scripts read access to a sprite's UV rectangles, padding and minimum size. Each call
 * resolves the managed sprite through Argument and writes its result to an out parameter;
 * RegisterDataUtilityBindings makes them callable by name.
 */
#include "Runtime/Graphics/ScriptBindings/SpriteScriptBindings.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace DataUtilityBindings
{
const Sprite& Argument(ScriptingObjectPtr sprite)
{
    // Throws when there is no native sprite, so the caller's out value is left unwritten.
    return *GetNativeObjectOrThrow<Sprite>(sprite);
}

void INTERNAL_CALL_GetInnerUV(ScriptingObjectPtr sprite, Vector4f* uv)
{
    *uv = Argument(sprite).GetInnerUV();
}

void INTERNAL_CALL_GetOuterUV(ScriptingObjectPtr sprite, Vector4f* uv)
{
    *uv = Argument(sprite).GetOuterUV();
}

void INTERNAL_CALL_GetPadding(ScriptingObjectPtr sprite, Vector4f* padding)
{
    *padding = Argument(sprite).GetPadding();
}

// The borders' sums: left + right, bottom + top.
void Internal_GetMinSize(ScriptingObjectPtr sprite, Vector2f* size)
{
    // Borders of 4, 3, 6 and 5 in x, y, z, w give a minimum size of 10 x 8.
    const Vector4f& border = Argument(sprite).m_Border;
    *size = Vector2f(border.x + border.z, border.y + border.w);
}
}

void RegisterDataUtilityBindings()
{
// The script-side name comes from the function's own name, so renaming a function changes the
// binding.
#define DATAUTILITY_BINDING(name) \
    RegisterInternalCall("VornaEngine.Sprites.DataUtility::" #name, reinterpret_cast<const void*>(&DataUtilityBindings::name))
    DATAUTILITY_BINDING(INTERNAL_CALL_GetInnerUV);
    DATAUTILITY_BINDING(INTERNAL_CALL_GetOuterUV);
    DATAUTILITY_BINDING(INTERNAL_CALL_GetPadding);
    DATAUTILITY_BINDING(Internal_GetMinSize);
#undef DATAUTILITY_BINDING
}
