/*
 * Shared checks for the GUI bindings: they turn a missing GUI state or a bad index into a managed
 * exception, so callers receive a valid reference.
 */
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindingSupport.h"

namespace imguibindings
{
void CheckGUIRunning()
{
    if (!GUIStatesExist())
        RaiseInvalidOperationException("The immediate-mode GUI is not running.");
}

GUIState& CurrentState()
{
    CheckGUIRunning();
    return GetGUIState();
}

GUIStyleState& CheckedState(GUIStyle& style, int32_t index)
{
    GUIStyleState* state = style.GetState(index);
    // GetState answers null for a bad index; 8, for example, raises here.
    if (state == nullptr)
        RaiseArgumentException("Style state index %d is outside 0-7.", index);
    return *state;
}

RectOffset& CheckedOffset(GUIStyle& style, int32_t index)
{
    RectOffset* offset = style.GetOffset(index);
    if (offset == nullptr)
        RaiseArgumentException("Rect offset index %d is outside 0-3.", index);
    return *offset;
}
}
