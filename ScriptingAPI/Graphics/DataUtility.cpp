/*
 * Answers sprite geometry queries by handing the sprite and a local result slot to the engine and
 * returning what was written there. Each public query pairs with a by-reference form holding the
 * internal call; the three Vector4 pairs come from one macro, the Vector2 pair is written out.
 */
#include "ScriptingAPI/Graphics/DataUtility.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace VornaEngine::Sprites
{
// Internal serves twice: as the member's name and, through #Internal, as text in the signature
// string, so GetPadding looks up "VornaEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding(...)".
// Renaming such a member therefore changes which engine routine is asked for.
#define DATAUTILITY_VECTOR4_QUERY(Member, Internal)                                                                        \
    Vector4 DataUtility::Member(Sprite* sprite)                                                                            \
    {                                                                                                                      \
        Vector4 value{};                                                                                                   \
        Internal(sprite, value);                                                                                           \
        return value;                                                                                                      \
    }                                                                                                                      \
    void DataUtility::Internal(Sprite* sprite, Vector4& value)                                                             \
    {                                                                                                                      \
        static Managed::InternalCall<void(Sprite*, Vector4*)> s_Call(                                                      \
            "VornaEngine.Sprites.DataUtility::" #Internal "(VornaEngine.Sprite,VornaEngine.Vector4&)");                   \
        s_Call(sprite, &value);                                                                                            \
    }
DATAUTILITY_VECTOR4_QUERY(GetInnerUV, INTERNAL_CALL_GetInnerUV)
DATAUTILITY_VECTOR4_QUERY(GetOuterUV, INTERNAL_CALL_GetOuterUV)
DATAUTILITY_VECTOR4_QUERY(GetPadding, INTERNAL_CALL_GetPadding)
#undef DATAUTILITY_VECTOR4_QUERY

Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    // Zeroed first, so the result is (0, 0) rather than indeterminate should the call leave it
    // unwritten.
    Vector2 size{};
    Internal_GetMinSize(sprite, size);
    return size;
}

void DataUtility::Internal_GetMinSize(Sprite* sprite, Vector2& size)
{
    // A function-local static: constructed on the first call and reused by later ones.
    static Managed::InternalCall<void(Sprite*, Vector2*)> s_Call(
        "VornaEngine.Sprites.DataUtility::Internal_GetMinSize(VornaEngine.Sprite,VornaEngine.Vector2&)");
    s_Call(sprite, &size);
}
}

// Both layers are registered: the value-returning queries and the by-reference forms they go
// through.
VORNA_CLASS_BEGIN(VornaEngine::Sprites::DataUtility, "VornaEngine.Sprites", "DataUtility", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(GetInnerUV);
    VORNA_METHOD(GetOuterUV);
    VORNA_METHOD(GetPadding);
    VORNA_METHOD(GetMinSize);
    VORNA_METHOD(INTERNAL_CALL_GetInnerUV);
    VORNA_METHOD(INTERNAL_CALL_GetOuterUV);
    VORNA_METHOD(INTERNAL_CALL_GetPadding);
    VORNA_METHOD(Internal_GetMinSize);
VORNA_CLASS_END
