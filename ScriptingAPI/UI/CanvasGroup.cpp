/*
 * Reads a canvas group's alpha and switches, and writes its alpha, through engine internal calls,
 * then registers the class as sealed. Alpha is the only setting with a setter; the three switches
 * are read-only here. The header's FilterRaycastLocation answers from GetBlocksRaycasts, so it too
 * asks the engine each time.
 */
#include "ScriptingAPI/UI/CanvasGroup.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
// Name is joined into the signature as a literal, so "get_alpha" gives
// "VornaEngine.CanvasGroup::get_alpha()". The instance is passed as the first argument but does
// not appear between the parentheses.
#define CANVASGROUP_GETTER(Type, Member, Name)                                                          \
    Type CanvasGroup::Member()                                                                          \
    {                                                                                                   \
        static Managed::InternalCall<Type(CanvasGroup*)> s_Call("VornaEngine.CanvasGroup::" Name "()"); \
        return s_Call(this);                                                                            \
    }
CANVASGROUP_GETTER(float, GetAlpha, "get_alpha")
CANVASGROUP_GETTER(bool, GetInteractable, "get_interactable")
CANVASGROUP_GETTER(bool, GetBlocksRaycasts, "get_blocksRaycasts")
CANVASGROUP_GETTER(bool, GetIgnoreParentGroups, "get_ignoreParentGroups")
#undef CANVASGROUP_GETTER

void CanvasGroup::SetAlpha(float alpha)
{
    // The value goes to the engine as given; nothing is clamped on this side.
    static Managed::InternalCall<void(CanvasGroup*, float)> s_Call("VornaEngine.CanvasGroup::set_alpha(System.Single)");
    s_Call(this, alpha);
}
}

VORNA_CLASS_BEGIN(VornaEngine::CanvasGroup, "VornaEngine", "CanvasGroup", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_alpha", GetAlpha);
    VORNA_NAMED_METHOD("set_alpha", SetAlpha);
    VORNA_NAMED_METHOD("get_interactable", GetInteractable);
    VORNA_NAMED_METHOD("get_blocksRaycasts", GetBlocksRaycasts);
    VORNA_NAMED_METHOD("get_ignoreParentGroups", GetIgnoreParentGroups);
    VORNA_METHOD(FilterRaycastLocation);
VORNA_CLASS_END
