// The transform of user-interface elements: besides its pose it lays out a rectangle inside the
// parent's rectangle from two anchors, an anchored position, a size delta and a pivot, keeps the
// local position at the pivot of that rectangle and tells the game object when its size changed.
// A parent that is a plain Transform counts as an empty rectangle at the origin.
#pragma once

#include <cstdint>

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Transform/Transform.h"

namespace UI
{
class RectTransform;
}

// True when both components agree within max(1e-6 * max(|a|, |b|), 8e-5).
bool CompareApproximatelyVector2(const Vector2f& a, const Vector2f& b);

// What the rect transform asks of the scripting layer (a module above this one installs it).
struct RectTransformScriptingHooks
{
    // Calls the managed RectTransform.SendReapplyDrivenProperties with the transform's wrapper.
    void (*sendReapplyDrivenProperties)(UI::RectTransform& transform);
};
void SetRectTransformScriptingHooks(const RectTransformScriptingHooks* hooks);

enum : uint32_t
{
    kRectTransformVectorMetaFlags = 0x200000,
    // UpdateRect results.
    kRectLocalPositionChanged = 1,
    kRectDimensionsChanged = 2,
};

namespace UI
{
class RectTransform : public Transform
{
    DECLARE_OBJECT_CLASS(RectTransform, Transform, 224)
public:
    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void SmartReset() override { FitToSprite(); }
    void Deactivate(DeactivateOperation operation) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The rectangle in local space (origin at the pivot), recomputed first when dirty.
    const Rectf& GetRect();
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    bool IsRectDirty() const { return m_RectDirty != 0; }

    // Each stores and re-lays out unless the value is approximately the stored one.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);
    // Stores without any update (a transform component being replaced).
    void SetAnchoredPositionRaw(const Vector2f& value) { m_AnchoredPosition = value; }

    // Driven-property bookkeeping of the canvas: kept by the managed layer, nothing here.
    void SetDrivenBy(Object*) {}
    void SetDrivenProperties(uint32_t) {}
    Object* GetDrivenBy() const { return nullptr; }

    // The rectangle in the parent's local space.
    Rectf CalculateParentSpaceRect();
    // The pivot point of that rectangle with the current local z.
    Vector3f CalculateLocalPosition(const Rectf& parentSpaceRect) const;
    // kRectLocalPositionChanged | kRectDimensionsChanged as they happened.
    uint32_t UpdateRect(bool notify);
    // Updates this element and, when its size changed, its rect-transform descendants; size
    // notifications arrive bottom-up.
    void MarkRectDirty(bool notify);
    void OnTransformChanged(int32_t changeBits);

    void SaveRectForReparent(Vector3f& worldPosition, Rectf& rect);
    void RestoreRectAfterReparent(const Vector3f& worldPosition, const Rectf& rect, bool notify);
    // Sizes the element to its sprite renderer's sprite; this engine has no sprite renderer
    // class (212), so a new rect transform keeps its defaults.
    void FitToSprite();
    void SendReapplyDrivenProperties();

protected:
    void SaveStateBeforeReparent() override;
    void RestoreStateAfterReparent() override;

private:
    // Re-lays out the rect-transform children whose parent rectangle changed, deepest first.
    void UpdateChildRects(bool notify);
    // The rectangle in the parent's space for the parent's rectangle given.
    Rectf ParentSpaceRectWithin(const Rectf& parent) const;
    // UpdateRect for the rectangle in the parent's space given (the hierarchy must exist).
    uint32_t UpdateRectFrom(const Rectf& parentSpace, bool notify);
    void SetVectorAndRelayout(Vector2f& stored, const Vector2f& value);

    Rectf m_Rect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
    uint8_t m_RectDirty;
    // Kept across a change of parent.
    Vector3f m_ReparentWorldPosition;
    Rectf m_ReparentRect;
};

template<class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_Pivot, "m_Pivot", kRectTransformVectorMetaFlags);
}
}
