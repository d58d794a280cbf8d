// UIWidget: the toolkit's base visual element, a rectangle of whole-pixel width and height
// around a pivot, with a colour, a depth that orders it inside its panel and the aspect modes
// that tie its sides. Side anchors place and size it through ApplyAnchors; the concrete
// widgets fill its geometry buffer. Centred pivots keep even sizes so the centre stays on a
// pixel. Corner and side queries return the widget's own four-entry array, overwritten by
// the next query.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIAnchoredRect.h"
#include "UIToolkit/UI/UIGeometryBuffer.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidgetPivot.h"

class UIDrawCall;

namespace VornaEngine
{
class Material;
class Texture;
}

class UIWidget : public UIAnchoredRect
{
    VORNA_CLASS(UIWidget, UIAnchoredRect)
public:
    using Pivot = UIWidgetPivot;
    enum AspectMode : int32_t
    {
        Free = 0,
        ByWidth = 1,
        ByHeight = 2,
    };

    // (world point) → whether it counts as a hit.
    class HitTestHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(HitTestHandler, System::MulticastDelegate)
    };
    // Called when the widget moved relative to its panel.
    class MovedHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(MovedHandler, System::MulticastDelegate)
    };
    // (widget, first vertex written, vertices, uvs, colours) after a concrete widget's fill.
    class FillHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(FillHandler, System::MulticastDelegate)
    };

    void Construct();

    VornaEngine::Color GetColor() const { return color; }
    // FlagChanged with true exactly when the alpha changed (a NaN alpha counts as changed).
    void SetColor(const VornaEngine::Color& value);
    float GetAlpha() override { return color.a; }
    void SetAlpha(float value) override;
    VornaEngine::Vector2 GetPivotOffset() const;
    Pivot GetPivot() const { return pivot; }
    // Keeps the bottom-left world corner where it is; the local position ends on whole units.
    void SetPivot(Pivot value);
    void SetPivotNoMove(Pivot value);
    int32_t GetWidth() const { return width; }
    void SetWidth(int32_t value);
    int32_t GetHeight() const { return height; }
    void SetHeight(int32_t value);
    int32_t GetDepth() const { return depth; }
    // Re-sorts the widget in its panel.
    void SetDepth(int32_t value);
    // depth + 1000 × the panel's depth (the panel found or made first); plain depth without one.
    int32_t GetHitDepth();
    VornaEngine::Vector4 GetFillRegion() const { return fillRegion; }
    void SetFillRegion(const VornaEngine::Vector4& value);
    // Inline: a panel asks every widget it batches; the flags are read before the engine calls,
    // which a batching pass takes once (GetActiveAndEnabledCalls).
    bool GetIsDrawn() { return GetIsShownByFlags() && GetActiveAndEnabled(); }
    bool GetIsDrawnWith(const ActiveAndEnabledCalls& calls) { return GetIsShownByFlags() && GetActiveAndEnabledWith(calls); }
    bool GetHasGeometry() const { return geometryBuffer && geometryBuffer->GetHasVertices(); }
    VornaEngine::Vector3 GetCenterLocal();
    VornaEngine::Vector3 GetCenterWorld();
    // Obsolete: always (1, 1).
    VornaEngine::Vector2 GetRelativeScale() const { return VornaEngine::Vector2{1.0f, 1.0f}; }
    // A box collider of exactly that type, or a 2D box collider, on the widget's object.
    bool GetHasCollider();
    // Fits the object's collider to the widget while the widget is active and enabled.
    void FitCollider();

    // Stores both; then the aspect mode derives the other side (Free: the aspect follows,
    // except when a side is 0; ByWidth with aspect 0 keeps the height).
    void SetDimensions(int32_t w, int32_t h);
    VornaEngine::Bounds ComputeBounds();
    VornaEngine::Bounds ComputeBoundsRelativeTo(VornaEngine::Transform* relativeTo);
    // Depth, then material identity (null sorts after a material).
    static int32_t CompareInPanel(UIWidget* a, UIWidget* b);
    // The panels' depth order, then CompareInPanel.
    static int32_t CompareAcrossPanels(UIWidget* a, UIWidget* b);

    // --- Panel membership and geometry ---
    // Once started, enabled and active: the nearest panel above (a UI hierarchy made when none).
    Managed::Ref<UIPanel> FindOrCreatePanel();
    void RemoveFromPanel();
    // The first panel on the widget's object or above it (XeloTools::FindComponentUpward), which
    // need not be the panel the widget draws in. Kept from an ask made while the widget was
    // active and enabled until the rects' hierarchy stamp moves or that panel is destroyed.
    UIPanel* UpwardPanel();
    // Moves the widget to its panel's layer with a warning.
    void MatchPanelLayer();
    void MarkDrawCallDirty();
    // True when either flag changed.
    bool SetVisibility(bool byAlpha, bool byPanel);
    // True when the widget moved in its panel or changed.
    bool TrackTransform(int32_t frame);
    // The same, with the play state its caller read once for a whole pass of widgets.
    bool TrackTransformInPass(int32_t frame, bool playing);
    // True when the panel must take new vertices from the widget.
    bool RefreshGeometry(int32_t frame);
    // The same with the chain alpha the caller already took for the frame.
    bool RefreshGeometryAtAlpha(int32_t frame, float chainAlphaNow);
    __attribute__((always_inline)) void AppendGeometry(GrowList<VornaEngine::Vector3>* v, GrowList<VornaEngine::Vector2>* u,
                                                       GrowList<VornaEngine::Color32>* c, GrowList<VornaEngine::Vector3>* n,
                                                       GrowList<VornaEngine::Vector4>* t)
    {
        geometryBuffer->AppendTo(v, u, c, n, t);
    }
    void OnDestroy() { RemoveFromPanel(); }
    // Marks the widget changed when the application resumes.
    void OnApplicationPause(bool paused);

    // --- New virtual operations ---
    virtual VornaEngine::Vector2 GetSizeLocal();
    // Left, bottom, right and top of the drawn part in own space.
    virtual VornaEngine::Vector4 GetFillBounds();
    // The base widget has none; the setters raise InvalidOperationException naming the type.
    virtual Managed::Ref<VornaEngine::Material> GetMaterial();
    virtual void SetMaterial(VornaEngine::Material* material);
    // The material's main texture, or none without material.
    virtual Managed::Ref<VornaEngine::Texture> GetMainTexture();
    virtual void SetMainTexture(VornaEngine::Texture* texture);
    // The material's shader; none without a material, so the base widget keeps no vertices.
    virtual Managed::Ref<VornaEngine::Object> GetShader();
    virtual void SetShader(VornaEngine::Object* shader);
    // While one is open, the base texture and shader reads answer from the last material read
    // instead of asking that material again (a panel building its draw calls runs no script, so a
    // material's texture and shader hold within the build). Opens nest; the last close forgets.
    class MaterialReadMemo
    {
    public:
        MaterialReadMemo();
        ~MaterialReadMemo();
        MaterialReadMemo(const MaterialReadMemo&) = delete;
        MaterialReadMemo& operator=(const MaterialReadMemo&) = delete;
    };
    // Drops what an open memo knows: called where a material's texture or shader may be written.
    static void ForgetMaterialReads();
    // The material, texture and shader a panel batches the widget by, each read once: the base
    // texture and shader reads take the material just read instead of asking for it again.
    struct DrawInputs
    {
        Managed::Ref<VornaEngine::Material> material;
        Managed::Ref<VornaEngine::Texture> texture;
        Managed::Ref<VornaEngine::Object> shader;
    };
    DrawInputs ReadDrawInputs();
    // The same, unheld: held by the widget's material source and the open memo until the memo
    // forgets or something the caller calls runs code.
    struct BorrowedDrawInputs
    {
        VornaEngine::Material* material = nullptr;
        VornaEngine::Texture* texture = nullptr;
        VornaEngine::Object* shader = nullptr;
    };
    // What ReadDrawInputs would give, without taking references or asking anything, for a widget
    // that knows its reads are plain; false (the base widget) when only ReadDrawInputs can tell.
    virtual bool BorrowDrawInputs(BorrowedDrawInputs&) { return false; }
    // All that BorrowDrawInputs answers from besides the memo: two widgets of one key borrow the
    // same inputs while the memo stays as it was. Null (the base widget) when there is no such key.
    virtual const void* DrawInputsKey() { return nullptr; }
    virtual void MarkChanged();
    virtual void ConvertScaleToSize();
    virtual void SnapToPixels();
    virtual int32_t GetSmallestWidth() { return 2; }
    virtual int32_t GetSmallestHeight() { return 2; }
    virtual VornaEngine::Vector4 GetBorderInsets() { return VornaEngine::Vector4{}; }
    virtual void SetBorderInsets(const VornaEngine::Vector4&) {}
    virtual void FillGeometry(GrowList<VornaEngine::Vector3>*, GrowList<VornaEngine::Vector2>*, GrowList<VornaEngine::Color32>*) {}

    // --- Overrides of the rect ---
    // Taken once a frame; inline, as the panels' pass asks it of every widget every frame.
    __attribute__((always_inline)) float ChainAlphaForFrame(int32_t frame) final
    {
        if (alphaStamp != frame)
        {
            alphaStamp = frame;
            RecomputeFinalAlpha(frame);
        }
        return chainAlpha;
    }
    System::Array* GetCornersLocal() override;
    System::Array* GetCornersWorld() override;
    // The midpoint of the first and third world corners as GetCornersWorld gives them (unlike the
    // world centre, which transforms the local centre), transforming only those two corners; the
    // corners array is left holding the local corners.
    VornaEngine::Vector3 GetWorldCornersMidpoint();
    void FlagChanged(bool includeChildren) override;
    System::Array* SidePoints(VornaEngine::Transform* relativeTo) override;
    void OnRegister() override;
    void Awake() override;
    void ApplyAnchors() override;
    void PlaceRect(float x, float y, float w, float h) override;
    void ParentChanged() override;
    void OnDisable() override;
    void OnStarted() override { FindOrCreatePanel(); }
    void OnFrame() override;

    Managed::Ref<UIDrawCall::RenderHandler> GetRenderHandler() const { return renderHandler; }
    // Moves the registration on the widget's draw call from the old handler to the new one.
    void SetRenderHandler(UIDrawCall::RenderHandler* value);

    // Shown by its panel and alpha flags, in front of its camera and of a chain alpha above 0.001.
    bool GetIsShownByFlags() const { return panelVisible && alphaVisible && inFrontOfCamera && chainAlpha > 0.001f; }
    // chainAlpha of the frame: 0 when hidden by alpha or behind the camera, else the inherited alpha.
    __attribute__((always_inline)) void RecomputeFinalAlpha(int32_t frame) { chainAlpha = alphaVisible && inFrontOfCamera ? InheritedAlpha(frame) : 0.0f; }
    __attribute__((always_inline)) float InheritedAlpha(int32_t frame)
    {
        UIAnchoredRect* up = ParentPointer();
        if (up == nullptr)
            return color.a;
        // Most widgets sit right under their panel, whose chain alpha is then asked without a virtual call.
        UIPanel* own = panel.Get();
        return color.a * (up == own ? own->ChainAlphaForFrame(frame) : up->ChainAlphaForFrame(frame));
    }

    VornaEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // With the colour, next to the rect's own fields the panels' pass reads (see there).
    Managed::Ref<UIPanel> panel;
    float appliedAlpha = 0.0f;
    int32_t alphaStamp = -1;
    bool gameRunning = true;
    bool alphaVisible = true;
    bool panelVisible = true;
    bool inFrontOfCamera = true;
    bool movedInPanel = false;
    // Next, what batching and refilling read of every widget they draw besides the flags above.
    Managed::Ref<UIDrawCall> ownDrawCall;
    Managed::Ref<UIGeometryBuffer> geometryBuffer;
    Managed::Ref<UIDrawCall::RenderHandler> renderHandler;
    int32_t depth = 0;
    Pivot pivot = Pivot::Center;
    int32_t width = 100;
    int32_t height = 100;
    Managed::Ref<MovedHandler> onMoved;
    Managed::Ref<FillHandler> afterFill;
    bool resizeColliderWithSize = false;
    bool cullWhenOffPanel = false;
    int32_t aspectMode = Free;
    float aspect = 1.0f;
    Managed::Ref<HitTestHandler> hitTest;
    bool regeneratesGeometry = true;
    VornaEngine::Vector4 fillRegion{0.0f, 0.0f, 1.0f, 1.0f};
    VornaEngine::Matrix4x4 toPanelMatrix{};
    Managed::Ref<System::Array> corners;
    int32_t matrixStamp = -1;
    VornaEngine::Vector3 lastCornerMin{};
    VornaEngine::Vector3 lastCornerMax{};
    Managed::Ref<UIPanel> upwardPanel;
    uint32_t upwardPanelStamp = 0;

protected:
    // For plain reads of inputs.material: the base texture and shader reads' answers when they
    // would take them from the open memo without asking (none for a material that is gone);
    // false when they would ask the material.
    static bool BorrowMemoReads(BorrowedDrawInputs& inputs);
    // Fits the box collider to the widget when resizeColliderWithSize is set.
    void ResizeColliderIfAsked();

private:
    // x0, y0, x1, y1 of the rectangle around the pivot.
    void LocalExtent(float& x0, float& y0, float& x1, float& y1) const;
    // The side of an anchored edge, from the anchor's side points or its projected target.
    float AnchoredEdge(SideAnchor& side, VornaEngine::Transform* parent, bool vertical);
    void RefreshPanelMatrix(int32_t frame);
    // The material ReadDrawInputs read for this widget while it reads the rest, else GetMaterial's
    // answer, held in held.
    VornaEngine::Material* MaterialForReads(Managed::Ref<VornaEngine::Material>& held);
};
