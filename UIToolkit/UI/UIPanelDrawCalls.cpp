// UIPanel's once-per-frame pass: the panels in depth order refresh their clip data and layer,
// their changed widgets regenerate, and each panel rebuilds its draw calls or refills the dirty
// ones; render queues then run from 3000 upward across the panels.
#include <utility>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/AnimationDriver.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

int32_t UIPanel::s_LastUpdateFrame = -1;

void UIPanel::LateUpdate()
{
    const int32_t frame = VornaEngine::Time::GetFrameCount();
    if (s_LastUpdateFrame == frame)
        return;
    s_LastUpdateFrame = frame;
    // Animated widget values of this frame reach the widgets before they are drawn.
    AnimationDriver::CopyAll();
    UpdateAllPanels();
}

void UIPanel::UpdateAllPanels()
{
    List& panels = GetAllPanels();
    const int32_t count = panels.size;
    for (int32_t i = 0; i < count && i < panels.size; ++i)
        panels[i]->UpdatePanel();
    int32_t queue = 3000;
    for (int32_t i = 0; i < panels.size; ++i)
    {
        UIPanel& panel = *panels[i];
        const int32_t drawCalls = panel.drawCallList->size;
        if (panel.renderQueueMode == Auto)
        {
            panel.firstRenderQueue = queue;
            panel.ApplyDrawCallSettings();
            queue += drawCalls;
            continue;
        }
        panel.ApplyDrawCallSettings();
        const int32_t reached = panel.firstRenderQueue + (panel.renderQueueMode == StartFrom ? drawCalls : 1);
        if (drawCalls > 0 && reached > queue)
            queue = reached;
    }
}

void UIPanel::ForceRebuild()
{
    List& panels = GetAllPanels();
    for (int32_t i = 0; i < panels.size; ++i)
        panels[i]->rebuildAll = true;
    s_LastUpdateFrame = -1;
    if (panels.size > 0)
        panels[0]->LateUpdate();
}

void UIPanel::UpdatePanel()
{
    UpdateClipMatrix();
    SyncLayer();
    UpdateWidgetGeometry();
    if (rebuildAll)
    {
        rebuildAll = false;
        BuildDrawCalls();
    }
    else
    {
        DrawCallList& drawCalls = *drawCallList;
        for (int32_t i = 0; i < drawCalls.size;)
        {
            UIDrawCall* drawCall = drawCalls[i].Get();
            if (drawCall->isDirty && !RefillDrawCall(drawCall))
            {
                UIDrawCall::Destroy(drawCall);
                drawCalls.RemoveAt(i);
                continue;
            }
            ++i;
        }
    }
    if (scrollViewPending)
    {
        scrollViewPending = false;
        if (Managed::Ref<UIScrollView> view = GetComponent<UIScrollView>(); Object::OperatorBool(view.Get()))
            view->RefreshScrollBars(true);
    }
}

void UIPanel::SyncLayer()
{
    const int32_t layer = GetCachedGameObject()->GetLayer();
    if (layer == lastLayer)
        return;
    lastLayer = layer;
    WidgetList& widgets = *widgetList;
    for (int32_t i = 0; i < widgets.size; ++i)
    {
        UIWidget* widget = widgets[i].Get();
        if (Object::OperatorBool(widget) && widget->GetParent().Get() == this)
            widget->GetGameObject()->SetLayer(layer);
    }
    CacheAnchorTargets();
    DrawCallList& drawCalls = *drawCallList;
    for (int32_t i = 0; i < drawCalls.size; ++i)
        drawCalls[i]->GetGameObject()->SetLayer(layer);
}

namespace
{
// A panel's widgets lie apart in memory and the passes over them wait on each one's lines and on
// what those point to, one after the other, so their loops warm the lines of the widgets some
// slots on in stages: first the widget's own lines, then (once those have arrived) the objects
// its fields point to, then the objects those point to. Each stage reads only lines the stage
// before warmed, of slots the pass still holds; a prefetch only warms the cache: no result changes.
constexpr int32_t kQuietLookAhead = 4;
constexpr int32_t kBatchLookAhead = 8;
constexpr int32_t kLinksLookAhead = 4;
constexpr int32_t kTargetsLookAhead = 2;
constexpr int32_t kSlotsLookAhead = 1;

__attribute__((always_inline)) inline void PrefetchHead(const void* object)
{
    if (object == nullptr)
        return;
    __builtin_prefetch(object);
    __builtin_prefetch(static_cast<const char*>(object) + 64);
}

// The lines the passes read of a widget: its native pointer's, two words in, which every alive and
// enabled question reads, and those of the fields from the rect's cached transform to the
// widget's geometry buffer.
__attribute__((always_inline)) inline void PrefetchWidget(const UIWidget* widget)
{
    if (widget == nullptr)
        return;
    __builtin_prefetch(reinterpret_cast<const char*>(widget) + sizeof(void*) * 2);
    __builtin_prefetch(&widget->transformCache);
    __builtin_prefetch(&widget->movedInPanel);
    __builtin_prefetch(&widget->geometryBuffer);
}

// Then what the widget's fields point to: its engine object (whose enabled flag every pass asks),
// its cached transform and game object, and its geometry buffer.
__attribute__((always_inline)) inline void PrefetchWidgetLinks(const UIWidget* widget)
{
    if (widget == nullptr)
        return;
    PrefetchHead(widget->GetCachedPtr());
    PrefetchHead(widget->transformCache.Get());
    PrefetchHead(widget->gameObjectCache.Get());
    PrefetchHead(widget->geometryBuffer.Get());
}

// Then the objects behind those: the engine transform (its changed flag) and game object (its
// active flag), and the geometry buffer's lists.
__attribute__((always_inline)) inline void PrefetchWidgetTargets(const UIWidget* widget)
{
    if (widget == nullptr)
        return;
    if (const VornaEngine::Transform* transform = widget->transformCache.Get())
        PrefetchHead(transform->GetCachedPtr());
    if (const VornaEngine::GameObject* object = widget->gameObjectCache.Get())
        PrefetchHead(object->GetCachedPtr());
    if (const UIGeometryBuffer* geometry = widget->geometryBuffer.Get())
        geometry->PrefetchLists();
}

// Last the first slots of the geometry lists' arrays.
__attribute__((always_inline)) inline void PrefetchWidgetSlots(const UIWidget* widget)
{
    if (widget != nullptr)
        if (const UIGeometryBuffer* geometry = widget->geometryBuffer.Get())
            geometry->PrefetchSlots();
}

// The stages of a batching pass at slot i of the first held slots of its list.
__attribute__((always_inline)) inline void PrefetchBatchAhead(const Managed::Ref<UIWidget>* slots, int32_t held, int32_t i)
{
    if (i + kBatchLookAhead < held)
        PrefetchWidget(slots[i + kBatchLookAhead].Get());
    if (i + kLinksLookAhead < held)
        PrefetchWidgetLinks(slots[i + kLinksLookAhead].Get());
    if (i + kTargetsLookAhead < held)
        PrefetchWidgetTargets(slots[i + kTargetsLookAhead].Get());
    if (i + kSlotsLookAhead < held)
        PrefetchWidgetSlots(slots[i + kSlotsLookAhead].Get());
}

// Where a run of quiet widgets ends: the slot of the widget with more to do, or the run's end;
// byAlpha when only that widget's chain alpha (alpha) changed.
struct QuietRunEnd
{
    Managed::Ref<UIWidget>* slot;
    float alpha;
    bool byAlpha;
};

// The panels' pass over the quiet widgets of [slot, end): tracking a quiet widget only records
// the play state, and a chain alpha that leaves its geometry as it is only becomes its applied
// alpha. Nothing a quiet widget asks runs code that could change the list or the panel, so the run
// reads the list's slots within its buffer and the panel's flags once, and the enabled and changed
// questions go straight to their engine functions, taken once for the run. kTracked: the panel's
// widgets are not static, so a changed transform ends the run. Out of line, so that the run's
// cursor, end, panel and frame keep registers of their own through the engine calls.
template<bool kTracked>
__attribute__((noinline)) QuietRunEnd PassQuietRun(UIPanel* panel, Managed::Ref<UIWidget>* slot, Managed::Ref<UIWidget>* end, int32_t frame, bool playing)
{
    const VornaEngine::Behaviour::EnabledCall enabled = VornaEngine::Behaviour::GetEnabledCall();
    const VornaEngine::Transform::HasChangedCall hasChanged = VornaEngine::Transform::GetHasChangedCall();
    for (; slot < end; ++slot)
    {
        if (end - slot > kQuietLookAhead)
            PrefetchWidget(slot[kQuietLookAhead].Get());
        UIWidget* widget = slot->Get();
        if (!Object::OperatorBool(widget) || widget->panel.Get() != panel || !enabled(widget))
            continue;
        if (widget->movedInPanel || widget->geometryStale || (kTracked && hasChanged(widget->CachedTransformPointer())))
            return {slot, 0.0f, false};
        widget->gameRunning = playing;
        const float a = widget->ChainAlphaForFrame(frame);
        if (widget->alphaVisible && widget->appliedAlpha != a)
            return {slot, a, true};
        widget->appliedAlpha = a;
    }
    return {slot, 0.0f, false};
}
}

void UIPanel::UpdateWidgetGeometry()
{
    const int32_t levels = GetClipLevels();
    // A panel that keeps its widgets while dragged shows them all while one of its views is dragged.
    bool forced = false;
    if (!cullDuringDrag)
    {
        UIScrollView::List& views = UIScrollView::GetEnabledViews();
        for (int32_t i = 0; i < views.size && !forced; ++i)
            forced = views[i]->GetPanel().Get() == this && views[i]->GetIsBeingDragged();
    }
    if (forced != forcedVisible)
    {
        forcedVisible = forced;
        recheckVisibility = true;
    }
    const int32_t frame = VornaEngine::Time::GetFrameCount();
    // No widget's callback can leave or enter play mode: the state is read once for the pass.
    const bool playing = VornaEngine::Application::GetIsPlaying();
    bool changed = false;
    // A widget that is not quiet (moved, marked, its transform changed and tracked, or a
    // visibility check due) is tracked and regenerates.
    const auto refreshMoved = [this, frame, playing, levels](UIWidget* widget) {
        if (widget->TrackTransformInPass(frame, playing) || recheckVisibility)
        {
            const bool byAlpha = forcedVisible || widget->InheritedAlpha(frame) > 0.001f;
            const bool byPanel = forcedVisible || ((levels != 0 || widget->cullWhenOffPanel) ? ShowsWidget(widget) : true);
            widget->SetVisibility(byAlpha, byPanel);
        }
        return widget->RefreshGeometry(frame);
    };
    WidgetList& widgets = *widgetList;
    for (int32_t i = 0; i < widgets.size; ++i)
    {
        UIWidget* widget;
        bool refreshed;
        if (!recheckVisibility)
        {
            // A quiet widget (not moved, not marked, its transform unchanged or not tracked) gets
            // what the two steps of a moved one would do to it, without their calls (see
            // PassQuietRun); the run ends at the first widget with more to do.
            const int32_t count = widgets.size < widgets.GetCapacity() ? widgets.size : widgets.GetCapacity();
            Managed::Ref<UIWidget>* const slots = &widgets[0];
            const QuietRunEnd end = staticWidgets ? PassQuietRun<false>(this, slots + i, slots + count, frame, playing)
                                                  : PassQuietRun<true>(this, slots + i, slots + count, frame, playing);
            i = int32_t(end.slot - slots);
            if (i == widgets.size)
                break;
            // A slot past the buffer raises, as reading it does.
            widget = i < count ? end.slot->Get() : widgets[i].Get();
            refreshed = end.byAlpha ? widget->RefreshGeometryAtAlpha(frame, end.alpha) : refreshMoved(widget);
        }
        else
        {
            // With a visibility check due no widget is quiet.
            widget = widgets[i].Get();
            if (!Object::OperatorBool(widget) || widget->panel.Get() != this || !widget->GetEnabled())
                continue;
            refreshed = refreshMoved(widget);
        }
        if (!refreshed)
            continue;
        changed = true;
        if (rebuildAll)
            continue;
        if (widget->ownDrawCall)
            widget->ownDrawCall->isDirty = true;
        else
            AttachToDrawCall(widget);
    }
    if (changed && afterGeometry)
        afterGeometry->Invoke(nullptr);
    recheckVisibility = false;
}

// --- Draw calls ---

void UIPanel::ReleaseDrawCalls(bool takenBack)
{
    DrawCallList& drawCalls = *drawCallList;
    for (int32_t i = 0; i < drawCalls.size; ++i)
    {
        if (takenBack)
            UIDrawCall::Release(drawCalls[i].Get());
        else
            UIDrawCall::Destroy(drawCalls[i].Get());
    }
    drawCalls.Clear();
}

void UIPanel::CloseDrawCall(UIDrawCall* drawCall, int32_t widgets)
{
    drawCallList->Add(drawCall);
    drawCall->UpdateGeometry(widgets);
    HandOverRenderHandlers(drawCall);
    // Closing sets up the draw call's own material copy: no material read before it is reused.
    UIWidget::ForgetMaterialReads();
}

// Inlined into the batching loops, where most widgets have no callback to gather.
__attribute__((always_inline)) inline void UIPanel::GatherRenderHandler(UIWidget* widget)
{
    if (widget->renderHandler)
        pendingRenderHandler = Managed::Cast<UIDrawCall::RenderHandler>(
            System::MulticastDelegate::Combine(pendingRenderHandler.Get(), widget->renderHandler.Get()).Get());
}

void UIPanel::HandOverRenderHandlers(UIDrawCall* drawCall)
{
    drawCall->beforeRender = pendingRenderHandler;
    pendingRenderHandler = nullptr;
}

namespace
{
// The draw calls the build released and did not take back are deactivated when it ends, however
// it ends.
struct FinishReleasesAtEnd
{
    ~FinishReleasesAtEnd() { UIDrawCall::FinishReleases(); }
};
}

void UIPanel::BuildDrawCalls()
{
    const FinishReleasesAtEnd finish;
    ReleaseDrawCalls(true);
    // Widgets sharing a material ask it for its texture and shader once.
    const UIWidget::MaterialReadMemo memo;
    Managed::Ref<VornaEngine::Material> material;
    Managed::Ref<VornaEngine::Texture> texture;
    Managed::Ref<Object> shader;
    Managed::Ref<UIDrawCall> drawCall;
    int32_t count = 0;
    // The last widget that borrowed its inputs, by its key, while the memo is as it left it: the
    // next widget of that key borrows the same.
    const void* borrowedKey = nullptr;
    UIWidget::BorrowedDrawInputs borrowed;
    WidgetList& widgets = *widgetList;
    // The slots the look ahead reads, held for the build (which runs no script, so the list keeps
    // its buffer and size; were it to change, the look ahead would still only read held slots).
    const Managed::Ref<System::Array> lookAheadBuffer = widgets.buffer;
    const int32_t lookAheadEnd = widgets.size < widgets.GetCapacity() ? widgets.size : widgets.GetCapacity();
    const Managed::Ref<UIWidget>* const lookAhead = lookAheadEnd > 0 ? &widgets[0] : nullptr;
    const UIWidget::ActiveAndEnabledCalls activeAndEnabled = UIWidget::GetActiveAndEnabledCalls();
    for (int32_t i = 0; i < widgets.size; ++i)
    {
        PrefetchBatchAhead(lookAhead, lookAheadEnd, i);
        UIWidget* widget = widgets[i].Get();
        if (!Object::OperatorBool(widget))
            continue;
        if (!widget->GetIsDrawnWith(activeAndEnabled) || !widget->GetHasGeometry())
        {
            widget->ownDrawCall = nullptr;
            continue;
        }
        // Most widgets lend their inputs without a reference taken and dropped for each.
        UIWidget::BorrowedDrawInputs in;
        UIWidget::DrawInputs read;
        const void* key = widget->DrawInputsKey();
        if (key != nullptr && key == borrowedKey)
            in = borrowed;
        else if (widget->BorrowDrawInputs(in))
        {
            borrowedKey = key;
            borrowed = in;
        }
        else
        {
            borrowedKey = nullptr;
            read = widget->ReadDrawInputs();
            in = UIWidget::BorrowedDrawInputs{read.material.Get(), read.texture.Get(), read.shader.Get()};
        }
        if (!Object::OperatorEquals(in.material, material.Get()) || !Object::OperatorEquals(in.texture, texture.Get()) ||
            !Object::OperatorEquals(in.shader, shader.Get()))
        {
            // Held first: closing the run forgets the memo that may be all that holds them.
            Managed::Ref<VornaEngine::Material> m(in.material);
            Managed::Ref<VornaEngine::Texture> t(in.texture);
            Managed::Ref<Object> s(in.shader);
            if (drawCall && drawCall->vertexList->size > 0)
            {
                CloseDrawCall(drawCall.Get(), count);
                drawCall = nullptr;
                count = 0;
                borrowedKey = nullptr;
            }
            material = std::move(m);
            texture = std::move(t);
            shader = std::move(s);
        }
        if (!Object::OperatorBool(material.Get()) && !Object::OperatorBool(texture.Get()) && !Object::OperatorBool(shader.Get()))
            continue;
        if (!drawCall)
        {
            drawCall = UIDrawCall::CreateForPanel(this, material.Get(), texture.Get(), Managed::As<VornaEngine::Shader>(shader.Get()));
            UIWidget::ForgetMaterialReads();
            borrowedKey = nullptr;
            drawCall->firstDepth = drawCall->lastDepth = widget->depth;
            drawCall->panel = this;
        }
        else
        {
            drawCall->firstDepth = widget->depth < drawCall->firstDepth ? widget->depth : drawCall->firstDepth;
            drawCall->lastDepth = widget->depth > drawCall->lastDepth ? widget->depth : drawCall->lastDepth;
        }
        widget->ownDrawCall = drawCall;
        ++count;
        widget->AppendGeometry(drawCall->vertexList.Get(), drawCall->uvList.Get(), drawCall->colorList.Get(),
                               emitNormals ? drawCall->normalList.Get() : nullptr, emitNormals ? drawCall->tangentList.Get() : nullptr);
        GatherRenderHandler(widget);
    }
    if (drawCall && drawCall->vertexList->size > 0)
        CloseDrawCall(drawCall.Get(), count);
}

bool UIPanel::RefillDrawCall(UIDrawCall* drawCall)
{
    if (drawCall == nullptr)
        return false;
    drawCall->isDirty = false;
    int32_t count = 0;
    const UIWidget::ActiveAndEnabledCalls activeAndEnabled = UIWidget::GetActiveAndEnabledCalls();
    WidgetList& widgets = *widgetList;
    for (int32_t i = 0; i < widgets.size;)
    {
        // The look ahead reads slots the list holds now (removing a dead widget moves the rest).
        const int32_t held = widgets.size < widgets.GetCapacity() ? widgets.size : widgets.GetCapacity();
        PrefetchBatchAhead(held > 0 ? &widgets[0] : nullptr, held, i);
        UIWidget* widget = widgets[i].Get();
        if (!Object::OperatorBool(widget))
        {
            widgets.RemoveAt(i);
            continue;
        }
        if (widget->ownDrawCall.Get() == drawCall)
        {
            if (widget->GetIsDrawnWith(activeAndEnabled) && widget->GetHasGeometry())
            {
                widget->AppendGeometry(drawCall->vertexList.Get(), drawCall->uvList.Get(), drawCall->colorList.Get(),
                                       emitNormals ? drawCall->normalList.Get() : nullptr, emitNormals ? drawCall->tangentList.Get() : nullptr);
                ++count;
                GatherRenderHandler(widget);
            }
            else
                widget->ownDrawCall = nullptr;
        }
        ++i;
    }
    if (drawCall->vertexList->size == 0)
    {
        pendingRenderHandler = nullptr;
        return false;
    }
    drawCall->UpdateGeometry(count);
    HandOverRenderHandlers(drawCall);
    return true;
}

Managed::Ref<UIDrawCall> UIPanel::AttachToDrawCall(UIWidget* widget)
{
    Managed::Ref<VornaEngine::Material> material = widget->GetMaterial();
    Managed::Ref<VornaEngine::Texture> texture = widget->GetMainTexture();
    const int32_t depth = widget->depth;
    DrawCallList& drawCalls = *drawCallList;
    for (int32_t i = 0; i < drawCalls.size; ++i)
    {
        const int32_t low = i == 0 ? -2147483647 - 1 : drawCalls[i - 1]->lastDepth + 1;
        const int32_t high = i + 1 == drawCalls.size ? 2147483647 : drawCalls[i + 1]->firstDepth - 1;
        if (depth < low || depth > high)
            continue;
        UIDrawCall* drawCall = drawCalls[i].Get();
        if (Object::OperatorEquals(drawCall->GetSourceMaterial().Get(), material.Get()) &&
            Object::OperatorEquals(drawCall->GetMainTexture().Get(), texture.Get()))
        {
            if (!widget->GetIsDrawn())
                return nullptr;
            widget->ownDrawCall = drawCall;
            if (widget->GetHasGeometry())
                drawCall->isDirty = true;
            return drawCall;
        }
        rebuildAll = true;
        return nullptr;
    }
    rebuildAll = true;
    return nullptr;
}

void UIPanel::ApplyDrawCallSettings()
{
    if (clipping != Off)
    {
        const Vector4 r = GetFinalClipRegion();
        shaderClipRect = Vector4{r.x, r.y, r.z * 0.5f, r.w * 0.5f};
    }
    else
        shaderClipRect = Vector4{};
    if (shaderClipRect.z == 0.0f)
        shaderClipRect.z = float(VornaEngine::Screen::GetWidth()) * 0.5f;
    if (shaderClipRect.w == 0.0f)
        shaderClipRect.w = float(VornaEngine::Screen::GetHeight()) * 0.5f;
    if (halfPixelShift)
    {
        shaderClipRect.x -= 0.5f;
        shaderClipRect.y += 0.5f;
    }
    Managed::Ref<VornaEngine::Transform> transform = GetCachedTransform();
    Vector3 position;
    if (GetHasOrthographicCamera())
    {
        position = transform->GetLocalPosition();
        if (clipping != Off)
        {
            position.x = float(VornaEngine::Mathf::RoundToInteger(position.x));
            position.y = float(VornaEngine::Mathf::RoundToInteger(position.y));
        }
        Managed::Ref<VornaEngine::Transform> parent = transform->GetParent();
        if (Object::OperatorBool(parent.Get()))
            position = parent->TransformPoint(position);
        position = position + GetPixelAlignOffset();
    }
    else
        position = transform->GetPosition();
    // The position is found even without a draw call to place, as finding it fills the panel's
    // camera and root caches; the rotation and scale are plain reads.
    DrawCallList& drawCalls = *drawCallList;
    if (drawCalls.size == 0)
        return;
    const VornaEngine::Quaternion rotation = transform->GetRotation();
    const Vector3 scale = transform->GetLossyScale();
    for (int32_t i = 0; i < drawCalls.size; ++i)
    {
        UIDrawCall& drawCall = *drawCalls[i];
        Managed::Ref<VornaEngine::Transform> placed = drawCall.GetCachedTransform();
        placed->SetPosition(position);
        placed->SetRotation(rotation);
        placed->SetLocalScale(scale);
        drawCall.SetRenderQueue(renderQueueMode == Fixed ? firstRenderQueue : firstRenderQueue + i);
        drawCall.keepBounds = (clipping == Off || clipping == ConstrainOnly) && keepBounds;
        drawCall.SetSortingOrder(sortingOrder);
        drawCall.SetSortingLayerName(sortingLayerName.Get());
        drawCall.maskTexture = Managed::As<VornaEngine::Texture>(maskTexture.Get());
    }
}
