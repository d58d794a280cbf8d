// VornaEngine.UI.GraphicElement: the base of every drawable element of the framework. It owns
// the element's colour, material choice and hit-test switch, tracks what must be rebuilt
// (layout, geometry, material) and queues itself with the rebuild registry; at the registry's
// render stage it builds its mesh through the shared vertex helper and its object's mesh
// modifiers, its material through the object's material adjusters, and hands both to the
// canvas renderer on its object. Enabled elements are listed per canvas for the graphic
// raycaster. Colour fades animate the renderer's colour, never the vertex colours.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Events/CallBase.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/ColorTween.h"
#include "ScriptingAPI/UI/Graphics/TweenCoroutineRunner.h"

namespace VornaEngine
{
class Camera;
class Canvas;
class CanvasRenderer;
class Material;
class Mesh;
class RectTransform;
class Texture;
class Texture2D;
struct UIVertex;
}

namespace VornaEngine::UI
{
class VertexHelper;

class GraphicElement : public UIComponentBase
{
    VORNA_CLASS(GraphicElement, UIComponentBase)
public:
    using FadeRunner = TweenCoroutineRunner<ColorTween>;

    void Construct();

    static Managed::Ref<Material> GetSharedDefaultMaterial();
    static Managed::Ref<Mesh> GetScratchMesh();
    static VertexHelper& GetSharedVertexHelper();
    static Color BlackWithAlpha(float alpha) { return Color{0.0f, 0.0f, 0.0f, alpha}; }

    virtual Color GetTintColor() { return m_TintColor; }
    virtual void SetTintColor(Color value);
    virtual bool GetHitTestable() { return m_HitTestable; }
    virtual void SetHitTestable(bool value) { m_HitTestable = value; }
    bool GetPopulateThroughMesh() const { return m_PopulateThroughMesh; }
    void SetPopulateThroughMesh(bool value) { m_PopulateThroughMesh = value; }

    virtual void MarkAllDirty();
    virtual void MarkLayoutDirty();
    virtual void MarkGeometryDirty();
    virtual void MarkMaterialDirty();

    // The renderer's draw depth in its canvas; -1 until the canvas has drawn it.
    int32_t GetDrawDepth();
    RectTransform* GetOwnRectTransform();
    Canvas* GetOwningCanvas();
    CanvasRenderer* GetOwnCanvasRenderer();
    virtual Managed::Ref<Material> GetFallbackMaterial() { return GetSharedDefaultMaterial(); }
    virtual Managed::Ref<Material> GetDrawMaterial();
    virtual void SetDrawMaterial(Material* value);
    // The draw material run through the object's IMaterialAdjuster components in order.
    virtual Managed::Ref<Material> GetRenderMaterial();
    virtual Managed::Ref<Texture> GetDisplayTexture();

    virtual void RunRebuildStage(RebuildStage stage);
    virtual void OnLayoutRebuildDone() {}
    virtual void OnGraphicRebuildDone() {}
    virtual void UpdateMaterial();
    virtual void UpdateGeometry();
    Managed::Ref<Transform> GetElementTransform() { return GetTransform(); }
    bool IsElementDestroyed() { return HasBeenDestroyed(); }

    // Obsolete as an error: does nothing.
    virtual void LegacyFillVertices(System::Collections::Generic::List<UIVertex>* vertices);
    // Obsolete: the vertex-helper form into the shared helper, then into the mesh.
    virtual void OnPopulateMesh(Mesh* mesh);
    // The default quad over the pixel-snapped rect in the tint colour.
    virtual void OnPopulateMesh(VertexHelper* vertices);
    virtual void FitToNativeSize() {}
    Rect GetPixelSnappedRect();
    Vector2 SnapPointToPixels(Vector2 point);
    // The filters on this object and its ancestors (up to a canvas that overrides sorting) all
    // accept the point; canvas groups by their rules.
    virtual bool HitTest(Vector2 screenPoint, Camera* eventCamera);
    virtual void FadeColorTo(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    virtual void FadeColorTo(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb);
    virtual void FadeAlphaTo(float alpha, float duration, bool ignoreTimeScale);

    // A callback of another delegate type raises InvalidCastException.
    void AddLayoutDirtiedListener(Events::EventCallback* callback) { Combine(m_LayoutDirtiedCallback, callback); }
    void RemoveLayoutDirtiedListener(Events::EventCallback* callback) { Uncombine(m_LayoutDirtiedCallback, callback); }
    void AddGeometryDirtiedListener(Events::EventCallback* callback) { Combine(m_GeometryDirtiedCallback, callback); }
    void RemoveGeometryDirtiedListener(Events::EventCallback* callback) { Uncombine(m_GeometryDirtiedCallback, callback); }
    void AddMaterialDirtiedListener(Events::EventCallback* callback) { Combine(m_MaterialDirtiedCallback, callback); }
    void RemoveMaterialDirtiedListener(Events::EventCallback* callback) { Uncombine(m_MaterialDirtiedCallback, callback); }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasHierarchyChanged() override;

    bool IsGeometryStale() const { return m_GeometryStale; }
    bool IsMaterialStale() const { return m_MaterialStale; }

    Managed::Ref<Material> m_AssignedMaterial;
    Color m_TintColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_HitTestable = true;
    Managed::Ref<RectTransform> m_RectTransformCache;
    Managed::Ref<CanvasRenderer> m_CanvasRendererCache;
    Managed::Ref<Canvas> m_CanvasCache;
    bool m_GeometryStale = false;
    bool m_MaterialStale = false;
    Managed::Ref<Events::EventCallback> m_LayoutDirtiedCallback;
    Managed::Ref<Events::EventCallback> m_GeometryDirtiedCallback;
    Managed::Ref<Events::EventCallback> m_MaterialDirtiedCallback;
    Managed::Ref<FadeRunner> m_FadeRunner;
    bool m_PopulateThroughMesh = true;

    static Managed::Ref<Material> s_SharedDefaultMaterial;
    static Managed::Ref<Texture2D> s_SharedWhiteTexture;
    static Managed::Ref<Mesh> s_ScratchMesh;

    // The nearest active and enabled canvas on the object or above it; with canvases there but
    // none enabled the cache keeps what it had, with none at all it becomes null.
    void FindOwningCanvas();

private:
    static void Combine(Managed::Ref<Events::EventCallback>& slot, Events::EventCallback* callback);
    static void Uncombine(Managed::Ref<Events::EventCallback>& slot, Events::EventCallback* callback);
    void UpdateGeometryThroughMesh();
    void UpdateGeometryThroughVertices();
    bool HasDrawableRect();
};
}
