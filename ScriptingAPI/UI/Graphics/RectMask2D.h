// VornaEngine.UI.RectMask2D: clips the maskable elements below it to a rectangle without the
// stencil buffer: its own rectangle intersected with those of the active clippers above it (up
// to a canvas that overrides sorting), in the outermost canvas's space. The clipper registry asks
// it once a frame to push the rectangle to its targets, which clip their geometry to it and cull
// themselves outside it. RectClipCorners turns a rect transform's rectangle into a canvas's space.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/Graphics/IndexedUniqueList.h"

namespace VornaEngine
{
class Camera;
class Canvas;
class RectTransform;
struct Vector2;
}

namespace VornaEngine::UI
{
class RectClipCorners : public System::Object
{
    VORNA_CLASS(RectClipCorners, System::Object)
public:
    void Construct();
    // The rectangle in the canvas's local space; (0, 0, 0, 0) without a canvas.
    Rect ComputeCanvasRect(RectTransform* rect, Canvas* canvas);

    Managed::Ref<System::Array> m_WorldPoints;
    Managed::Ref<System::Array> m_CanvasPoints;
};

class RectMask2D : public UIComponentBase
{
    VORNA_CLASS(RectMask2D, UIComponentBase)
public:
    using TargetSet = IndexedUniqueList<System::Object>;
    using ClipperList = System::Collections::Generic::List<Managed::Ref<RectMask2D>>;

    void Construct();
    RectTransform* GetOwnRectTransform();
    // Its rectangle in the space of the outermost canvas above it.
    Rect GetClipRectInCanvas();
    // A target is listed once; null does nothing.
    void AddClipTarget(System::Object* target);
    // Switches the target's clipping off; null does nothing.
    void RemoveClipTarget(System::Object* target);
    virtual void ApplyClipping();
    virtual bool AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera);
    TargetSet& ClipTargets() { return *m_ClipTargets; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

    Managed::Ref<RectClipCorners> m_CornerHelper;
    Managed::Ref<RectTransform> m_RectTransformCache;
    Managed::Ref<TargetSet> m_ClipTargets;
    bool m_ChainDirty = false;
    Managed::Ref<ClipperList> m_ClipChain;
    Rect m_LastClipRect{};
    bool m_LastClipValid = false;
    bool m_ForceReapply = false;
};
}
