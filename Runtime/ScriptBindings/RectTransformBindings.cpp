// Engine side of VornaEngine.RectTransform's internal calls: the five stored vectors are read
// as stored (never recomputed), the rectangle after a pending re-layout, and each setter goes
// through the engine setter that ignores approximately equal values.
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/RectTransform.h"

namespace RectTransformBindings
{
// Every call below resolves its target here. The result is dereferenced with no null test, so the
// lookup has to leave by raising and never return null.
UI::RectTransform& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<UI::RectTransform>(self);
}

// Each getter writes its result through a pointer the caller owns, which must not be null. If Self
// raises, the assignment does not happen and the caller's record keeps its old contents.
void INTERNAL_get_rect(ScriptingObjectPtr self, Rectf* out) { *out = Self(self).GetRect(); }
void INTERNAL_get_anchorMin(ScriptingObjectPtr self, Vector2f* out) { *out = Self(self).GetAnchorMin(); }
void INTERNAL_get_anchorMax(ScriptingObjectPtr self, Vector2f* out) { *out = Self(self).GetAnchorMax(); }
void INTERNAL_get_anchoredPosition(ScriptingObjectPtr self, Vector2f* out) { *out = Self(self).GetAnchoredPosition(); }
void INTERNAL_get_sizeDelta(ScriptingObjectPtr self, Vector2f* out) { *out = Self(self).GetSizeDelta(); }
void INTERNAL_get_pivot(ScriptingObjectPtr self, Vector2f* out) { *out = Self(self).GetPivot(); }

// The incoming record is copied first: the setter may run managed code that moves it.
void INTERNAL_set_anchorMin(ScriptingObjectPtr self, const Vector2f* value)
{
    const Vector2f copy = *value;
    Self(self).SetAnchorMin(copy);
}
void INTERNAL_set_anchorMax(ScriptingObjectPtr self, const Vector2f* value)
{
    // As in INTERNAL_set_anchorMin, the copy also comes before Self, so nothing is read through
    // the pointer once a call has been made.
    const Vector2f copy = *value;
    Self(self).SetAnchorMax(copy);
}
void INTERNAL_set_anchoredPosition(ScriptingObjectPtr self, const Vector2f* value)
{
    const Vector2f copy = *value;
    Self(self).SetAnchoredPosition(copy);
}
void INTERNAL_set_sizeDelta(ScriptingObjectPtr self, const Vector2f* value)
{
    const Vector2f copy = *value;
    Self(self).SetSizeDelta(copy);
}
void INTERNAL_set_pivot(ScriptingObjectPtr self, const Vector2f* value)
{
    const Vector2f copy = *value;
    Self(self).SetPivot(copy);
}
}

void RegisterRectTransformBindings()
{
    using namespace RectTransformBindings;
// One token gives both the registered string and the function's address, so INTERNAL_get_rect is
// registered as "VornaEngine.RectTransform::INTERNAL_get_rect" and renaming a function changes the
// name managed code must use. The cast drops the signature: the compiler can't check the
// parameters against the managed declaration.
#define RECT_TRANSFORM_BINDING(Name) RegisterInternalCall("VornaEngine.RectTransform::" #Name, reinterpret_cast<const void*>(&Name))
    // The rectangle has a getter only; the five stored vectors below each register a getter and a
    // setter.
    RECT_TRANSFORM_BINDING(INTERNAL_get_rect);
    RECT_TRANSFORM_BINDING(INTERNAL_get_anchorMin);
    RECT_TRANSFORM_BINDING(INTERNAL_set_anchorMin);
    RECT_TRANSFORM_BINDING(INTERNAL_get_anchorMax);
    RECT_TRANSFORM_BINDING(INTERNAL_set_anchorMax);
    RECT_TRANSFORM_BINDING(INTERNAL_get_anchoredPosition);
    RECT_TRANSFORM_BINDING(INTERNAL_set_anchoredPosition);
    RECT_TRANSFORM_BINDING(INTERNAL_get_sizeDelta);
    RECT_TRANSFORM_BINDING(INTERNAL_set_sizeDelta);
    RECT_TRANSFORM_BINDING(INTERNAL_get_pivot);
    RECT_TRANSFORM_BINDING(INTERNAL_set_pivot);
#undef RECT_TRANSFORM_BINDING
}
