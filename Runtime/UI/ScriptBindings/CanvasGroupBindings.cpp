/*
 * Lets scripts read a native canvas group and change its alpha. Each call resolves the wrapper
 * through Self and forwards to one UI::CanvasGroup method, and RegisterCanvasGroupBindings
 * publishes the calls by name.
 */
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/ScriptBindings/UIScriptBindings.h"

namespace CanvasGroupBindings
{
UI::CanvasGroup& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<UI::CanvasGroup>(self);
}

float get_alpha(ScriptingObjectPtr self)
{
    return Self(self).GetAlpha();
}

void set_alpha(ScriptingObjectPtr self, float value)
{
    Self(self).SetAlpha(value);
}

bool get_interactable(ScriptingObjectPtr self)
{
    return Self(self).GetInteractable();
}

bool get_blocksRaycasts(ScriptingObjectPtr self)
{
    return Self(self).GetBlocksRaycasts();
}

bool get_ignoreParentGroups(ScriptingObjectPtr self)
{
    return Self(self).GetIgnoreParentGroups();
}
} // namespace CanvasGroupBindings

void RegisterCanvasGroupBindings()
{
// The stringised name forms the script key, as in VornaEngine.CanvasGroup::get_alpha, so function
// and script declaration must be renamed together.
#define CANVASGROUP_BINDING(name) \
    RegisterInternalCall("VornaEngine.CanvasGroup::" #name, reinterpret_cast<const void*>(&CanvasGroupBindings::name))
    CANVASGROUP_BINDING(get_alpha);
    CANVASGROUP_BINDING(set_alpha);
    CANVASGROUP_BINDING(get_interactable);
    CANVASGROUP_BINDING(get_blocksRaycasts);
    CANVASGROUP_BINDING(get_ignoreParentGroups);
#undef CANVASGROUP_BINDING
}
