/*
 * Lets scripts read and change a native canvas through free functions, one per script call. An
 * instance call turns its wrapper into a UI::Canvas through Self and then makes one native call,
 * so no state is kept here. Engine objects go back through UIBindings::WrapperOf, which turns a
 * null native pointer into a null wrapper. RegisterCanvasBindings ties the functions to their
 * script names.
 */
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/ScriptBindings/UIScriptBindings.h"

namespace CanvasBindings
{
UI::Canvas& Self(ScriptingObjectPtr self)
{
    // The result is dereferenced at once, so this lookup must not come back with null; the calls
    // below make no check of their own.
    return *GetNativeObjectOrThrow<UI::Canvas>(self);
}

int32_t get_renderMode(ScriptingObjectPtr self)
{
    return Self(self).GetRenderMode();
}

bool get_isRootCanvas(ScriptingObjectPtr self)
{
    // Root status is derived on each call from the missing parent canvas, not from a flag kept
    // here.
    return Self(self).GetParentCanvas() == nullptr;
}

ScriptingObjectPtr get_worldCamera(ScriptingObjectPtr self)
{
    // A null camera reaches the script as null and raises nothing.
    return UIBindings::WrapperOf(Self(self).GetCamera());
}

float get_scaleFactor(ScriptingObjectPtr self)
{
    return Self(self).GetScaleFactor();
}

void set_scaleFactor(ScriptingObjectPtr self, float value)
{
    Self(self).SetScaleFactor(value);
}

float get_referencePixelsPerUnit(ScriptingObjectPtr self)
{
    return Self(self).GetReferencePixelsPerUnit();
}

void set_referencePixelsPerUnit(ScriptingObjectPtr self, float value)
{
    Self(self).SetReferencePixelsPerUnit(value);
}

bool get_pixelPerfect(ScriptingObjectPtr self)
{
    return Self(self).GetPixelPerfect();
}

int32_t get_renderOrder(ScriptingObjectPtr self)
{
    return Self(self).GetRenderOrder();
}

bool get_overrideSorting(ScriptingObjectPtr self)
{
    return Self(self).GetOverrideSorting();
}

void set_overrideSorting(ScriptingObjectPtr self, bool value)
{
    Self(self).SetOverrideSorting(value);
}

int32_t get_sortingOrder(ScriptingObjectPtr self)
{
    return Self(self).GetSortingOrder();
}

// The order is stored in 16 bits: 40000 reads back as -25536.
void set_sortingOrder(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetSortingOrder(static_cast<int16_t>(value));
}

int32_t get_targetDisplay(ScriptingObjectPtr self)
{
    return Self(self).GetTargetDisplay();
}

int32_t get_sortingLayerID(ScriptingObjectPtr self)
{
    return Self(self).GetSortingLayerID();
}

void set_sortingLayerID(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetSortingLayerID(value);
}

ScriptingObjectPtr get_rootCanvas(ScriptingObjectPtr self)
{
    // GetRootCanvas returns a reference, so unlike the camera this has no null case.
    return UIBindings::WrapperOf(&Self(self).GetRootCanvas());
}

ScriptingObjectPtr GetDefaultCanvasMaterial()
{
    return UIBindings::WrapperOf(UI::Canvas::GetDefaultMaterial());
}

ScriptingObjectPtr GetETC1SupportedCanvasMaterial()
{
    return UIBindings::WrapperOf(UI::Canvas::GetETC1SupportedMaterial());
}
} // namespace CanvasBindings

void RegisterCanvasBindings()
{
// The function name is also the script key: get_renderMode registers as
// VornaEngine.Canvas::get_renderMode, so a rename here must be matched in the script class. The
// cast drops the signature, so the compiler cannot compare parameters with the script side.
#define CANVAS_BINDING(name) RegisterInternalCall("VornaEngine.Canvas::" #name, reinterpret_cast<const void*>(&CanvasBindings::name))
    CANVAS_BINDING(get_renderMode);
    CANVAS_BINDING(get_isRootCanvas);
    CANVAS_BINDING(get_worldCamera);
    CANVAS_BINDING(get_scaleFactor);
    CANVAS_BINDING(set_scaleFactor);
    CANVAS_BINDING(get_referencePixelsPerUnit);
    CANVAS_BINDING(set_referencePixelsPerUnit);
    CANVAS_BINDING(get_pixelPerfect);
    CANVAS_BINDING(get_renderOrder);
    CANVAS_BINDING(get_overrideSorting);
    CANVAS_BINDING(set_overrideSorting);
    CANVAS_BINDING(get_sortingOrder);
    CANVAS_BINDING(set_sortingOrder);
    CANVAS_BINDING(get_targetDisplay);
    CANVAS_BINDING(get_sortingLayerID);
    CANVAS_BINDING(set_sortingLayerID);
    CANVAS_BINDING(get_rootCanvas);
    CANVAS_BINDING(GetDefaultCanvasMaterial);
    CANVAS_BINDING(GetETC1SupportedCanvasMaterial);
#undef CANVAS_BINDING
}
