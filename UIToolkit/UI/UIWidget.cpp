/*
 * Keeps one rectangle of the UI sized, coloured, anchored and enrolled in the panel that draws it.
 * Setters mostly store a value and raise geometryStale or movedInPanel; TrackTransform then tells
 * whether anything is pending, and RefreshGeometry refills the geometry buffer or just carries its
 * vertices into panel space again. Both rely on panel being set, so FindOrCreatePanel must have
 * succeeded before them. The corner and side readers write into the one corners array, so a result
 * has to be used or copied before the next such call. Texture and shader reads go through the
 * material, and an open MaterialReadMemo lets widgets that share a material share the answers.
 */
#include "UIToolkit/UI/UIWidget.h"

#include <cmath>
#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"

using VornaEngine::Mathf;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace
{
// Exact halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int32_t WidgetFloorHalfUp(float value)
{
    return Mathf::FloorToInteger(value + 0.5f);
}

// Exact halves follow Mathf::RoundToInteger here, not the half-up rule of WidgetFloorHalfUp.
float WidgetRound(float value)
{
    return float(Mathf::RoundToInteger(value));
}

// The pivot's column: −1 left, 1 right, 0 the centre; its row: 1 top, −1 bottom, 0 the middle.
int32_t WidgetPivotColumn(UIWidgetPivot pivot)
{
    switch (pivot)
    {
    case UIWidgetPivot::TopLeft:
    case UIWidgetPivot::Left:
    case UIWidgetPivot::BottomLeft: return -1;
    case UIWidgetPivot::TopRight:
    case UIWidgetPivot::Right:
    case UIWidgetPivot::BottomRight: return 1;
    default: return 0;
    }
}

int32_t WidgetPivotRow(UIWidgetPivot pivot)
{
    switch (pivot)
    {
    case UIWidgetPivot::TopLeft:
    case UIWidgetPivot::Top:
    case UIWidgetPivot::TopRight: return 1;
    case UIWidgetPivot::BottomLeft:
    case UIWidgetPivot::Bottom:
    case UIWidgetPivot::BottomRight: return -1;
    default: return 0;
    }
}
// Resizes an anchored widget along one axis: with both sides anchored the side away from the pivot
// moves, or both by half an even step when the pivot is centred; with one anchor the other side.
void ResizeAnchoredAxis(UIWidget* widget, bool vertical, int32_t value)
{
    const bool lowAnchored =
        VornaEngine::Object::OperatorBool((vertical ? widget->bottomSide : widget->leftSide)->anchorTarget.Get());
    const bool highAnchored =
        VornaEngine::Object::OperatorBool((vertical ? widget->topSide : widget->rightSide)->anchorTarget.Get());
    const int32_t pivotSide = vertical ? WidgetPivotRow(widget->pivot) : WidgetPivotColumn(widget->pivot);
    const int32_t size = vertical ? widget->height : widget->width;
    float low = 0.0f;
    float high = 0.0f;
    // When only one edge moves it takes the whole difference. The high edge moves if both sides
    // are anchored and the pivot is on the low side, or if the low side alone is anchored;
    // otherwise the low edge does. Growing from 100 to 120 gives high = 20 or low = -20.
    if (lowAnchored && highAnchored && pivotSide == 0)
    {
        // Clearing the lowest bit keeps both halves whole. Growing by 7 becomes 6, so the edges
        // move by -3 and 3; growing by 1 becomes 0 and does nothing. Negative steps round away
        // from zero: shrinking by 3 becomes -4, so the edges move inward by 2 each.
        const int32_t d = (value - size) & ~1;
        if (d == 0)
            return;
        low = float(-d / 2);
        high = float(d / 2);
    }
    else if (lowAnchored && highAnchored ? pivotSide < 0 : lowAnchored)
        high = float(value - size);
    else
        low = float(size - value);
    // The offsets go in the order left, bottom, right, top; the axis that is not resized gets
    // zeros.
    if (vertical)
        XeloMath::ResizeWidget(widget, 0, low, 0, high);
    else
        XeloMath::ResizeWidget(widget, low, 0, high, 0);
}
}

void UIWidget::Construct()
{
    UIAnchoredRect::Construct();
    geometryBuffer = Managed::New<UIGeometryBuffer>();
    // Allocated once and handed out by the corner readers themselves, so callers share this array
    // with the widget.
    corners = System::Array::NewOf<Vector3>(4);
}

// --- Colour and alpha ---

void UIWidget::SetColor(const VornaEngine::Color& value)
{
    if (!VornaEngine::Color::OperatorNotEquals(color, value))
        return;
    // Has to be worked out before color is overwritten. Only an alpha change concerns the
    // children, so a plain tint change leaves them alone.
    const bool alphaChanged = !(color.a == value.a);
    color = value;
    FlagChanged(alphaChanged);
}

void UIWidget::SetAlpha(float value)
{
    if (color.a == value)
        return;
    color.a = value;
    FlagChanged(true);
}

// Marks the geometry for a refill and, with a panel, settles visibility and final alpha for the
// current frame at once. With includeChildren the base class then carries the change further down.
void UIWidget::FlagChanged(bool includeChildren)
{
    geometryStale = true;
    alphaStamp = -1;
    // Without a panel the widget is only marked; its children are not visited.
    if (!panel)
        return;
    // The panel is asked whether it shows the widget only if the widget wants culling or the panel
    // clips; otherwise the widget counts as shown. The conditional applies to the whole "or"
    // expression.
    const bool byPanel = cullWhenOffPanel || panel->GetHasCumulativeClipping() ? panel->ShowsWidget(this) : true;
    const int32_t frame = VornaEngine::Time::GetFrameCount();
    // Alpha of 0.001 or less counts as invisible, the same limit RefreshGeometryAtAlpha uses
    // before filling. The result can be ignored because geometryStale is already set.
    SetVisibility(InheritedAlpha(frame) > 0.001f, byPanel);
    RecomputeFinalAlpha(frame);
    if (includeChildren)
        UIAnchoredRect::FlagChanged(true);
}

// While the game runs, the stale flag is enough and the next refresh picks it up. While it does
// not run, the draw call is also marked dirty and the layer matched straight away.
void UIWidget::MarkChanged()
{
    if (!XeloTools::GetActiveAndEnabled(this))
        return;
    geometryStale = true;
    if (panel && GetEnabled() && XeloTools::GetActive(GetCachedGameObject().Get()) && !gameRunning)
    {
        MarkDrawCallDirty();
        MatchPanelLayer();
    }
}

// A widget without a draw call has nothing to mark. If it is drawn and has geometry it tries to
// join a panel, which returns at once for a widget that already has one.
void UIWidget::MarkDrawCallDirty()
{
    if (ownDrawCall)
        ownDrawCall->isDirty = true;
    else if (GetIsDrawn() && GetHasGeometry())
        FindOrCreatePanel();
}

// Returns true only if one of the two flags changed, and a change in either makes the geometry
// stale.
bool UIWidget::SetVisibility(bool byAlpha, bool byPanel)
{
    if (byAlpha == alphaVisible && byPanel == panelVisible)
        return false;
    geometryStale = true;
    alphaVisible = byAlpha;
    panelVisible = byPanel;
    return true;
}

// --- Panel membership ---

Managed::Ref<UIPanel> UIWidget::FindOrCreatePanel()
{
    // Joining waits until the widget has started, is enabled and sits on an active object. The
    // current panel, possibly null, is returned otherwise, so callers must test the result.
    if (!hasStarted || panel || !GetEnabled() || !XeloTools::GetActive(GetCachedGameObject().Get()))
        return panel;
    panel = UIPanel::ForTransformOnLayer(GetCachedTransform().Get(), true, GetCachedGameObject()->GetLayer());
    if (panel)
    {
        parentKnown = false;
        panel->AdmitWidget(this);
        MatchPanelLayer();
        // Must follow the assignment of panel, because FlagChanged stops early without one.
        // Passing true brings the children's alpha up to date under the new panel as well.
        FlagChanged(true);
    }
    return panel;
}

void UIWidget::RemoveFromPanel()
{
    if (panel)
    {
        panel->DismissWidget(this);
        panel = nullptr;
    }
    // Cleared even if there was no panel, so that MarkDrawCallDirty and SetRenderHandler do not go
    // on using a draw call from an earlier membership.
    ownDrawCall = nullptr;
}

UIPanel* UIWidget::UpwardPanel()
{
    // Taken once, so the search result is stored under the stamp it was asked for. Storing one
    // less marks the answer as outdated: with stamp 7 it stores 6 and the next call searches
    // again. At zero the unsigned value wraps and still differs.
    const uint32_t stamp = GetHierarchyStamp();
    // A null answer is cached too, so a widget with no panel above it does not search on each
    // call. A cached panel that no longer tests true forces a new search even under the same
    // stamp.
    if (upwardPanelStamp == stamp && (!upwardPanel || VornaEngine::Object::OperatorBool(upwardPanel.Get())))
        return upwardPanel.Get();
    upwardPanel = XeloTools::FindComponentUpward<UIPanel>(GetCachedGameObject().Get());
    // An inactive object's search skips its inactive ancestors, which no stamp follows: asked
    // then, the answer is not kept (the stamp stays behind).
    upwardPanelStamp = GetActiveAndEnabled() ? stamp : stamp - 1;
    return upwardPanel.Get();
}

// The panel's layer wins: a widget on another layer is moved to it with a warning. Without a panel
// the widget keeps its layer.
void UIWidget::MatchPanelLayer()
{
    if (!panel)
        return;
    const int32_t layer = panel->GetCachedGameObject()->GetLayer();
    Managed::Ref<VornaEngine::GameObject> object = GetCachedGameObject();
    if (object->GetLayer() == layer)
        return;
    VornaEngine::Debug::LogWarningMessageWithContext(System::String::New(XeloToolkitTexts::kWidgetLayerMismatch).Get(), this);
    object->SetLayer(layer);
}

void UIWidget::ParentChanged()
{
    UIAnchoredRect::ParentChanged();
    if (!panel)
        return;
    // Looked up afresh and compared by identity, so a move within the same panel keeps the
    // membership and the draw call.
    Managed::Ref<UIPanel> found = UIPanel::ForTransformOnLayer(GetCachedTransform().Get(), true, GetCachedGameObject()->GetLayer());
    if (found.Get() != panel.Get())
    {
        // Has to come first: FindOrCreatePanel returns the existing panel at once while panel is
        // still set.
        RemoveFromPanel();
        FindOrCreatePanel();
    }
}

void UIWidget::OnDisable()
{
    RemoveFromPanel();
    UIAnchoredRect::OnDisable();
}

// A widget that could not join a panel earlier, for instance because it had not started, tries
// again each frame until it has one.
void UIWidget::OnFrame()
{
    if (!panel)
        FindOrCreatePanel();
}

// Coming back from a pause refills the geometry; going into one does nothing.
void UIWidget::OnApplicationPause(bool paused)
{
    if (!paused)
        MarkChanged();
}

// --- Geometry in the panel ---

bool UIWidget::TrackTransform(int32_t frame)
{
    return TrackTransformInPass(frame, VornaEngine::Application::GetIsPlaying());
}

// Returns whether RefreshGeometry has work to do. A move already flagged, as by SetDimensions or
// OnRegister, just records the new corners; otherwise a changed transform is compared with the
// corners last recorded. Those are in panel space, so a widget that travels along with its panel
// does not count as moved. The frame argument is not used.
bool UIWidget::TrackTransformInPass(int32_t, bool playing)
{
    gameRunning = playing;
    // Used before the moved callback only, which is the one step that may drop it.
    Transform* transform = CachedTransformPointer();
    // The panel's matrix is taken once for both corners (and only when a corner is needed): its
    // clip matrix of this frame while the panel has not moved since. The widget's own changed
    // flag is cleared only after its corners, as the widget may sit on the panel's transform.
    VornaEngine::Matrix4x4 panelFromWorld;
    bool panelMatrixTaken = false;
    auto corner = [&](float x, float y) {
        if (!panelMatrixTaken)
        {
            panelFromWorld = panel->WorldToPanelMatrix();
            panelMatrixTaken = true;
        }
        return VornaEngine::Matrix4x4::TransformPointAffine(panelFromWorld, transform->TransformPoint(Vector3{x, y, 0.0f}));
    };
    // The lower corner in the widget's own space, from its pivot (only once a corner is needed).
    auto lowest = [&] {
        const Vector2 po = GetPivotOffset();
        return Vector2{-po.x * float(width), -po.y * float(height)};
    };
    if (movedInPanel)
    {
        // Makes RefreshPanelMatrix rebuild the matrix even if it already did so this frame.
        matrixStamp = -1;
        const Vector2 l = lowest();
        lastCornerMin = corner(l.x, l.y);
        lastCornerMax = corner(l.x + float(width), l.y + float(height));
        transform->SetHasChanged(false);
    }
    else if (!panel->staticWidgets && transform->GetHasChanged())
    {
        // Reached only on a panel without staticWidgets. On a static panel a changed transform
        // goes unnoticed until something else sets movedInPanel.
        matrixStamp = -1;
        const Vector2 l = lowest();
        const Vector3 low = corner(l.x, l.y);
        const Vector3 high = corner(l.x + float(width), l.y + float(height));
        transform->SetHasChanged(false);
        // The limit is squared: 0.000001 stands for a move of 0.001 units. Smaller steps do not
        // update the recorded corners, so a slow drift adds up until it passes the limit instead
        // of being lost.
        if ((low - lastCornerMin).GetSquaredMagnitude() > 0.000001f || (high - lastCornerMax).GetSquaredMagnitude() > 0.000001f)
        {
            movedInPanel = true;
            lastCornerMin = low;
            lastCornerMax = high;
        }
    }
    if (movedInPanel && onMoved)
        onMoved->Invoke(nullptr);
    // Read after the callback, so a resize or recolour made inside onMoved is handled in the same
    // pass.
    return movedInPanel || geometryStale;
}

// Rebuilds the matrix at most once per frame number unless matrixStamp was reset. The right-hand
// factor applies first: from widget space to world, then from world to the panel's own space.
void UIWidget::RefreshPanelMatrix(int32_t frame)
{
    if (matrixStamp == frame)
        return;
    toPanelMatrix = VornaEngine::Matrix4x4::Multiply(panel->GetCachedTransform()->GetWorldToLocalMatrix(),
                                                     GetCachedTransform()->GetLocalToWorldMatrix());
    matrixStamp = frame;
}

bool UIWidget::RefreshGeometry(int32_t frame)
{
    return RefreshGeometryAtAlpha(frame, ChainAlphaForFrame(frame));
}

// Returns true if the panel has to take up new, moved or vanished vertices. Stale geometry is
// refilled; geometry that only moved is transformed again without a refill.
bool UIWidget::RefreshGeometryAtAlpha(int32_t frame, float a)
{
    // Alpha is part of the filled colours, so a different value needs a refill. A widget already
    // hidden by alpha skips this, as it would fill nothing.
    if (alphaVisible && appliedAlpha != a)
        geometryStale = true;
    appliedAlpha = a;
    bool result = false;
    if (geometryStale)
    {
        // Without a shader nothing can be drawn, so the widget is treated like an invisible one
        // and its buffer is emptied below.
        if (a > 0.001f && alphaVisible && GetShader())
        {
            // Taken before the buffer is cleared: if the refill yields no vertices, the caller
            // still learns that the earlier ones are gone.
            const bool had = GetHasGeometry();
            // With regeneratesGeometry off the buffer keeps its content, and a stale widget only
            // has its existing vertices transformed.
            if (regeneratesGeometry)
            {
                geometryBuffer->Clear();
                FillGeometry(geometryBuffer->verts.Get(), geometryBuffer->uvs.Get(), geometryBuffer->cols.Get());
            }
            if (geometryBuffer->GetHasVertices())
            {
                RefreshPanelMatrix(frame);
                geometryBuffer->TransformVertices(toPanelMatrix, panel->emitNormals);
                movedInPanel = false;
                geometryStale = false;
                return true;
            }
            geometryStale = false;
            return had;
        }
        // The widget has stopped showing. True is reported just when the buffer still held
        // vertices, so an already empty widget does not cause a rebuild.
        result = geometryBuffer->GetHasVertices();
        if (result && regeneratesGeometry)
            geometryBuffer->Clear();
    }
    else if (movedInPanel && geometryBuffer->GetHasVertices())
    {
        // A pure move reuses the stored vertices and only maps them through the new matrix, which
        // avoids the cost of FillGeometry.
        RefreshPanelMatrix(frame);
        geometryBuffer->TransformVertices(toPanelMatrix, panel->emitNormals);
        result = true;
    }
    movedInPanel = false;
    geometryStale = false;
    return result;
}

// --- Pivot ---

Vector2 UIWidget::GetPivotOffset() const
{
    return XeloMath::GetPivotOffset(pivot);
}

void UIWidget::SetPivot(Pivot value)
{
    if (value == pivot)
        return;
    // Copied out by value, because the second GetCornersWorld call overwrites the same array.
    const Vector3 before = GetCornersWorld()->At<Vector3>(0);
    pivot = value;
    geometryStale = true;
    const Vector3 after = GetCornersWorld()->At<Vector3>(0);
    Managed::Ref<Transform> transform = GetCachedTransform();
    // Writing a world position can alter the local z under a rotated parent, so the old one is
    // kept and put back at the end.
    const float localZ = transform->GetLocalPosition().z;
    Vector3 position = transform->GetPosition();
    position.x += before.x - after.x;
    position.y += before.y - after.y;
    transform->SetPosition(position);
    const Vector3 local = transform->GetLocalPosition();
    transform->SetLocalPosition(Vector3{WidgetRound(local.x), WidgetRound(local.y), localZ});
}

// The transform stays where it is and the rectangle shifts around it, so the collider may need
// refitting, unlike in SetPivot.
void UIWidget::SetPivotNoMove(Pivot value)
{
    if (value == pivot)
        return;
    pivot = value;
    ResizeColliderIfAsked();
    MarkChanged();
}

// --- Size ---

void UIWidget::SetWidth(int32_t requested)
{
    // Raised to the smallest width before the comparison, so asking for less than the minimum
    // twice changes nothing the second time. With ByHeight the width follows from the height and a
    // request for it is ignored.
    const int32_t value = requested > GetSmallestWidth() ? requested : GetSmallestWidth();
    if (value == width || aspectMode == ByHeight)
        return;
    if (GetHasHorizontalAnchor())
        ResizeAnchoredAxis(this, false, value);
    else
        SetDimensions(value, height);
}

void UIWidget::SetHeight(int32_t requested)
{
    // Mirrors SetWidth: the height is the derived side in ByWidth mode, so it cannot be set there.
    const int32_t value = requested > GetSmallestHeight() ? requested : GetSmallestHeight();
    if (value == height || aspectMode == ByWidth)
        return;
    if (GetHasVerticalAnchor())
        ResizeAnchoredAxis(this, true, value);
    else
        SetDimensions(width, value);
}

// Applies no minimum of its own; SetWidth and SetHeight do that before calling.
void UIWidget::SetDimensions(int32_t w, int32_t h)
{
    if (w == width && h == height)
        return;
    width = w;
    height = h;
    // In Free mode the size defines the aspect; in the other two the aspect overrides one side.
    // With ByHeight, an aspect of 1.5 and h = 50 the width becomes 75 whatever w was. An aspect of
    // zero leaves the height as given in ByWidth, which avoids a division by zero.
    if (aspectMode == Free)
    {
        // A zero side would store an infinite or undefined aspect: the old one stays.
        if (w != 0 && h != 0)
            aspect = float(w) / float(h);
    }
    else if (aspectMode == ByHeight)
        width = Mathf::RoundToInteger(float(h) * aspect);
    else if (aspectMode == ByWidth && aspect != 0.0f)
        height = Mathf::RoundToInteger(float(w) / aspect);
    // A resize moves the corners although the transform has not changed, so TrackTransformInPass
    // would not find it by itself.
    movedInPanel = true;
    ResizeColliderIfAsked();
    MarkChanged();
}

void UIWidget::SetDepth(int32_t value)
{
    if (value == depth)
        return;
    // The widget leaves under its old depth and rejoins under the new one, so its depth does not
    // change while the panel lists it.
    if (panel)
        panel->DismissWidget(this);
    depth = value;
    if (!panel)
        return;
    panel->AdmitWidget(this);
    // Outside play mode the panel is sorted and told to rebuild right here instead of waiting for
    // its own update.
    if (!VornaEngine::Application::GetIsPlaying())
    {
        panel->SortWidgets();
        panel->RequestRebuild();
    }
}

// Ranks widgets of different panels on one scale: depth 5 in a panel of depth 2 gives 2005. Widget
// depths of 1000 or more reach into the range of the next panel depth.
int32_t UIWidget::GetHitDepth()
{
    if (!panel)
        FindOrCreatePanel();
    return panel ? depth + 1000 * panel->depth : depth;
}

void UIWidget::SetFillRegion(const Vector4& value)
{
    if (!Vector4::OperatorNotEquals(fillRegion, value))
        return;
    fillRegion = value;
    ResizeColliderIfAsked();
    MarkChanged();
}

void UIWidget::ResizeColliderIfAsked()
{
    if (resizeColliderWithSize)
        XeloTools::FitWidgetCollider(GetCachedGameObject().Get(), false);
}

bool UIWidget::GetHasCollider()
{
    Managed::Ref<VornaEngine::BoxCollider> box = GetComponent<VornaEngine::BoxCollider>();
    // The class is compared exactly, so a component derived from BoxCollider does not count and
    // the 2D collider is tried next.
    if (VornaEngine::Object::OperatorBool(box.Get()) && &box->GetClass() == &VornaEngine::BoxCollider::StaticClass())
        return true;
    return VornaEngine::Object::OperatorBool(GetComponent<VornaEngine::BoxCollider2D>().Get());
}

// Fits on request, whatever resizeColliderWithSize says, but only on an active and enabled widget.
void UIWidget::FitCollider()
{
    if (XeloTools::GetActiveAndEnabled(this))
        XeloTools::FitWidgetCollider(GetCachedGameObject().Get(), false);
}

// The base widget has no material, so its texture and shader read as null and
// RefreshGeometryAtAlpha never fills it. Drawing widgets override this.
Managed::Ref<VornaEngine::Material> UIWidget::GetMaterial()
{
    return nullptr;
}

void UIWidget::SetMaterial(VornaEngine::Material*)
{
    Managed::RaiseFormatted(System::InvalidOperationException::StaticClass(), "Can't set the material on %s", GetClass().GetName());
}

namespace
{
// The material last read while a memo is open, with its texture and shader once asked.
struct MaterialReads
{
    // Counts nested memos, so an inner one that closes does not end the outer one.
    int32_t open = 0;
    Managed::Ref<VornaEngine::Material> material;
    Managed::Ref<VornaEngine::Texture> texture;
    Managed::Ref<VornaEngine::Object> shader;
    bool hasTexture = false;
    bool hasShader = false;

    void Forget()
    {
        material = nullptr;
        texture = nullptr;
        shader = nullptr;
        hasTexture = hasShader = false;
    }

    // Whether an open memo serves this material (it then remembers it as the last one read).
    bool Serves(VornaEngine::Material* read)
    {
        if (open == 0)
            return false;
        // There is a single slot: reading materials A, B, A in turn asks the first one again. The
        // memo pays off when widgets with the same material are read one after another.
        if (material.Get() != read)
        {
            Forget();
            material = read;
        }
        return true;
    }
};

MaterialReads& GetMaterialReads()
{
    static MaterialReads s_Reads;
    return s_Reads;
}

// The widget whose texture and shader ReadDrawInputs is reading, and its material (held there).
// A read nested in those ends the note early; the outer reads then ask for the material again.
struct DrawInputRead
{
    const UIWidget* widget = nullptr;
    VornaEngine::Material* material = nullptr;
};

DrawInputRead s_DrawInputRead;

// Ends the note however the reads end.
struct DrawInputNote
{
    DrawInputNote(const UIWidget* widget, VornaEngine::Material* material) { s_DrawInputRead = DrawInputRead{widget, material}; }
    ~DrawInputNote() { s_DrawInputRead = DrawInputRead{}; }
    DrawInputNote(const DrawInputNote&) = delete;
    DrawInputNote& operator=(const DrawInputNote&) = delete;
};

// Whether the base texture and shader reads of this material would answer from the memo without
// asking anything: an open memo holds the live material and has already asked it (asked).
bool MemoHolds(const MaterialReads& reads, const VornaEngine::Material* material, bool asked)
{
    // The liveness test comes last and covers a material destroyed while the memo still holds it.
    return asked && reads.open != 0 && reads.material.Get() == material && VornaEngine::Object::OperatorBool(material);
}

// The same for the widget ReadDrawInputs is reading, with the material it read.
bool MemoAnswers(const UIWidget* widget, const MaterialReads& reads, bool asked)
{
    return s_DrawInputRead.widget == widget && MemoHolds(reads, s_DrawInputRead.material, asked);
}

// A base read of the material (its texture or shader, by ask): kept in the open memo's slot once
// asked, asked each time while no memo is open.
template <class Value, class Ask>
Managed::Ref<Value> ReadThroughMemo(VornaEngine::Material* material, Managed::Ref<Value> MaterialReads::*slot,
                                    bool MaterialReads::*asked, Ask ask)
{
    if (!VornaEngine::Object::OperatorBool(material))
        return nullptr;
    MaterialReads& reads = GetMaterialReads();
    if (!reads.Serves(material))
        return ask(material);
    if (!(reads.*asked))
    {
        // The flag is set after the answer is in, so a read that raises is repeated next time. A
        // null answer counts as asked and is served as null.
        reads.*slot = ask(material);
        reads.*asked = true;
    }
    return reads.*slot;
}
}

UIWidget::DrawInputs UIWidget::ReadDrawInputs()
{
    // Asked once for all three inputs. The note below lets the base GetMainTexture and GetShader
    // use this material instead of calling the virtual GetMaterial again.
    Managed::Ref<VornaEngine::Material> material = GetMaterial();
    // The note keeps a raw pointer. It stays valid after material is moved from, because the
    // result's first member holds the reference by the time the texture and shader are read.
    const DrawInputNote note(this, material.Get());
    // A braced list reads in order: the texture, then the shader.
    return DrawInputs{std::move(material), GetMainTexture(), GetShader()};
}

// Hands out the memo's texture and shader as raw pointers without taking references. They last
// only while the memo stays open on this material. False means that at least one of them is not
// known yet, and inputs is left untouched.
bool UIWidget::BorrowMemoReads(BorrowedDrawInputs& inputs)
{
    // As GetMainTexture and GetShader answer with ReadDrawInputs' note on this material.
    if (!VornaEngine::Object::OperatorBool(inputs.material))
    {
        // No live material is a complete answer: both are null, as ReadThroughMemo would return.
        inputs.texture = nullptr;
        inputs.shader = nullptr;
        return true;
    }
    const MaterialReads& reads = GetMaterialReads();
    if (!MemoHolds(reads, inputs.material, reads.hasTexture && reads.hasShader))
        return false;
    inputs.texture = reads.texture.Get();
    inputs.shader = reads.shader.Get();
    return true;
}

// The result is a raw pointer that either the running ReadDrawInputs or the caller's held keeps
// alive, so held must outlive its use.
VornaEngine::Material* UIWidget::MaterialForReads(Managed::Ref<VornaEngine::Material>& held)
{
    if (s_DrawInputRead.widget == this)
        return s_DrawInputRead.material;
    held = GetMaterial();
    return held.Get();
}

UIWidget::MaterialReadMemo::MaterialReadMemo()
{
    ++GetMaterialReads().open;
}

UIWidget::MaterialReadMemo::~MaterialReadMemo()
{
    MaterialReads& reads = GetMaterialReads();
    // Only the outermost memo drops the references; until then a texture or shader changed on the
    // material would still be served with its old value.
    if (--reads.open == 0)
        reads.Forget();
}

// Makes the next read ask the material again while leaving open memos open. Needed after a change
// to the material's texture or shader inside a memo.
void UIWidget::ForgetMaterialReads()
{
    GetMaterialReads().Forget();
}

Managed::Ref<VornaEngine::Texture> UIWidget::GetMainTexture()
{
    // The quick path during ReadDrawInputs: the memo already knows the answer, so not even the
    // material has to be fetched.
    if (const MaterialReads& memo = GetMaterialReads(); MemoAnswers(this, memo, memo.hasTexture))
        return memo.texture;
    Managed::Ref<VornaEngine::Material> held;
    return ReadThroughMemo(MaterialForReads(held), &MaterialReads::texture, &MaterialReads::hasTexture,
                           [](VornaEngine::Material* material) { return material->GetMainTexture(); });
}

void UIWidget::SetMainTexture(VornaEngine::Texture*)
{
    Managed::RaiseFormatted(System::InvalidOperationException::StaticClass(), "Can't set the main texture on %s", GetClass().GetName());
}

Managed::Ref<VornaEngine::Object> UIWidget::GetShader()
{
    if (const MaterialReads& memo = GetMaterialReads(); MemoAnswers(this, memo, memo.hasShader))
        return memo.shader;
    Managed::Ref<VornaEngine::Material> held;
    return ReadThroughMemo(MaterialForReads(held), &MaterialReads::shader, &MaterialReads::hasShader,
                           [](VornaEngine::Material* material) { return Managed::Ref<VornaEngine::Object>(material->GetShader().Get()); });
}

void UIWidget::SetShader(VornaEngine::Object*)
{
    Managed::RaiseFormatted(System::InvalidOperationException::StaticClass(), "Can't set the shader on %s", GetClass().GetName());
}

// --- Corners and bounds ---

void UIWidget::LocalExtent(float& x0, float& y0, float& x1, float& y1) const
{
    // The pivot is the origin, so its offset sets where the rectangle starts. A widget of 100 by
    // 40 with offset (0.5, 0) spans -50 to 50 on x and 0 to 40 on y.
    const Vector2 po = GetPivotOffset();
    x0 = -po.x * float(width);
    y0 = -po.y * float(height);
    x1 = x0 + float(width);
    y1 = y0 + float(height);
}

// The corners run bottom left, top left, top right, bottom right. Size, centre and bounds readers
// count on 0 and 2 being opposite corners.
System::Array* UIWidget::GetCornersLocal()
{
    float x0, y0, x1, y1;
    LocalExtent(x0, y0, x1, y1);
    corners->At<Vector3>(0) = Vector3{x0, y0, 0.0f};
    corners->At<Vector3>(1) = Vector3{x0, y1, 0.0f};
    corners->At<Vector3>(2) = Vector3{x1, y1, 0.0f};
    corners->At<Vector3>(3) = Vector3{x1, y0, 0.0f};
    return corners.Get();
}

// Turns the local corners into world ones in place, so an array obtained from GetCornersLocal
// earlier now holds world points.
System::Array* UIWidget::GetCornersWorld()
{
    GetCornersLocal();
    Transform* transform = CachedTransformPointer();
    for (int32_t i = 0; i < 4; ++i)
        corners->At<Vector3>(i) = transform->TransformPoint(corners->At<Vector3>(i));
    return corners.Get();
}

VornaEngine::Vector3 UIWidget::GetWorldCornersMidpoint()
{
    // The local corners through the virtual reader: a label brings its size up to date first.
    System::Array& local = *GetCornersLocal();
    Transform* transform = CachedTransformPointer();
    return Vector3::LerpClamped(transform->TransformPoint(local.At<Vector3>(0)), transform->TransformPoint(local.At<Vector3>(2)), 0.5f);
}

// Gives the middles of the sides in the order left, top, right, bottom, which AnchoredEdge relies
// on. Without a live relativeTo they stay in world space. They go into the corners array and
// replace any corners read before.
System::Array* UIWidget::SidePoints(Transform* relativeTo)
{
    float x0, y0, x1, y1;
    LocalExtent(x0, y0, x1, y1);
    const float cx = (x0 + x1) * 0.5f;
    const float cy = (y0 + y1) * 0.5f;
    // Point conversions run no script: the widget's own cache holds the transform throughout.
    Transform* transform = CachedTransformPointer();
    const Vector3 local[4] = {{x0, cy, 0.0f}, {cx, y1, 0.0f}, {x1, cy, 0.0f}, {cx, y0, 0.0f}};
    const bool express = VornaEngine::Object::OperatorBool(relativeTo);
    // Gathered first: stored one by one between the calls, the array would be looked up again
    // after each.
    Vector3 sides[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 world = transform->TransformPoint(local[i]);
        sides[i] = express ? relativeTo->InverseTransformPoint(world) : world;
    }
    System::Array& out = *corners;
    for (int32_t i = 0; i < 4; ++i)
        out.At<Vector3>(i) = sides[i];
    return &out;
}

Vector2 UIWidget::GetSizeLocal()
{
    System::Array& c = *GetCornersLocal();
    const Vector3 size = c.At<Vector3>(2) - c.At<Vector3>(0);
    return Vector2{size.x, size.y};
}

Vector4 UIWidget::GetFillBounds()
{
    float x0, y0, x1, y1;
    LocalExtent(x0, y0, x1, y1);
    const Vector4& r = fillRegion;
    // The default fractions 0 and 1 return the edge itself, free of rounding from the
    // interpolation. Otherwise x and z place left and right, y and w bottom and top: from -50 to
    // 50, r.x = 0.25 puts the left edge at -25.
    const float left = r.x == 0.0f ? x0 : Mathf::LerpClamped(x0, x1, r.x);
    const float bottom = r.y == 0.0f ? y0 : Mathf::LerpClamped(y0, y1, r.y);
    const float right = r.z == 1.0f ? x1 : Mathf::LerpClamped(x0, x1, r.z);
    const float top = r.w == 1.0f ? y1 : Mathf::LerpClamped(y0, y1, r.w);
    return Vector4{left, bottom, right, top};
}

Vector3 UIWidget::GetCenterLocal()
{
    System::Array& c = *GetCornersLocal();
    return Vector3::LerpClamped(c.At<Vector3>(0), c.At<Vector3>(2), 0.5f);
}

Vector3 UIWidget::GetCenterWorld()
{
    return GetCachedTransform()->TransformPoint(GetCenterLocal());
}

VornaEngine::Bounds UIWidget::ComputeBounds()
{
    System::Array& c = *GetCornersLocal();
    // Starts as an empty box on a real corner; starting at the origin would pull the pivot into
    // the bounds even where it lies outside the rectangle.
    VornaEngine::Bounds bounds = VornaEngine::Bounds::Construct(c.At<Vector3>(0), Vector3::GetZero());
    for (int32_t i = 1; i < 4; ++i)
        bounds.EncapsulatePoint(c.At<Vector3>(i));
    return bounds;
}

// The box is aligned to the axes of relativeTo, so a rotated widget gets one larger than itself: a
// square of 100 turned by 45 degrees measures about 141 across. Without a live relativeTo the
// widget's own local bounds are returned.
VornaEngine::Bounds UIWidget::ComputeBoundsRelativeTo(Transform* relativeTo)
{
    if (!VornaEngine::Object::OperatorBool(relativeTo))
        return ComputeBounds();
    System::Array& c = *GetCornersWorld();
    const VornaEngine::Matrix4x4 toLocal = relativeTo->GetWorldToLocalMatrix();
    VornaEngine::Bounds bounds =
        VornaEngine::Bounds::Construct(VornaEngine::Matrix4x4::TransformPointAffine(toLocal, c.At<Vector3>(0)), Vector3::GetZero());
    for (int32_t i = 1; i < 4; ++i)
        bounds.EncapsulatePoint(VornaEngine::Matrix4x4::TransformPointAffine(toLocal, c.At<Vector3>(i)));
    return bounds;
}

// Sorts by depth, then by material, so widgets of equal depth that share a material end up side by
// side. Widgets without a material come last within their depth.
int32_t UIWidget::CompareInPanel(UIWidget* a, UIWidget* b)
{
    if (a->depth < b->depth)
        return -1;
    if (a->depth > b->depth)
        return 1;
    Managed::Ref<VornaEngine::Material> ma = a->GetMaterial();
    Managed::Ref<VornaEngine::Material> mb = b->GetMaterial();
    // Covers two missing materials as well, so past this point at most one of them is null.
    if (ma.Get() == mb.Get())
        return 0;
    if (!ma)
        return 1;
    if (!mb)
        return -1;
    return ma->ReadInstanceId() < mb->ReadInstanceId() ? -1 : 1;
}

// The panel order decides first; depth and material matter only between widgets whose panels
// compare as equal.
int32_t UIWidget::CompareAcrossPanels(UIWidget* a, UIWidget* b)
{
    const int32_t byPanel = UIPanel::CompareByDepth(a->panel.Get(), b->panel.Get());
    return byPanel != 0 ? byPanel : CompareInPanel(a, b);
}

// --- Placement ---

void UIWidget::PlaceRect(float x, float y, float w, float h)
{
    // The given x and y are the lower left corner in the parent's space, whereas the transform
    // sits at the pivot, so the pivot point is found first.
    const Vector2 po = GetPivotOffset();
    const float px = Mathf::LerpClamped(x, x + w, po.x);
    const float py = Mathf::LerpClamped(y, y + h, po.y);
    int32_t fw = WidgetFloorHalfUp(w);
    int32_t fh = WidgetFloorHalfUp(h);
    // A centred pivot needs an even size, or the edges would fall on half pixels. With x = 10 and
    // w = 101 the pivot at 60.5 goes to 61 and the width to 100, so the widget spans 11 to 111.
    if (po.x == 0.5f)
        fw &= ~1;
    if (po.y == 0.5f)
        fh &= ~1;
    fw = fw > GetSmallestWidth() ? fw : GetSmallestWidth();
    fh = fh > GetSmallestHeight() ? fh : GetSmallestHeight();
    Managed::Ref<Transform> transform = GetCachedTransform();
    const float z = transform->GetLocalPosition().z;
    transform->SetLocalPosition(Vector3{float(WidgetFloorHalfUp(px)), float(WidgetFloorHalfUp(py)), z});
    SetWidth(fw);
    SetHeight(fh);
    // On an anchored widget the anchors have to be aligned with the new edges too, because
    // ApplyAnchors works the rectangle out from them and would undo the placement.
    if (!GetHasAnyAnchor())
        return;
    Transform* parent = transform->GetParent().Get();
    if (VornaEngine::Object::OperatorBool(leftSide->anchorTarget.Get()))
        leftSide->AlignToX(parent, x);
    if (VornaEngine::Object::OperatorBool(rightSide->anchorTarget.Get()))
        rightSide->AlignToX(parent, x + w);
    if (VornaEngine::Object::OperatorBool(bottomSide->anchorTarget.Get()))
        bottomSide->AlignToY(parent, y);
    if (VornaEngine::Object::OperatorBool(topSide->anchorTarget.Get()))
        topSide->AlignToY(parent, y + h);
}

// Finds one edge in the parent's space. With side points, the fraction picks a place between
// opposite sides: from 0 to 200, a fraction of 0.25 and an offset of 10 give 60. If the target has
// no side points, its projected position is used and the fraction plays no part.
float UIWidget::AnchoredEdge(SideAnchor& side, Transform* parent, bool vertical)
{
    if (System::Array* sides = side.SidePoints(parent))
    {
        const float edge = vertical ? XeloMath::Lerp(sides->At<Vector3>(3).y, sides->At<Vector3>(1).y, side.fraction)
                                    : XeloMath::Lerp(sides->At<Vector3>(0).x, sides->At<Vector3>(2).x, side.fraction);
        return edge + float(side.pixelOffset);
    }
    const Vector3 target = ProjectTarget(&side, parent);
    return (vertical ? target.y : target.x) + float(side.pixelOffset);
}

void UIWidget::ApplyAnchors()
{
    // The widget's own cache holds the transform; it is last used to move the widget.
    Transform* transform = CachedTransformPointer();
    const Vector3 pos = transform->GetLocalPosition();
    const Vector2 po = GetPivotOffset();
    Transform* parent = ParentTransformPointer();
    float left, right, bottom, top;
    Object* target = leftSide->anchorTarget.Get();
    // If all four sides share a target, the edges are worked out together in one go; otherwise
    // each side is resolved by itself.
    const bool oneTarget = VornaEngine::Object::OperatorEquals(target, rightSide->anchorTarget.Get()) &&
                           VornaEngine::Object::OperatorEquals(target, bottomSide->anchorTarget.Get()) &&
                           VornaEngine::Object::OperatorEquals(target, topSide->anchorTarget.Get());
    if (oneTarget)
    {
        Vector3 projected;
        // False only if the edges could not be taken directly, culling is on and the projected
        // point has a negative z. The projected point is looked at only after EdgesFromOneTarget
        // returned false.
        inFrontOfCamera = EdgesFromOneTarget(parent, left, right, bottom, top, projected) || !cullWhenOffPanel || projected.z >= 0.0f;
    }
    else
    {
        inFrontOfCamera = true;
        // Sides without an anchor keep their present place, worked out from the position, pivot
        // and size.
        const float ownLeft = pos.x - po.x * float(width);
        const float ownBottom = pos.y - po.y * float(height);
        left = VornaEngine::Object::OperatorBool(leftSide->anchorTarget.Get()) ? AnchoredEdge(*leftSide, parent, false) : ownLeft;
        right = VornaEngine::Object::OperatorBool(rightSide->anchorTarget.Get()) ? AnchoredEdge(*rightSide, parent, false) : ownLeft + float(width);
        bottom = VornaEngine::Object::OperatorBool(bottomSide->anchorTarget.Get()) ? AnchoredEdge(*bottomSide, parent, true) : ownBottom;
        top = VornaEngine::Object::OperatorBool(topSide->anchorTarget.Get()) ? AnchoredEdge(*topSide, parent, true) : ownBottom + float(height);
    }
    const Vector3 newPos{WidgetRound(Mathf::LerpClamped(left, right, po.x)), WidgetRound(Mathf::LerpClamped(bottom, top, po.y)), pos.z};
    int32_t w = WidgetFloorHalfUp(right - left);
    int32_t h = WidgetFloorHalfUp(top - bottom);
    // The derived side replaces what the anchors gave for it. A zero aspect is skipped, as ByWidth
    // divides by it.
    if (aspectMode != Free && aspect != 0.0f)
    {
        if (aspectMode == ByHeight)
            w = Mathf::RoundToInteger(float(h) * aspect);
        else if (aspectMode == ByWidth)
            h = Mathf::RoundToInteger(float(w) / aspect);
    }
    // Comes after the aspect step, so the smallest size wins over the aspect if the two disagree.
    w = w > GetSmallestWidth() ? w : GetSmallestWidth();
    h = h > GetSmallestHeight() ? h : GetSmallestHeight();
    // A squared distance of 0.001 is about 0.03 units. Below that the transform is not written, so
    // a widget at rest is not disturbed each time its anchors are applied.
    if ((pos - newPos).GetSquaredMagnitude() > 0.001f)
    {
        transform->SetLocalPosition(newPos);
        if (inFrontOfCamera)
            geometryStale = true;
    }
    // The fields are written directly: SetWidth and SetHeight would send an anchored widget
    // through ResizeAnchoredAxis. The geometry goes stale only if the widget is in front of the
    // camera.
    if (w != width || h != height)
    {
        width = w;
        height = h;
        if (inFrontOfCamera)
            geometryStale = true;
        ResizeColliderIfAsked();
    }
}

// --- Life cycle ---

void UIWidget::Awake()
{
    UIAnchoredRect::Awake();
    gameRunning = VornaEngine::Application::GetIsPlaying();
}

void UIWidget::OnRegister()
{
    UIAnchoredRect::OnRegister();
    RemoveFromPanel();
    // Makes the first tracking pass record the corners without comparing them with old ones.
    movedInPanel = true;
    Managed::Ref<Transform> transform = GetCachedTransform();
    // A size of exactly 100 by 100 with a long scale is read as a size kept in the scale: scale
    // (200, 50, 1) becomes width 200 and height 50. The scale is set to one only after it has been
    // read, and then no longer meets the condition.
    if (width == 100 && height == 100 && transform->GetLocalScale().GetMagnitude() > 8.0f)
    {
        ConvertScaleToSize();
        transform->SetLocalScale(Vector3::GetOne());
    }
    Update();
}

void UIWidget::ConvertScaleToSize()
{
    const Vector3 scale = GetCachedTransform()->GetLocalScale();
    // A mirrored widget has a negative scale, but its size must be positive: -64 becomes 64.
    width = Mathf::AbsInt(Mathf::RoundToInteger(scale.x));
    height = Mathf::AbsInt(Mathf::RoundToInteger(scale.y));
    XeloTools::FitWidgetCollider(GetCachedGameObject().Get(), true);
}

void UIWidget::SetRenderHandler(UIDrawCall::RenderHandler* value)
{
    // Setting null when no handler is set counts as no change.
    const bool same = renderHandler ? renderHandler->Equals(value) : value == nullptr;
    if (same)
        return;
    UIDrawCall* drawCall = ownDrawCall.Get();
    // The old handler has to leave the draw call while renderHandler still names it. Other
    // handlers on beforeRender stay in place.
    if (Object::OperatorBool(drawCall) && drawCall->beforeRender && renderHandler)
        drawCall->beforeRender = Managed::Cast<UIDrawCall::RenderHandler>(
            System::MulticastDelegate::Remove(drawCall->beforeRender.Get(), renderHandler.Get()).Get());
    renderHandler = value;
    if (Object::OperatorBool(drawCall))
        drawCall->beforeRender = Managed::Cast<UIDrawCall::RenderHandler>(
            System::MulticastDelegate::Combine(drawCall->beforeRender.Get(), value).Get());
}

// Rounds the local position and reduces the scale to its sign, which keeps a mirrored widget
// mirrored: (-1.3, 0.98, 2) becomes (-1, 1, 1).
void UIWidget::SnapToPixels()
{
    Managed::Ref<Transform> transform = GetCachedTransform();
    transform->SetLocalPosition(XeloTools::RoundVector(transform->GetLocalPosition()));
    const Vector3 scale = transform->GetLocalScale();
    transform->SetLocalScale(Vector3{Mathf::SignOf(scale.x), Mathf::SignOf(scale.y), 1.0f});
}

VORNA_CLASS_BEGIN(UIWidget::HitTestHandler, "", "HitTestHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIWidget);
    c.AbstractMethod<bool(VornaEngine::Vector3)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIWidget::MovedHandler, "", "MovedHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIWidget);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIWidget::FillHandler, "", "FillHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIWidget);
    c.AbstractMethod<void(UIWidget*, int32_t, GrowList<VornaEngine::Vector3>*, GrowList<VornaEngine::Vector2>*,
                          GrowList<VornaEngine::Color32>*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIWidget, "", "UIWidget", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Widget");
    VORNA_FIELD(color).Public();
    VORNA_FIELD(pivot).Public();
    VORNA_FIELD(width).Public();
    VORNA_FIELD(height).Public();
    VORNA_FIELD(depth).Public();
    VORNA_FIELD(onMoved).Public();
    VORNA_FIELD(afterFill).Public();
    // Not public, unlike the fields around it: scripts go through the renderHandler property,
    // whose setter keeps the draw call's beforeRender in step.
    VORNA_FIELD(renderHandler);
    VORNA_FIELD(resizeColliderWithSize).Public();
    VORNA_FIELD(cullWhenOffPanel).Public();
    VORNA_FIELD(aspectMode).Public();
    VORNA_FIELD(aspect).Public();
    VORNA_FIELD(hitTest).Public();
    VORNA_FIELD(panel).Public();
    VORNA_FIELD(ownDrawCall).Public();
    VORNA_FIELD(geometryBuffer).Public();
    VORNA_FIELD(regeneratesGeometry);
    VORNA_FIELD(gameRunning);
    VORNA_FIELD(fillRegion);
    VORNA_FIELD(toPanelMatrix);
    VORNA_FIELD(alphaVisible);
    VORNA_FIELD(panelVisible);
    VORNA_FIELD(inFrontOfCamera);
    VORNA_FIELD(appliedAlpha);
    VORNA_FIELD(movedInPanel);
    VORNA_FIELD(corners);
    VORNA_FIELD(alphaStamp);
    VORNA_FIELD(matrixStamp);
    VORNA_FIELD(lastCornerMin);
    VORNA_FIELD(lastCornerMax);
    VORNA_FIELD(upwardPanel);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_color", GetColor);
    VORNA_NAMED_METHOD("set_color", SetColor);
    VORNA_NAMED_METHOD("get_alpha", GetAlpha).Override();
    VORNA_NAMED_METHOD("set_alpha", SetAlpha).Override();
    VORNA_NAMED_METHOD("get_pivotOffset", GetPivotOffset);
    VORNA_NAMED_METHOD("get_pivot", GetPivot);
    VORNA_NAMED_METHOD("set_pivot", SetPivot);
    // Both pivot properties read the same value; they differ only in whether setting them shifts
    // the transform.
    VORNA_NAMED_METHOD("get_pivotNoMove", GetPivot);
    VORNA_NAMED_METHOD("set_pivotNoMove", SetPivotNoMove);
    VORNA_NAMED_METHOD("get_width", GetWidth);
    VORNA_NAMED_METHOD("set_width", SetWidth);
    VORNA_NAMED_METHOD("get_height", GetHeight);
    VORNA_NAMED_METHOD("set_height", SetHeight);
    VORNA_NAMED_METHOD("get_renderHandler", GetRenderHandler);
    VORNA_NAMED_METHOD("set_renderHandler", SetRenderHandler);
    VORNA_NAMED_METHOD("get_depth", GetDepth);
    VORNA_NAMED_METHOD("set_depth", SetDepth);
    VORNA_NAMED_METHOD("get_hitDepth", GetHitDepth);
    VORNA_NAMED_METHOD("get_fillRegion", GetFillRegion);
    VORNA_NAMED_METHOD("set_fillRegion", SetFillRegion);
    VORNA_NAMED_METHOD("get_isDrawn", GetIsDrawn);
    VORNA_NAMED_METHOD("get_hasGeometry", GetHasGeometry);
    VORNA_NAMED_METHOD("get_centerLocal", GetCenterLocal);
    VORNA_NAMED_METHOD("get_centerWorld", GetCenterWorld);
    VORNA_NAMED_METHOD("get_relativeScale", GetRelativeScale)
        .Attribute<System::ObsoleteAttribute>("There is no relative scale anymore. Widgets now have width and height instead");
    VORNA_NAMED_METHOD("get_hasCollider", GetHasCollider);
    VORNA_METHOD(FitCollider);
    VORNA_METHOD(SetDimensions);
    VORNA_METHOD(ComputeBounds);
    // Registered as a second ComputeBounds, so the two C++ names form one overloaded method in the
    // managed class.
    VORNA_NAMED_METHOD("ComputeBounds", ComputeBoundsRelativeTo);
    VORNA_METHOD(CompareInPanel);
    VORNA_METHOD(CompareAcrossPanels);
    VORNA_METHOD(FindOrCreatePanel);
    VORNA_METHOD(RemoveFromPanel);
    VORNA_METHOD(MatchPanelLayer);
    VORNA_METHOD(MarkDrawCallDirty);
    VORNA_METHOD(SetVisibility);
    VORNA_METHOD(TrackTransform);
    VORNA_METHOD(RefreshGeometry);
    VORNA_METHOD(AppendGeometry);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(OnApplicationPause);
    // Methods marked Virtual are introduced by this class for subclasses to replace, whereas those
    // marked Override replace one of a base class.
    VORNA_NAMED_METHOD("get_shader", GetShader).Virtual();
    VORNA_NAMED_METHOD("set_shader", SetShader).Virtual();
    VORNA_NAMED_METHOD("get_mainTexture", GetMainTexture).Virtual();
    VORNA_NAMED_METHOD("set_mainTexture", SetMainTexture).Virtual();
    VORNA_NAMED_METHOD("get_sizeLocal", GetSizeLocal).Virtual();
    VORNA_NAMED_METHOD("get_fillBounds", GetFillBounds).Virtual();
    VORNA_NAMED_METHOD("get_material", GetMaterial).Virtual();
    VORNA_NAMED_METHOD("set_material", SetMaterial).Virtual();
    VORNA_METHOD(MarkChanged).Virtual();
    VORNA_METHOD(ConvertScaleToSize).Virtual();
    VORNA_METHOD(SnapToPixels).Virtual();
    VORNA_NAMED_METHOD("get_smallestWidth", GetSmallestWidth).Virtual();
    VORNA_NAMED_METHOD("get_smallestHeight", GetSmallestHeight).Virtual();
    VORNA_NAMED_METHOD("get_borderInsets", GetBorderInsets).Virtual();
    VORNA_NAMED_METHOD("set_borderInsets", SetBorderInsets).Virtual();
    VORNA_METHOD(FillGeometry).Virtual();
    VORNA_METHOD(ChainAlphaForFrame).Override();
    VORNA_NAMED_METHOD("get_cornersLocal", GetCornersLocal).Override();
    VORNA_NAMED_METHOD("get_cornersWorld", GetCornersWorld).Override();
    VORNA_METHOD(FlagChanged).Override();
    VORNA_METHOD(SidePoints).Override();
    VORNA_METHOD(OnRegister).Override();
    VORNA_METHOD(Awake).Override();
    VORNA_METHOD(ApplyAnchors).Override();
    VORNA_METHOD(PlaceRect).Override();
    VORNA_METHOD(ParentChanged).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnStarted).Override();
    VORNA_METHOD(OnFrame).Override();
    VORNA_METHOD(RecomputeFinalAlpha);
    VORNA_METHOD(InheritedAlpha);
VORNA_CLASS_END
