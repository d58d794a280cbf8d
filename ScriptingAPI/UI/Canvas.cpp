/*
 * Passes canvas properties through to the engine by internal calls and keeps one piece of state of
 * its own, a static multicast delegate of will-render handlers. Two macros produce the simple
 * accessors; those that return objects are written out by hand. Handlers enter and leave the
 * delegate through Combine and Remove, and SendWillRenderCanvases invokes what is there. The
 * header's RaiseWillRenderCanvases and ForceRebuildAll go through that same send, so they reach
 * the same handlers.
 */
#include "ScriptingAPI/UI/Canvas.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace VornaEngine
{
// One delegate serves the whole class rather than each canvas, and the handlers take no
// parameters, so a handler learns that canvases are about to render but not which ones. Null
// stands for no handlers.
Managed::Ref<Canvas::WillRenderCanvasesHandler> Canvas::s_WillRenderCanvasesHandlers;

// Name must be a string literal, because the signature is joined from adjacent literals:
// "get_pixelPerfect" becomes "VornaEngine.Canvas::get_pixelPerfect()". Each expansion is a
// separate function and so owns a separate s_Call.
#define CANVAS_GETTER(Type, Member, Name)                                                        \
    Type Canvas::Member()                                                                        \
    {                                                                                            \
        static Managed::InternalCall<Type(Canvas*)> s_Call("VornaEngine.Canvas::" Name "()");   \
        return s_Call(this);                                                                     \
    }
// The managed parameter type is given apart from the C++ one, since the lookup string needs its
// managed name: float goes with "System.Single" and gives
// "VornaEngine.Canvas::set_scaleFactor(System.Single)". The compiler does not check that the two
// agree.
#define CANVAS_SETTER(Type, Member, Name, ManagedType)                                                     \
    void Canvas::Member(Type value)                                                                        \
    {                                                                                                      \
        static Managed::InternalCall<void(Canvas*, Type)> s_Call("VornaEngine.Canvas::" Name "(" ManagedType ")"); \
        s_Call(this, value);                                                                               \
    }

// A property with a getter line but no setter line, such as the render mode or the target display,
// is read-only through this class.
CANVAS_GETTER(int32_t, GetRenderMode, "get_renderMode")
CANVAS_GETTER(bool, GetIsRootCanvas, "get_isRootCanvas")
CANVAS_GETTER(float, GetScaleFactor, "get_scaleFactor")
CANVAS_SETTER(float, SetScaleFactor, "set_scaleFactor", "System.Single")
CANVAS_GETTER(float, GetReferencePixelsPerUnit, "get_referencePixelsPerUnit")
CANVAS_SETTER(float, SetReferencePixelsPerUnit, "set_referencePixelsPerUnit", "System.Single")
CANVAS_GETTER(bool, GetPixelPerfect, "get_pixelPerfect")
CANVAS_GETTER(int32_t, GetRenderOrder, "get_renderOrder")
CANVAS_GETTER(bool, GetOverrideSorting, "get_overrideSorting")
CANVAS_SETTER(bool, SetOverrideSorting, "set_overrideSorting", "System.Boolean")
CANVAS_GETTER(int32_t, GetSortingOrder, "get_sortingOrder")
CANVAS_SETTER(int32_t, SetSortingOrder, "set_sortingOrder", "System.Int32")
CANVAS_GETTER(int32_t, GetTargetDisplay, "get_targetDisplay")
CANVAS_GETTER(int32_t, GetSortingLayerID, "get_sortingLayerID")
CANVAS_SETTER(int32_t, SetSortingLayerID, "set_sortingLayerID", "System.Int32")
#undef CANVAS_GETTER
#undef CANVAS_SETTER

Managed::Ref<Camera> Canvas::GetWorldCamera()
{
    static Managed::InternalCall<Camera*(Canvas*)> s_Call("VornaEngine.Canvas::get_worldCamera()");
    return s_Call(this);
}

Managed::Ref<Canvas> Canvas::GetRootCanvas()
{
    static Managed::InternalCall<Canvas*(Canvas*)> s_Call("VornaEngine.Canvas::get_rootCanvas()");
    return s_Call(this);
}

Managed::Ref<Material> Canvas::GetDefaultCanvasMaterial()
{
    // This is a static managed method, so the call type has no Canvas* parameter and no instance
    // is passed.
    static Managed::InternalCall<Material*()> s_Call("VornaEngine.Canvas::GetDefaultCanvasMaterial()");
    return s_Call();
}

Managed::Ref<Material> Canvas::GetETC1SupportedCanvasMaterial()
{
    static Managed::InternalCall<Material*()> s_Call("VornaEngine.Canvas::GetETC1SupportedCanvasMaterial()");
    return s_Call();
}

void Canvas::AddWillRenderCanvases(WillRenderCanvasesHandler* handler)
{
    // Combine returns a delegate instead of changing the stored one, so the result has to be
    // assigned back. The cast comes before the assignment: when it throws for a foreign delegate
    // type, the stored handlers stay as they were.
    Managed::Ref<System::MulticastDelegate> combined = System::MulticastDelegate::Combine(s_WillRenderCanvasesHandlers.Get(), handler);
    s_WillRenderCanvasesHandlers = Managed::Cast<WillRenderCanvasesHandler>(combined.Get());
}

void Canvas::RemoveWillRenderCanvases(WillRenderCanvasesHandler* handler)
{
    // Remove takes out the last match only: with A, B, A stored, removing A leaves A, B. A handler
    // that was never added leaves the list as it is.
    Managed::Ref<System::MulticastDelegate> rest = System::MulticastDelegate::Remove(s_WillRenderCanvasesHandlers.Get(), handler);
    s_WillRenderCanvasesHandlers = Managed::Cast<WillRenderCanvasesHandler>(rest.Get());
}

void Canvas::SendWillRenderCanvases()
{
    // The local reference fixes the list for this round. A handler that adds or removes handlers
    // while running replaces the static field, but the delegate being invoked stays alive and
    // unchanged, so the change shows at the next send.
    const Managed::Ref<WillRenderCanvasesHandler> handlers = s_WillRenderCanvasesHandlers;
    if (handlers != nullptr)
        handlers->Invoke(nullptr);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Canvas::WillRenderCanvasesHandler, "VornaEngine", "WillRenderCanvasesHandler", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::Canvas);
    // Declares the shape that handlers must have, no parameters and no result, which is also what
    // the send relies on.
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Canvas, "VornaEngine", "Canvas", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.Static("willRenderCanvasesHandlers", &Self::s_WillRenderCanvasesHandlers);
    VORNA_NAMED_METHOD("get_renderMode", GetRenderMode);
    VORNA_NAMED_METHOD("get_isRootCanvas", GetIsRootCanvas);
    VORNA_NAMED_METHOD("get_worldCamera", GetWorldCamera);
    VORNA_NAMED_METHOD("get_scaleFactor", GetScaleFactor);
    VORNA_NAMED_METHOD("set_scaleFactor", SetScaleFactor);
    VORNA_NAMED_METHOD("get_referencePixelsPerUnit", GetReferencePixelsPerUnit);
    VORNA_NAMED_METHOD("set_referencePixelsPerUnit", SetReferencePixelsPerUnit);
    VORNA_NAMED_METHOD("get_pixelPerfect", GetPixelPerfect);
    VORNA_NAMED_METHOD("get_renderOrder", GetRenderOrder);
    VORNA_NAMED_METHOD("get_overrideSorting", GetOverrideSorting);
    VORNA_NAMED_METHOD("set_overrideSorting", SetOverrideSorting);
    VORNA_NAMED_METHOD("get_sortingOrder", GetSortingOrder);
    VORNA_NAMED_METHOD("set_sortingOrder", SetSortingOrder);
    VORNA_NAMED_METHOD("get_targetDisplay", GetTargetDisplay);
    VORNA_NAMED_METHOD("get_sortingLayerID", GetSortingLayerID);
    VORNA_NAMED_METHOD("set_sortingLayerID", SetSortingLayerID);
    VORNA_NAMED_METHOD("get_rootCanvas", GetRootCanvas);
    VORNA_METHOD(GetDefaultCanvasMaterial);
    VORNA_METHOD(GetETC1SupportedCanvasMaterial);
    // The add_ and remove_ prefixes follow the managed naming of event accessors, as get_ and set_
    // do for properties.
    VORNA_NAMED_METHOD("add_willRenderCanvases", AddWillRenderCanvases);
    VORNA_NAMED_METHOD("remove_willRenderCanvases", RemoveWillRenderCanvases);
    VORNA_METHOD(SendWillRenderCanvases);
    VORNA_METHOD(RaiseWillRenderCanvases);
    VORNA_METHOD(ForceRebuildAll);
VORNA_CLASS_END
