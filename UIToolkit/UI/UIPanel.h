// UIPanel: draws the widgets below it. Every live panel is listed in depth order; a panel keeps
// its widgets in draw order, clips them by its rectangle (with an offset for scrolling and a soft
// border) and by those of its clipping ancestors, follows its side anchors while it clips and
// keeps content inside its clip region. Panels are found, or a UI hierarchy made, for any
// transform.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIAnchoredRect.h"

class UIDrawCall;
class UIWidget;

namespace System
{
class String;
}

class UIPanel : public UIAnchoredRect
{
    VORNA_CLASS(UIPanel, UIAnchoredRect)
public:
    enum Clipping : int32_t
    {
        Off = 0,
        ByTexture = 1,
        CullOnly = 2,
        Soft = 3,
        ConstrainOnly = 4,
    };
    enum RenderQueueMode : int32_t
    {
        Auto = 0,
        StartFrom = 1,
        Fixed = 2,
    };
    // (panel) when its clip offset or region changed.
    class ClipMovedHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(ClipMovedHandler, System::MulticastDelegate)
    };
    class AfterGeometryHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(AfterGeometryHandler, System::MulticastDelegate)
    };

    using List = GrowList<Managed::Ref<UIPanel>>;
    using WidgetList = GrowList<Managed::Ref<UIWidget>>;
    using DrawCallList = GrowList<Managed::Ref<UIDrawCall>>;

    void Construct();

    bool GetAcceptsAnchors() override { return clipping != Off; }
    float GetAlpha() override { return alpha; }
    // Clamped to 0..1.
    void SetAlpha(float value) override;
    int32_t GetDepth() const { return depth; }
    void SetDepth(int32_t value);
    void SetSortingOrder(int32_t value) { sortingOrder = value; }
    void SetSortingLayerName(System::String* value);
    int32_t GetClipping() const { return clipping; }
    void SetClipping(int32_t value);
    int32_t GetClipLevels();
    bool GetHasClipping() const { return clipping == ByTexture || clipping == Soft; }
    bool GetHasCumulativeClipping() { return GetClipLevels() != 0; }
    VornaEngine::Vector2 GetClipOffset() const { return clipOffset; }
    // Changes of 0.001 or less are ignored.
    void SetClipOffset(const VornaEngine::Vector2& value);
    VornaEngine::Vector4 GetBaseClipRegion() const { return baseClipRegion; }
    void SetBaseClipRegion(const VornaEngine::Vector4& value);
    VornaEngine::Vector4 GetFinalClipRegion();
    VornaEngine::Vector2 GetSoftEdge() const { return softEdge; }
    void SetSoftEdge(const VornaEngine::Vector2& value);
    VornaEngine::Vector2 ViewExtent();
    float GetViewHeight() { return ViewExtent().y; }
    VornaEngine::Vector2 ScaledScreenSize();
    bool GetHasOrthographicCamera();
    VornaEngine::Vector3 GetPixelAlignOffset();

    static int32_t NextFreeDepth();
    static int32_t CompareByDepth(UIPanel* a, UIPanel* b);
    void ClipRegionChanged();
    void UpdateClipMatrix();
    // The world-to-panel matrix: the clip matrix taken this frame while the panel's transform has
    // not changed since, else taken afresh (the clip matrix is left as it is).
    VornaEngine::Matrix4x4 WorldToPanelMatrix();
    bool ShowsCorners(System::Array* worldCorners);
    bool ShowsPoint(const VornaEngine::Vector3& worldPoint);
    // Culled by the rectangles of every clipping panel up the chain.
    bool ShowsWidget(UIWidget* widget);
    bool Covers(UIWidget* widget);
    void MarkAllDirty();
    void RequestRebuild() { rebuildAll = true; }
    Managed::Ref<UIPanel> FindParentPanel();
    virtual VornaEngine::Vector3 InsideOffset(VornaEngine::Vector2 contentMin, VornaEngine::Vector2 contentMax);
    // Moves the target (at once, or by a spring of strength 13) so the bounds lie inside the clip
    // region; false when they already do.
    bool KeepInsideClipBounds(VornaEngine::Transform* target, VornaEngine::Bounds& bounds, bool immediate);
    bool KeepInsideClip(VornaEngine::Transform* target, bool immediate);
    static Managed::Ref<UIPanel> ForTransform(VornaEngine::Transform* transform);
    static Managed::Ref<UIPanel> ForTransformCreating(VornaEngine::Transform* transform, bool create);
    static Managed::Ref<UIPanel> ForTransformOnLayer(VornaEngine::Transform* transform, bool create, int32_t layer);

    // Widgets in CompareInPanel order; joining finds the widget a draw call, leaving marks its
    // draw call for a refill (or the panel for a rebuild at the edge of its depth range).
    void AdmitWidget(UIWidget* widget);
    void DismissWidget(UIWidget* widget);
    void SortWidgets();

    // --- The once-per-frame pass (the first panel's late update does it for all) ---
    void LateUpdate();
    static void UpdateAllPanels();
    void UpdatePanel();
    void SyncLayer();
    void UpdateWidgetGeometry();
    // Releases the panel's draw calls and batches its widgets into new ones in sort order.
    void BuildDrawCalls();
    // False when the draw call ends up empty.
    bool RefillDrawCall(UIDrawCall* drawCall);
    void ApplyDrawCallSettings();
    Managed::Ref<UIDrawCall> AttachToDrawCall(UIWidget* widget);
    // Rebuilds every panel's draw calls now.
    static void ForceRebuild();
    static int32_t GetLastUpdateFrame() { return s_LastUpdateFrame; }

    // Taken once a frame (every widget below asks): the check is inline, the product out of line.
    float ChainAlphaForFrame(int32_t frame) final { return alphaStamp == frame ? chainAlpha : RecomputeChainAlpha(frame); }
    System::Array* GetCornersLocal() override;
    System::Array* GetCornersWorld() override;
    void FlagChanged(bool includeChildren) override;
    System::Array* SidePoints(VornaEngine::Transform* relativeTo) override;
    void OnEnable() override;
    void OnRegister() override;
    void OnDisable() override;
    void Awake() override;
    void ApplyAnchors() override;
    void PlaceRect(float x, float y, float width, float height) override;
    void ParentChanged() override;
    void OnStarted() override;

    static List& GetAllPanels();

    Managed::Ref<AfterGeometryHandler> afterGeometry;
    bool showInTools = true;
    bool emitNormals = false;
    bool staticWidgets = false;
    bool cullDuringDrag = true;
    bool keepBounds = false;
    bool offsetByPosition = false;
    bool padBySoftness = true;
    int32_t renderQueueMode = Auto;
    int32_t firstRenderQueue = 3000;
    Managed::Ref<WidgetList> widgetList;
    VornaEngine::Matrix4x4 panelFromWorld{};
    VornaEngine::Vector4 shaderClipRect{0.0f, 0.0f, 1.0f, 1.0f};
    Managed::Ref<ClipMovedHandler> clipMoved;
    float alpha = 1.0f;
    int32_t clipping = Off;
    VornaEngine::Vector4 baseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    VornaEngine::Vector2 softEdge{4.0f, 4.0f};
    int32_t depth = 0;
    int32_t sortingOrder = 0;
    Managed::Ref<System::String> sortingLayerName;
    // The render callbacks of the widgets gathered into the draw call being filled.
    Managed::Ref<UIDrawCall::RenderHandler> pendingRenderHandler;
    bool rebuildAll = false;
    bool recheckVisibility = false;
    VornaEngine::Vector2 clipOffset{};
    int32_t matrixStamp = -1;
    int32_t alphaStamp = 0;
    int32_t lastLayer = -1;
    VornaEngine::Vector2 clipMin{};
    VornaEngine::Vector2 clipMax{};
    bool halfPixelShift = false;
    bool scrollViewPending = false;
    Managed::Ref<UIPanel> enclosingPanel;
    bool forcedVisible = false;
    Managed::Ref<DrawCallList> drawCallList;
    Managed::Ref<VornaEngine::Object> maskTexture;

private:
    float RecomputeChainAlpha(int32_t frame);
    void ClipEdges(float& x0, float& y0, float& x1, float& y1) const;
    float AnchoredPanelEdge(SideAnchor& side, VornaEngine::Transform* parent, bool vertical);
    void NotifyClipMoved();
    static System::Array& CornerBuffer();
    void CloseDrawCall(UIDrawCall* drawCall, int32_t widgets);
    void GatherRenderHandler(UIWidget* widget);
    // The gathered callbacks become the draw call's before-render callbacks.
    void HandOverRenderHandlers(UIDrawCall* drawCall);
    // takenBack: the pass builds the panel's draw calls anew next, taking them back from the
    // pool (see UIDrawCall::Release).
    void ReleaseDrawCalls(bool takenBack = false);
    static Managed::Ref<List> s_AllPanels;
    static int32_t s_LastUpdateFrame;
    static Managed::Ref<System::Array> s_CornerBuffer;
};
