/*
 * Turns changes to a UI graphic into new mesh and material data on its canvas renderer. The Mark
 * methods set stale flags and queue the element, and RunRebuildStage later redoes just the stale
 * parts. Geometry passes through a vertex helper and a scratch mesh shared by all graphics, so one
 * graphic's rebuild must finish before the next begins. The enable, disable and hierarchy
 * callbacks keep the cached canvas and GraphicCanvasRegistry in step, which needs the old canvas
 * to be unregistered before its cache is lost. HitTest walks up the transforms asking filters, and
 * the fades animate the renderer's colour.
 */
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/ComponentLists.h"
#include "ScriptingAPI/UI/Graphics/GraphicCanvasRegistry.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
namespace
{
// Whether a component's class is a canvas or a canvas group, for the hit test's filter walk. The
// walk asks the same few classes for every graphic, so the answers for the last ones are kept
// (class records and their parents stay as they are for the whole run; main thread only).
struct FilterWalkClass
{
    // Null in an unused slot, which matches no real class, so the first lookup there fills it.
    const Managed::Class* klass;
    bool canvas;
    bool group;
};

// A small direct-mapped cache: the class's address picks one of eight slots, and a different class
// found there is overwritten. Addresses 0x1230 and 0x12B0 give 291 and 299 after the shift, both
// slot 3, so they displace each other; that costs another parent check but never gives a wrong
// answer. The result refers into the cache, so use it before asking about another class.
const FilterWalkClass& FilterWalkClassOf(const Managed::Class& klass)
{
    constexpr size_t kKept = 8;
    static FilterWalkClass s_Kept[kKept] = {};
    FilterWalkClass& entry = s_Kept[(reinterpret_cast<uintptr_t>(&klass) >> 4) % kKept];
    if (entry.klass != &klass)
        entry = FilterWalkClass{&klass, klass.HasParent(Canvas::StaticClass()), klass.HasParent(CanvasGroup::StaticClass())};
    return entry;
}
}

// Shared by all graphics. The material and the mesh are made when first asked for, the white
// texture when a graphic is enabled.
Managed::Ref<Material> GraphicElement::s_SharedDefaultMaterial;
Managed::Ref<Texture2D> GraphicElement::s_SharedWhiteTexture;
Managed::Ref<Mesh> GraphicElement::s_ScratchMesh;

void GraphicElement::Construct()
{
    m_AssignedMaterial = nullptr;
    m_TintColor = Color::GetWhite();
    m_HitTestable = true;
    // A fade runner that is already there is kept and merely bound to this element again.
    if (!m_FadeRunner)
        m_FadeRunner = Managed::New<FadeRunner>();
    m_FadeRunner->BindHost(this);
    m_PopulateThroughMesh = true;
}

Managed::Ref<Material> GraphicElement::GetSharedDefaultMaterial()
{
    // The test treats a destroyed material like a missing one, so the default is fetched again
    // instead of handing out a dead object.
    if (!VornaEngine::Object::OperatorBool(s_SharedDefaultMaterial.Get()))
        s_SharedDefaultMaterial = Canvas::GetDefaultCanvasMaterial();
    return s_SharedDefaultMaterial;
}

// The mesh holds one graphic's geometry at a time. Whatever is in it lasts until the next graphic
// rebuilds, so nothing should rely on its contents beyond the SetMesh call in UpdateGeometry.
Managed::Ref<Mesh> GraphicElement::GetScratchMesh()
{
    if (!VornaEngine::Object::OperatorBool(s_ScratchMesh.Get()))
    {
        s_ScratchMesh = Mesh::Create();
        s_ScratchMesh->SetName(System::String::New(Texts::kScratchMeshName).Get());
        s_ScratchMesh->SetHideFlags(61);
    }
    return s_ScratchMesh;
}

// Still holds the previous graphic's vertices when handed out, so whoever fills it must reset the
// streams first, as OnPopulateMesh does.
VertexHelper& GraphicElement::GetSharedVertexHelper()
{
    static VertexHelper& s_SharedVertexHelper = KeptForTheRun(VertexHelper::Make());
    return s_SharedVertexHelper;
}

void GraphicElement::SetTintColor(Color value)
{
    // The tint is written into the vertices by OnPopulateMesh, so a new colour needs new geometry
    // but no material update. An equal colour queues nothing.
    if (PropertyChangeGuard::SetColorIfChanged(m_TintColor, value))
        MarkGeometryDirty();
}

void GraphicElement::MarkAllDirty()
{
    MarkLayoutDirty();
    MarkGeometryDirty();
    MarkMaterialDirty();
}

// Layout has no stale flag here; the request goes straight to the layout task. While the element
// is not operating, the request and the listener call are both dropped, and OnEnable makes up for
// it by marking everything dirty.
void GraphicElement::MarkLayoutDirty()
{
    if (!IsOperating())
        return;
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
    if (m_LayoutDirtiedCallback)
        m_LayoutDirtiedCallback->Invoke(nullptr);
}

void GraphicElement::MarkGeometryDirty()
{
    if (!IsOperating())
        return;
    // The flag tells RunRebuildStage which part to redo, since geometry and material changes queue
    // the element in the same way.
    m_GeometryStale = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
    if (m_GeometryDirtiedCallback)
        m_GeometryDirtiedCallback->Invoke(nullptr);
}

void GraphicElement::MarkMaterialDirty()
{
    if (!IsOperating())
        return;
    m_MaterialStale = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
    if (m_MaterialDirtiedCallback)
        m_MaterialDirtiedCallback->Invoke(nullptr);
}

int32_t GraphicElement::GetDrawDepth()
{
    return GetOwnCanvasRenderer()->GetAbsoluteDepth();
}

RectTransform* GraphicElement::GetOwnRectTransform()
{
    if (m_RectTransformCache == nullptr)
        m_RectTransformCache = GetComponent<RectTransform>();
    return m_RectTransformCache.Get();
}

// Searches again when the cached canvas is missing or destroyed. The result can still be null, for
// a graphic under no canvas, so callers test it before use.
Canvas* GraphicElement::GetOwningCanvas()
{
    if (!VornaEngine::Object::OperatorBool(m_CanvasCache.Get()))
        FindOwningCanvas();
    return m_CanvasCache.Get();
}

CanvasRenderer* GraphicElement::GetOwnCanvasRenderer()
{
    if (!VornaEngine::Object::OperatorBool(m_CanvasRendererCache.Get()))
        m_CanvasRendererCache = GetComponent<CanvasRenderer>();
    return m_CanvasRendererCache.Get();
}

// An unassigned or destroyed material falls back to the class's own default, so setting null is
// the way to return to that default.
Managed::Ref<Material> GraphicElement::GetDrawMaterial()
{
    if (VornaEngine::Object::OperatorBool(m_AssignedMaterial.Get()))
        return m_AssignedMaterial;
    return GetFallbackMaterial();
}

void GraphicElement::SetDrawMaterial(Material* value)
{
    if (VornaEngine::Object::OperatorEquals(m_AssignedMaterial.Get(), value))
        return;
    m_AssignedMaterial = value;
    MarkMaterialDirty();
}

Managed::Ref<Material> GraphicElement::GetRenderMaterial()
{
    ScopedComponents adjusters;
    CollectImplementers<IMaterialAdjuster>(this, adjusters.Get());
    Managed::Ref<Material> material = GetDrawMaterial();
    // The adjusters form a chain, each receiving the material the one before returned: with
    // adjusters A and B the result is B(A(base)). Their order in the collected list therefore
    // matters. With no adjusters the draw material is returned unchanged.
    for (int32_t i = 0; i < adjusters->GetCount(); ++i)
    {
        Component* adjuster = (*adjusters)[i].Get();
        material = InterfaceBinding<IMaterialAdjuster>::Of(adjuster).adjustMaterial(adjuster, material.Get());
    }
    return material;
}

// Plain white leaves the vertex colour as it is when multiplied with it. The texture is set in
// OnEnable, so this is null until some graphic has been enabled.
Managed::Ref<Texture> GraphicElement::GetDisplayTexture()
{
    return Managed::Ref<Texture>(s_SharedWhiteTexture.Get());
}

void GraphicElement::RunRebuildStage(RebuildStage stage)
{
    // A culled element returns with its stale flags still set, so the pending work is not lost and
    // is done by a later rebuild that finds it visible.
    if (GetOwnCanvasRenderer()->GetCull())
        return;
    if (stage != RebuildStage::BeforeRender)
        return;
    // The flag is cleared after the update, so an exception thrown while building leaves the
    // geometry marked stale.
    if (m_GeometryStale)
    {
        UpdateGeometry();
        m_GeometryStale = false;
    }
    if (m_MaterialStale)
    {
        UpdateMaterial();
        m_MaterialStale = false;
    }
}

void GraphicElement::UpdateMaterial()
{
    if (!IsOperating())
        return;
    // One material in slot 0, already passed through the adjusters, plus the texture. This
    // replaces what the renderer held from an earlier update.
    CanvasRenderer* renderer = GetOwnCanvasRenderer();
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(GetRenderMaterial().Get(), 0);
    renderer->SetTexture(GetDisplayTexture().Get());
}

// Zero counts as drawable and only a negative size does not: 0 by 10 still reaches OnPopulateMesh,
// while -5 by 10 gives an empty mesh. A negative size can arise when the anchors' span is smaller
// than the margins taken from it.
bool GraphicElement::HasDrawableRect()
{
    RectTransform* rect = GetOwnRectTransform();
    if (!VornaEngine::Object::OperatorBool(rect))
        return false;
    const Rect r = rect->GetRect();
    return r.width >= 0.0f && r.height >= 0.0f;
}

// Both routes leave their result in the scratch mesh, which is then handed to the renderer. They
// differ in what the mesh modifiers get to work on: the finished mesh or the vertices before it.
void GraphicElement::UpdateGeometry()
{
    if (m_PopulateThroughMesh)
        UpdateGeometryThroughMesh();
    else
        UpdateGeometryThroughVertices();
    GetOwnCanvasRenderer()->SetMesh(GetScratchMesh().Get());
}

void GraphicElement::UpdateGeometryThroughMesh()
{
    Managed::Ref<Mesh> mesh = GetScratchMesh();
    if (HasDrawableRect())
        OnPopulateMesh(mesh.Get());
    else
        mesh->Clear(true);
    // Modifiers run even when the rect was not drawable, so they must cope with an empty mesh.
    // Each sees the changes made by those before it.
    ScopedComponents modifiers;
    CollectImplementers<IMeshModifier>(this, modifiers.Get());
    for (int32_t i = 0; i < modifiers->GetCount(); ++i)
    {
        Component* modifier = (*modifiers)[i].Get();
        InterfaceBinding<IMeshModifier>::Of(modifier).modifyMesh(modifier, mesh.Get());
    }
}

// Here the modifiers edit the vertex helper, and the mesh is written once, after the last of them.
// Filling it any earlier would lose their changes.
void GraphicElement::UpdateGeometryThroughVertices()
{
    VertexHelper& vertices = GetSharedVertexHelper();
    if (HasDrawableRect())
        OnPopulateMesh(&vertices);
    else
        vertices.ResetStreams();
    ScopedComponents modifiers;
    CollectImplementers<IMeshModifier>(this, modifiers.Get());
    for (int32_t i = 0; i < modifiers->GetCount(); ++i)
    {
        Component* modifier = (*modifiers)[i].Get();
        InterfaceBinding<IMeshModifier>::Of(modifier).modifyVertices(modifier, &vertices);
    }
    vertices.FillMesh(GetScratchMesh().Get());
}

// Does nothing; the rebuild gets its vertices from OnPopulateMesh.
void GraphicElement::LegacyFillVertices(System::Collections::Generic::List<UIVertex>*)
{
}

// Goes through the vertex overload and copies the result into the mesh, so the mesh route and the
// vertex route start from the same shape.
void GraphicElement::OnPopulateMesh(Mesh* mesh)
{
    VertexHelper& vertices = GetSharedVertexHelper();
    OnPopulateMesh(&vertices);
    vertices.FillMesh(mesh);
}

// Draws the rect as one tinted quad. A rect at (-50, -20) sized 100 by 40 gives corners (-50,
// -20), (-50, 20), (50, 20) and (50, -20), with texture coordinates running from 0 to 1 along each
// axis. The two triangles share the diagonal from corner 0 to corner 2 and wind the same way, so
// both face the same side.
void GraphicElement::OnPopulateMesh(VertexHelper* vertices)
{
    const Rect r = GetPixelSnappedRect();
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Color32 color = Color32::FromColor(GetTintColor());
    vertices->ResetStreams();
    vertices->PushVertexSimple(Vector3{x0, y0, 0.0f}, color, Vector2{0.0f, 0.0f});
    vertices->PushVertexSimple(Vector3{x0, y1, 0.0f}, color, Vector2{0.0f, 1.0f});
    vertices->PushVertexSimple(Vector3{x1, y1, 0.0f}, color, Vector2{1.0f, 1.0f});
    vertices->PushVertexSimple(Vector3{x1, y0, 0.0f}, color, Vector2{1.0f, 0.0f});
    vertices->PushTriangle(0, 1, 2);
    vertices->PushTriangle(2, 3, 0);
}

// Snapping needs a canvas that asks for pixel-perfect drawing; otherwise, or with no canvas, the
// rect is returned as laid out.
Rect GraphicElement::GetPixelSnappedRect()
{
    Canvas* canvas = GetOwningCanvas();
    if (VornaEngine::Object::OperatorBool(canvas) && canvas->GetPixelPerfect())
        return RectTransformUtility::PixelAdjustRect(GetOwnRectTransform(), canvas);
    return GetOwnRectTransform()->GetRect();
}

Vector2 GraphicElement::SnapPointToPixels(Vector2 point)
{
    Canvas* canvas = GetOwningCanvas();
    if (VornaEngine::Object::OperatorBool(canvas) && canvas->GetPixelPerfect())
        return RectTransformUtility::PixelAdjustPoint(point, GetTransform().Get(), canvas);
    return point;
}

// Starts at the graphic's own object and climbs through its ancestors, asking each canvas group
// and hit filter on the way. The first refusal ends the test with a miss; a hit means nobody
// refused. An inactive or disabled graphic is missed without asking.
bool GraphicElement::HitTest(Vector2 screenPoint, Camera* eventCamera)
{
    if (!GetIsActiveAndEnabled())
        return false;
    ScopedComponents components;
    bool ignoreParentGroups = false;
    bool continueWalk = true;
    for (Managed::Ref<Transform> t = GetTransform(); continueWalk && VornaEngine::Object::OperatorBool(t.Get()); t = t->GetParent())
    {
        t->GetComponentsIntoList<Component>(components.Get());
        for (int32_t i = 0; i < components->GetCount(); ++i)
        {
            Component* component = (*components)[i].Get();
            const FilterWalkClass& klass = FilterWalkClassOf(component->GetClass());
            // A canvas with its own sorting is the last object visited. The flag is checked by the
            // outer loop, so the remaining components on this same object are still asked.
            if (klass.canvas && static_cast<Canvas*>(component)->GetOverrideSorting())
                continueWalk = false;
            bool accepts = true;
            // The canvas group, below this assembly, answers the filter without listing it.
            if (klass.group)
            {
                auto* group = static_cast<CanvasGroup*>(component);
                // Once a group has accepted and asked to ignore its parents, the groups met after
                // it are skipped. If group A does so beneath group B, B cannot refuse the point.
                // Hit filters that are not groups are still asked.
                if (ignoreParentGroups)
                    continue;
                accepts = group->FilterRaycastLocation(screenPoint, eventCamera);
                if (accepts && group->GetIgnoreParentGroups())
                    ignoreParentGroups = true;
            }
            else if (const IRaycastHitFilter::Calls* filter = InterfaceBinding<IRaycastHitFilter>::Find(component))
                accepts = filter->acceptsRaycastAt(component, screenPoint, eventCamera);
            if (!accepts)
                return false;
        }
    }
    return true;
}

void GraphicElement::FadeColorTo(Color target, float duration, bool ignoreTimeScale, bool useAlpha)
{
    FadeColorTo(target, duration, ignoreTimeScale, useAlpha, true);
}

// Animates the renderer's colour, not the tint, so a running fade causes no geometry rebuild.
// Without a renderer, or with both channel choices off, it returns and leaves a running fade
// alone.
void GraphicElement::FadeColorTo(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb)
{
    CanvasRenderer* renderer = GetOwnCanvasRenderer();
    if (!VornaEngine::Object::OperatorBool(renderer) || (!useRgb && !useAlpha))
        return;
    const Color current = renderer->GetColor();
    // Already at the target: a fade still in progress is stopped, since it would otherwise carry
    // the colour away again.
    if (current.r == target.r && current.g == target.g && current.b == target.b && current.a == target.a)
    {
        m_FadeRunner->CancelTween();
        return;
    }
    ColorTween tween;
    // At least one choice is true here, as both being false has already returned, so the last
    // branch means alpha alone.
    tween.m_Channels = useRgb && useAlpha ? ColorTweenChannels::AllChannels : (useRgb ? ColorTweenChannels::RgbOnly : ColorTweenChannels::AlphaOnly);
    tween.m_Length = duration;
    // Starting from the colour shown now lets a fade that replaces another continue without a
    // jump.
    tween.m_FromColor = renderer->GetColor();
    tween.m_ToColor = target;
    tween.m_UnscaledTime = ignoreTimeScale;
    // Looked up once and kept for later fades. The name and the count of one parameter must match
    // the renderer's registered method, because the result is dereferenced without a test.
    static const Managed::Method& s_SetColor = *CanvasRenderer::StaticClass().FindMethod("SetColor", 1, Managed::kSearchInstanceOnly);
    Managed::Ref<System::MulticastDelegate> setter =
        System::MulticastDelegate::Create(Events::EventCallbackOf<Color>::StaticClass(), renderer, s_SetColor);
    tween.AddValueListener(static_cast<Events::EventCallbackOf<Color>*>(setter.Get()));
    m_FadeRunner->BeginTween(std::move(tween));
}

// The black red, green and blue values have no effect on the result, since the fade is limited to
// the alpha channel.
void GraphicElement::FadeAlphaTo(float alpha, float duration, bool ignoreTimeScale)
{
    FadeColorTo(BlackWithAlpha(alpha), duration, ignoreTimeScale, true, false);
}

// Combining yields a new delegate instead of changing the old one, so the slot has to be assigned
// again.
void GraphicElement::Combine(Managed::Ref<Events::EventCallback>& slot, Events::EventCallback* callback)
{
    Managed::Ref<System::MulticastDelegate> combined = System::MulticastDelegate::Combine(slot.Get(), callback);
    slot = Managed::Cast<Events::EventCallback>(combined.Get());
}

// Removing the last callback leaves the slot null, which the Mark methods test before they invoke
// it.
void GraphicElement::Uncombine(Managed::Ref<Events::EventCallback>& slot, Events::EventCallback* callback)
{
    Managed::Ref<System::MulticastDelegate> rest = System::MulticastDelegate::Remove(slot.Get(), callback);
    slot = Managed::Cast<Events::EventCallback>(rest.Get());
}

// Takes the first canvas in the list that is active and enabled. With no canvas at all the cache
// becomes null, but when canvases are found and none is enabled it keeps its earlier value; the
// callbacks for a changed parent or canvas hierarchy therefore clear it before calling.
void GraphicElement::FindOwningCanvas()
{
    ScopedList<Managed::Ref<Canvas>> canvases;
    GetGameObject()->GetComponentsIntoListSearch<Canvas>(false, canvases.Get());
    if (canvases->GetCount() == 0)
    {
        m_CanvasCache = nullptr;
        return;
    }
    for (int32_t i = 0; i < canvases->GetCount(); ++i)
        if (Canvas* canvas = (*canvases)[i].Get(); canvas->GetIsActiveAndEnabled())
        {
            m_CanvasCache = canvas;
            return;
        }
}

// The canvas is found first so that the graphic is registered under it, and the white texture is
// in place before the rebuild that will read it is queued.
void GraphicElement::OnEnable()
{
    UIComponentBase::OnEnable();
    FindOwningCanvas();
    GraphicCanvasRegistry::AddGraphic(GetOwningCanvas(), this);
    if (!VornaEngine::Object::OperatorBool(s_SharedWhiteTexture.Get()))
        s_SharedWhiteTexture = Texture2D::GetWhiteTexture();
    MarkAllDirty();
}

// Unregisters under the cached canvas, then leaves the rebuild queue so that no pending rebuild
// refills the renderer cleared next. The renderer is tested because it may already be destroyed.
void GraphicElement::OnDisable()
{
    GraphicCanvasRegistry::RemoveGraphic(GetOwningCanvas(), this);
    CanvasRebuildRegistry::DequeueTarget(this);
    if (CanvasRenderer* renderer = GetOwnCanvasRenderer(); VornaEngine::Object::OperatorBool(renderer))
        renderer->Clear();
    // Requested directly, since MarkLayoutDirty ignores an element that is not operating. The
    // surrounding layout can then close the gap this one leaves.
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
    UIComponentBase::OnDisable();
}

void GraphicElement::OnRectTransformDimensionsChange()
{
    if (!GetGameObject()->GetActiveInHierarchy())
        return;
    MarkGeometryDirty();
    // During a layout pass the new size comes from the layout itself, and marking it dirty again
    // would ask for another layout in response to its own result. The geometry is marked either
    // way.
    if (!CanvasRebuildRegistry::IsLayoutPassRunning())
        MarkLayoutDirty();
}

// Runs while the cache still points to the old canvas, which is the one the graphic must be taken
// off. The layout request likewise goes out while the old parent is still in place.
void GraphicElement::OnBeforeTransformParentChanged()
{
    GraphicCanvasRegistry::RemoveGraphic(GetOwningCanvas(), this);
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRectTransform());
}

void GraphicElement::OnTransformParentChanged()
{
    // Cleared even when the element is not operating, so a later GetOwningCanvas searches from the
    // new parent instead of returning the old canvas.
    m_CanvasCache = nullptr;
    if (!IsOperating())
        return;
    FindOwningCanvas();
    GraphicCanvasRegistry::AddGraphic(GetOwningCanvas(), this);
    MarkAllDirty();
}

// An animation writes the fields without going through the setters, so nothing has been marked yet
// and it is not known which part changed.
void GraphicElement::OnDidApplyAnimationProperties()
{
    MarkAllDirty();
}

void GraphicElement::OnCanvasHierarchyChanged()
{
    // Kept before the cache is cleared, because the registry can remove the graphic only when
    // given the canvas it was listed under. If the search finds the same canvas again, the
    // registration stays untouched. A null on either side is ignored by the registry.
    Managed::Ref<Canvas> previous = m_CanvasCache;
    m_CanvasCache = nullptr;
    if (!IsOperating())
        return;
    FindOwningCanvas();
    if (VornaEngine::Object::OperatorNotEquals(previous.Get(), m_CanvasCache.Get()))
    {
        GraphicCanvasRegistry::RemoveGraphic(previous.Get(), this);
        GraphicCanvasRegistry::AddGraphic(GetOwningCanvas(), this);
    }
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(GraphicElement, "VornaEngine.UI", "GraphicElement", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    // Methods such as GetDrawDepth and UpdateMaterial use the canvas renderer without a null test
    // and rely on this requirement.
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.CanvasRenderer", "VornaEngine.RectTransform");
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_FIELD(m_AssignedMaterial).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_Mat");
    VORNA_FIELD(m_TintColor).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_HitTestable).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_RectTransformCache);
    VORNA_FIELD(m_CanvasRendererCache);
    VORNA_FIELD(m_CanvasCache);
    VORNA_FIELD(m_GeometryStale);
    VORNA_FIELD(m_MaterialStale);
    VORNA_FIELD(m_LayoutDirtiedCallback);
    VORNA_FIELD(m_GeometryDirtiedCallback);
    VORNA_FIELD(m_MaterialDirtiedCallback);
    VORNA_FIELD(m_FadeRunner);
    // This is the name the C# compiler gives an automatic property's hidden field, so lookups by
    // that name find it.
    VORNA_NAMED_FIELD("<populateThroughMesh>k__BackingField", m_PopulateThroughMesh);
    VORNA_STATIC_FIELD(s_SharedDefaultMaterial);
    VORNA_STATIC_FIELD(s_SharedWhiteTexture);
    VORNA_STATIC_FIELD(s_ScratchMesh);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_tintColor", GetTintColor).Virtual();
    VORNA_NAMED_METHOD("set_tintColor", SetTintColor).Virtual();
    VORNA_NAMED_METHOD("get_hitTestable", GetHitTestable).Virtual();
    VORNA_NAMED_METHOD("set_hitTestable", SetHitTestable).Virtual();
    VORNA_METHOD(MarkAllDirty).Virtual();
    VORNA_METHOD(MarkLayoutDirty).Virtual();
    VORNA_METHOD(MarkGeometryDirty).Virtual();
    VORNA_METHOD(MarkMaterialDirty).Virtual();
    VORNA_NAMED_METHOD("get_fallbackMaterial", GetFallbackMaterial).Virtual();
    VORNA_NAMED_METHOD("get_drawMaterial", GetDrawMaterial).Virtual();
    VORNA_NAMED_METHOD("set_drawMaterial", SetDrawMaterial).Virtual();
    VORNA_NAMED_METHOD("get_renderMaterial", GetRenderMaterial).Virtual();
    VORNA_NAMED_METHOD("get_displayTexture", GetDisplayTexture).Virtual();
    VORNA_METHOD(RunRebuildStage).Virtual();
    VORNA_METHOD(OnLayoutRebuildDone).Virtual();
    VORNA_METHOD(OnGraphicRebuildDone).Virtual();
    VORNA_METHOD(UpdateMaterial).Virtual();
    VORNA_METHOD(UpdateGeometry).Virtual();
    // The true argument makes managed code that calls this fail to compile; the mesh overload
    // below, marked without it, gives just a warning.
    VORNA_METHOD(LegacyFillVertices).Virtual().Attribute<System::ObsoleteAttribute>(Texts::kLegacyFillVerticesObsolete, true);
    c.Method<static_cast<void (Self::*)(VornaEngine::Mesh*)>(&Self::OnPopulateMesh)>("OnPopulateMesh")
        .Virtual()
        .Attribute<System::ObsoleteAttribute>(Texts::kMeshPopulateObsolete);
    // The two overloads share one name, so the cast picks which is registered; the same goes for
    // the two FadeColorTo entries.
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh").Virtual();
    VORNA_METHOD(FitToNativeSize).Virtual();
    VORNA_METHOD(HitTest).Virtual();
    c.Method<static_cast<void (Self::*)(VornaEngine::Color, float, bool, bool)>(&Self::FadeColorTo)>("FadeColorTo").Virtual();
    c.Method<static_cast<void (Self::*)(VornaEngine::Color, float, bool, bool, bool)>(&Self::FadeColorTo)>("FadeColorTo").Virtual();
    VORNA_METHOD(FadeAlphaTo).Virtual();
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(IsElementDestroyed);
    VORNA_NAMED_METHOD("get_populateThroughMesh", GetPopulateThroughMesh);
    VORNA_NAMED_METHOD("set_populateThroughMesh", SetPopulateThroughMesh);
    VORNA_NAMED_METHOD("get_drawDepth", GetDrawDepth);
    VORNA_NAMED_METHOD("get_ownRectTransform", GetOwnRectTransform);
    VORNA_NAMED_METHOD("get_owningCanvas", GetOwningCanvas);
    VORNA_NAMED_METHOD("get_ownCanvasRenderer", GetOwnCanvasRenderer);
    VORNA_METHOD(GetSharedDefaultMaterial);
    VORNA_METHOD(GetScratchMesh);
    VORNA_METHOD(GetPixelSnappedRect);
    VORNA_METHOD(SnapPointToPixels);
    VORNA_METHOD(BlackWithAlpha);
    VORNA_METHOD(AddLayoutDirtiedListener);
    VORNA_METHOD(RemoveLayoutDirtiedListener);
    VORNA_METHOD(AddGeometryDirtiedListener);
    VORNA_METHOD(RemoveGeometryDirtiedListener);
    VORNA_METHOD(AddMaterialDirtiedListener);
    VORNA_METHOD(RemoveMaterialDirtiedListener);
    // These callbacks are registered as overrides of the base class's methods, so a call made
    // through the base reaches the versions here.
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnRectTransformDimensionsChange).Override();
    VORNA_METHOD(OnBeforeTransformParentChanged).Override();
    VORNA_METHOD(OnTransformParentChanged).Override();
    VORNA_METHOD(OnDidApplyAnimationProperties).Override();
    VORNA_METHOD(OnCanvasHierarchyChanged).Override();
VORNA_CLASS_END
