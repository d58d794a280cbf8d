/*
 * Keeps an element's local position and cached rectangle in step with its anchors, anchored
 * position, size delta and pivot. A layout setter, a load or a change of parent ends in
 * MarkRectDirty, which recomputes this rectangle through UpdateRect and goes down to the children
 * only when it changed. In the other direction, a position written from outside arrives in
 * OnTransformChanged and is turned back into an anchored position. The layout's own position
 * writes are announced with kTransformMachineryChanged, so that handler ignores them and the two
 * directions do not feed each other.
 */
#include "Runtime/Transform/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace recttransform
{
const RectTransformScriptingHooks* s_ScriptingHooks = nullptr;

IMPLEMENT_OBJECT_SERIALIZE(UI::RectTransform, s_RectTransformTransfer);

// The change bits travel in the message's intValue. The unchecked cast holds because the handler
// is registered for this class ID.
void OnRectTransformChanged(Object& receiver, int32_t, MessageData& data)
{
    static_cast<UI::RectTransform&>(receiver).OnTransformChanged(data.data.intValue);
}

void InitializeRectTransformClass()
{
    RegisterObjectTransferFunctions(UI::RectTransform::kClassID, &s_RectTransformTransfer);
    RegisterMessageHandler(UI::RectTransform::kClassID, kOnTransformChanged, &OnRectTransformChanged, kMessageParamInt);
}

void CleanupRectTransformClass()
{
    RegisterObjectTransferFunctions(UI::RectTransform::kClassID, nullptr);
}

bool CompareApproximatelyFloat(float a, float b)
{
    // The relative part takes over above a magnitude of 80: near 10 the tolerance is 8e-5, near
    // 1000 it is 1e-3. A NaN compares unequal to everything, itself included.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8e-5f);
    return std::fabs(b - a) < tolerance;
}

void SendDimensionsChange(Transform& transform)
{
    MessageData none;
    transform.SendMessage(kOnRectTransformDimensionsChange, none);
}
}

bool CompareApproximatelyVector2(const Vector2f& a, const Vector2f& b)
{
    return recttransform::CompareApproximatelyFloat(a.x, b.x) && recttransform::CompareApproximatelyFloat(a.y, b.y);
}

void SetRectTransformScriptingHooks(const RectTransformScriptingHooks* hooks)
{
    // Only the pointer is kept, so the table must outlive its use here; null switches the calls
    // off.
    recttransform::s_ScriptingHooks = hooks;
}

namespace UI
{
IMPLEMENT_OBJECT_CLASS(RectTransform, &recttransform::InitializeRectTransformClass, nullptr, &recttransform::CleanupRectTransformClass)

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode), m_AnchorMin(0.5f, 0.5f), m_AnchorMax(0.5f, 0.5f), m_SizeDelta(100.0f, 100.0f), m_Pivot(0.5f, 0.5f),
      m_RectDirty(1)
{
}

RectTransform::~RectTransform() = default;

// Both anchors at 0.5 leave no span between them, so these defaults give a 100 by 100 rectangle
// whatever the size of the parent.
void RectTransform::Reset()
{
    Super::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Size messages go out only when mode has none of the bits of 0xD: a mode of 2 notifies, a
    // mode of 1 does not.
    MarkRectDirty((mode & 0xD) == 0);
    SendReapplyDrivenProperties();
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (operation == kDeactivateComponentWillBeDestroyed)
    {
        MessageData none;
        // The broadcast reaches the whole subtree, and only for the removal of the component, not
        // for a mere deactivation.
        BroadcastMessage(kOnRectTransformRemoved, none);
    }
    SendReapplyDrivenProperties();
}

const Rectf& RectTransform::GetRect()
{
    // The flag starts at 1 and UpdateRectFrom clears it, so this serves a read that comes before
    // the first layout.
    if (m_RectDirty != 0)
        UpdateRect(true);
    return m_Rect;
}

void RectTransform::SetVectorAndRelayout(Vector2f& stored, const Vector2f& value)
{
    // A step within the tolerance is dropped, not accumulated: with 10 stored, 10.00005 leaves 10
    // in place and sends nothing.
    if (CompareApproximatelyVector2(stored, value))
        return;
    stored = value;
    MarkRectDirty(true);
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    SetVectorAndRelayout(m_AnchorMin, value);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    SetVectorAndRelayout(m_AnchorMax, value);
}

void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    SetVectorAndRelayout(m_AnchoredPosition, value);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    SetVectorAndRelayout(m_SizeDelta, value);
}

void RectTransform::SetPivot(const Vector2f& value)
{
    SetVectorAndRelayout(m_Pivot, value);
}

// Reading the parent's rectangle may first lay out a parent that is still dirty, which in turn may
// do the same further up.
Rectf RectTransform::CalculateParentSpaceRect()
{
    Rectf parent;
    Transform* father = GetParent();
    if (father != nullptr && father->GetClassID() == kClassID)
        parent = static_cast<RectTransform*>(father)->GetRect();
    return ParentSpaceRectWithin(parent);
}

Rectf RectTransform::ParentSpaceRectWithin(const Rectf& parent) const
{
    const Vector2f minRef(parent.x + parent.width * m_AnchorMin.x, parent.y + parent.height * m_AnchorMin.y);
    const Vector2f maxRef(parent.x + parent.width * m_AnchorMax.x, parent.y + parent.height * m_AnchorMax.y);
    // The pivot ends up at the pivot's fraction of the anchor span plus the anchored position. For
    // a parent from -200 to 200, anchors 0 and 1, a size delta of -20, pivot 0.5 and no offset, x
    // is -200 + 10 = -190 and the width 400 - 20 = 380.
    return Rectf(minRef.x + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x, minRef.y + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y,
                 maxRef.x - minRef.x + m_SizeDelta.x, maxRef.y - minRef.y + m_SizeDelta.y);
}

Vector3f RectTransform::CalculateLocalPosition(const Rectf& parentSpaceRect) const
{
    return Vector3f(parentSpaceRect.x + parentSpaceRect.width * m_Pivot.x, parentSpaceRect.y + parentSpaceRect.height * m_Pivot.y,
                    GetLocalPosition().z);
}

// The local position lives in the hierarchy storage, which must therefore exist before the layout
// reads or writes it.
uint32_t RectTransform::UpdateRect(bool notify)
{
    EnsureHierarchy();
    return UpdateRectFrom(CalculateParentSpaceRect(), notify);
}

uint32_t RectTransform::UpdateRectFrom(const Rectf& parentSpace, bool notify)
{
    const Vector3f current = GetLocalPosition();
    // For x 10, width 100 and pivot 0.25 the local position becomes 35, and the rectangle,
    // measured from the pivot, starts at 10 - 35 = -25.
    const Vector3f wanted(parentSpace.x + parentSpace.width * m_Pivot.x, parentSpace.y + parentSpace.height * m_Pivot.y, current.z);
    uint32_t result = 0;
    if (current != wanted)
    {
        // Written silently, then announced with the machinery bit: a plain SetLocalPosition would
        // reach OnTransformChanged as an outside move.
        SetLocalPositionNoNotify(wanted);
        if (notify)
            SendTransformChanged(kTransformMachineryChanged | kPositionChanged);
        result |= kRectLocalPositionChanged;
    }
    const Rectf rect(parentSpace.x - wanted.x, parentSpace.y - wanted.y, parentSpace.width, parentSpace.height);
    // The offset counts as well as the size: moving the pivot from 0.5 to 0 at width 100 shifts x
    // from -50 to 0 and reports kRectDimensionsChanged.
    if (rect != m_Rect)
    {
        m_Rect = rect;
        result |= kRectDimensionsChanged;
    }
    m_RectDirty = 0;
    return result;
}

void RectTransform::UpdateChildRects(bool notify)
{
    for (size_t i = 0; i < GetChildrenCount(); ++i)
    {
        Transform& child = GetChild(i);
        // A plain transform ends the descent, because rectangles below it are laid out against an
        // empty parent and do not depend on this one.
        if (child.GetClassID() != kClassID)
            continue;
        RectTransform& rectChild = static_cast<RectTransform&>(child);
        rectChild.EnsureHierarchy();
        // This rect, the child's parent, was laid out before its children (and is read again for
        // each, since a child's size message may lay it out anew).
        if ((rectChild.UpdateRectFrom(rectChild.ParentSpaceRectWithin(m_Rect), true) & kRectDimensionsChanged) == 0)
            continue;
        if (rectChild.GetChildrenCount() != 0)
            rectChild.UpdateChildRects(notify);
        // In this method notify governs only the size messages; the position message of a child
        // that moved is sent regardless.
        if (notify)
            recttransform::SendDimensionsChange(rectChild);
    }
}

// Despite the name nothing is deferred: the layout is recomputed at once, and the dirty flag is
// clear afterwards.
void RectTransform::MarkRectDirty(bool notify)
{
    if ((UpdateRect(notify) & kRectDimensionsChanged) == 0)
        return;
    UpdateChildRects(notify);
    if (notify)
        recttransform::SendDimensionsChange(*this);
}

void RectTransform::OnTransformChanged(int32_t changeBits)
{
    const uint32_t bits = static_cast<uint32_t>(changeBits);
    if (bits & kParentChanged)
    {
        MarkRectDirty(true);
        return;
    }
    // Passes only a position change without the machinery or sibling bit. A rotation or scale bit
    // alongside does not matter, so a SetLocalTRS call gets through.
    if ((bits & (kTransformMachineryChanged | kSiblingOrderChanged | kPositionChanged)) != kPositionChanged)
        return;
    const Rectf parentSpace = CalculateParentSpaceRect();
    const Vector3f position = GetLocalPosition();
    // The layout run backwards: if it puts the pivot at 35 and the position is now 45, an anchored
    // position of 5 becomes 15. An unchanged local position gives a difference of about zero,
    // which SetAnchoredPosition drops.
    const Vector2f moved(m_AnchoredPosition.x + (position.x - (parentSpace.x + parentSpace.width * m_Pivot.x)),
                         m_AnchoredPosition.y + (position.y - (parentSpace.y + parentSpace.height * m_Pivot.y)));
    if (bits & kMovedByCanvas)
        m_AnchoredPosition = moved;
    else
        SetAnchoredPosition(moved);
}

void RectTransform::SaveRectForReparent(Vector3f& worldPosition, Rectf& rect)
{
    if (m_RectDirty != 0)
        UpdateRect(true);
    worldPosition = GetPosition();
    rect = m_Rect;
}

void RectTransform::RestoreRectAfterReparent(const Vector3f& worldPosition, const Rectf& rect, bool notify)
{
    // The first update shows what size the new parent gives. If stretched anchors make it 300 wide
    // where 100 was saved, the size delta drops by 200, and the second update brings the rectangle
    // back to 100.
    UpdateRect(notify);
    m_SizeDelta = m_SizeDelta + Vector2f(rect.width - m_Rect.width, rect.height - m_Rect.height);
    UpdateRect(notify);
    const Vector3f offset = worldPosition - GetPosition();
    Transform* father = GetParent();
    // The world offset is a direction, so only the 3x3 part of the matrix applies. The anchored
    // position is measured in the parent's space, hence the father's matrix.
    const Matrix3x3f toLocal((father != nullptr ? *father : static_cast<Transform&>(*this)).GetWorldToLocalMatrix());
    const Vector3f local = toLocal.MultiplyVector3(offset);
    m_AnchoredPosition = m_AnchoredPosition + Vector2f(local.x, local.y);
    MarkRectDirty(notify);
}

void RectTransform::SaveStateBeforeReparent()
{
    SaveRectForReparent(m_ReparentWorldPosition, m_ReparentRect);
}

void RectTransform::RestoreStateAfterReparent()
{
    RestoreRectAfterReparent(m_ReparentWorldPosition, m_ReparentRect, true);
}

void RectTransform::FitToSprite()
{
    // Only a sprite renderer (class 212) on the game object sizes the element to its sprite, and
    // this engine registers no such class: a new rect transform keeps its defaults.
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (recttransform::s_ScriptingHooks != nullptr)
        recttransform::s_ScriptingHooks->sendReapplyDrivenProperties(*this);
}
}
