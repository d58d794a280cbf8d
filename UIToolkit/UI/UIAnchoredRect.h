// UIAnchoredRect: the base of widgets and panels. Four side anchors tie its edges to other
// rects, transforms or camera views and are re-evaluated on enable, every frame or once; the
// frame stamp makes a rect that others anchor to evaluate first and only once per frame. It
// caches its game object, transform, nearest rect ancestor, root and the camera of its layer,
// and keeps the rects whose nearest rect ancestor it is.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/GrowList.h"

class UIRoot;

namespace System
{
class Array;
}

class UIAnchoredRect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIAnchoredRect, VornaEngine::GameBehaviour)
public:
    enum AnchorTiming : int32_t
    {
        EachEnable = 0,
        EachFrame = 1,
        FirstUpdate = 2,
    };

    // Ties one edge to a point between two opposite sides of a target: fraction 0 the left or
    // bottom side, 1 the right or top side, plus a whole-pixel offset.
    class SideAnchor : public System::Object
    {
        VORNA_CLASS(SideAnchor, System::Object)
    public:
        void Construct() {}
        void ConstructWithFraction(float initialFraction) { fraction = initialFraction; }

        // The offset is floored after adding 0.5.
        void Set(float newFraction, float offset);
        void SetWithTarget(VornaEngine::Transform* target, float newFraction, float offset);
        // The pair whose offset is strictly the smallest in magnitude; a tie takes the third.
        void SetToClosest(float a0, float a1, float a2) { SetToClosestOf(0.0f, 0.5f, 1.0f, a0, a1, a2); }
        void SetToClosestOf(float r0, float r1, float r2, float a0, float a1, float a2);
        // The offset that puts the edge on that coordinate of the parent's space.
        void AlignToX(VornaEngine::Transform* parent, float localX);
        void AlignToY(VornaEngine::Transform* parent, float localY);
        // The target rect's side points, or a target camera's view sides, or null.
        System::Array* SidePoints(VornaEngine::Transform* relativeTo);

        Managed::Ref<VornaEngine::Transform> anchorTarget;
        float fraction = 0.0f;
        int32_t pixelOffset = 0;
        Managed::Ref<UIAnchoredRect> targetRect;
        Managed::Ref<VornaEngine::Camera> targetViewCamera;

    private:
        float AlignReference(VornaEngine::Transform* parent, bool vertical);
    };

    using RectList = GrowList<Managed::Ref<UIAnchoredRect>>;

    void Construct();

    Managed::Ref<VornaEngine::GameObject> GetCachedGameObject();
    Managed::Ref<VornaEngine::Transform> GetCachedTransform();
    Managed::Ref<VornaEngine::Camera> GetLayerCamera();
    bool GetAllSidesAnchored() const;
    bool GetHasAnyAnchor();
    Managed::Ref<UIAnchoredRect> GetParent();
    // The same two, unheld: for the per-frame passes, which use them only while this rect
    // holds them (no callee re-parents it or drops its transform).
    // Inline for the per-frame paths; a lost cache is refilled out of line.
    VornaEngine::Transform* CachedTransformPointer()
    {
        VornaEngine::Transform* cached = transformCache.Get();
        return VornaEngine::Object::OperatorBool(cached) ? cached : RefillTransformCache();
    }
    VornaEngine::Transform* RefillTransformCache();
    // Alive, enabled and its object active in the hierarchy (XeloTools::GetActiveAndEnabled), the
    // object read through this rect's own cache.
    bool GetActiveAndEnabled();
    // The engine functions of its two questions, taken once by a pass that asks many rects in a
    // row, and the same answer through them.
    struct ActiveAndEnabledCalls
    {
        VornaEngine::Behaviour::EnabledCall enabled;
        VornaEngine::GameObject::ActiveInHierarchyCall activeInHierarchy;
    };
    static const ActiveAndEnabledCalls& GetActiveAndEnabledCalls();
    // Inline: the batching passes and the event camera's hit checks ask it of every widget.
    __attribute__((always_inline)) bool GetActiveAndEnabledWith(const ActiveAndEnabledCalls& calls)
    {
        if (!VornaEngine::Object::OperatorBool(this) || !calls.enabled(this))
            return false;
        if (!VornaEngine::Object::OperatorBool(gameObjectCache.Get()))
            gameObjectCache = GetGameObject();
        return calls.activeInHierarchy(&*gameObjectCache);
    }
    // The nearest rect above, unheld; inline for the per-frame chain alpha, found out of line.
    UIAnchoredRect* ParentPointer() { return parentKnown ? parentCache.Get() : FindParentRect(); }
    // The own transform's parent, kept as the nearest rect above is (until the parent changes or
    // the rect is disabled or registered again), unheld for the per-frame passes.
    VornaEngine::Transform* ParentTransformPointer();
    Managed::Ref<UIRoot> GetRoot();
    float GetCameraPlaneDistance();

    virtual bool GetHasHorizontalAnchor() const;
    virtual bool GetHasVerticalAnchor() const;
    virtual bool GetAcceptsAnchors() { return true; }
    virtual float GetAlpha() = 0;
    virtual void SetAlpha(float value) = 0;
    virtual float ChainAlphaForFrame(int32_t frame) = 0;
    virtual System::Array* GetCornersLocal() = 0;
    virtual System::Array* GetCornersWorld() = 0;
    virtual void FlagChanged(bool includeChildren);
    virtual System::Array* SidePoints(VornaEngine::Transform* relativeTo);
    virtual void OnEnable();
    virtual void OnRegister();
    virtual void OnDisable();
    virtual void Awake();
    virtual void ApplyAnchors() = 0;
    virtual void PlaceRect(float x, float y, float width, float height) = 0;
    virtual void ParentChanged();
    virtual void OnStarted() = 0;
    virtual void OnFrame() {}

    void Start();
    void Update();
    // The engine's parent-changed message.
    void OnTransformParentChanged() { ParentChanged(); }

    // The target's position through its camera and this rect's camera, in relativeTo's space;
    // the local position when either camera is missing.
    VornaEngine::Vector3 ProjectTarget(SideAnchor* anchor, VornaEngine::Transform* relativeTo);
    // The edges when one target anchors all four sides: from its side points (true), or, when it
    // has none, from its projected position, which `projected` receives (false).
    bool EdgesFromOneTarget(VornaEngine::Transform* relativeTo, float& left, float& right, float& bottom, float& top,
                            VornaEngine::Vector3& projected);
    void RefreshAnchorsNow();
    void UpdateAnchorsForFrame(int32_t frame);
    void AnchorTo(VornaEngine::Transform* target);
    void AnchorToObject(VornaEngine::GameObject* target);
    void AnchorToWithOffsets(VornaEngine::GameObject* target, int32_t left, int32_t bottom, int32_t right, int32_t top);
    void AnchorToWithFractions(VornaEngine::GameObject* target, float left, float bottom, float right, float top);
    void AnchorToWithBoth(VornaEngine::GameObject* target, float leftFraction, int32_t leftOffset, float bottomFraction,
                          int32_t bottomOffset, float rightFraction, int32_t rightOffset, float topFraction, int32_t topOffset);
    // As above with the parent of the own transform as target.
    void AnchorToParent(float leftFraction, int32_t leftOffset, float bottomFraction, int32_t bottomOffset, float rightFraction,
                        int32_t rightOffset, float topFraction, int32_t topOffset);
    void PinToParentTopLeft(int32_t left, int32_t top, int32_t width, int32_t height);
    void CacheAnchorTargets();
    void RecacheAnchors();
    static void ResolveTargetCamera(SideAnchor* anchor);
    static System::Array& GetSidesBuffer();
    // Moves on whenever any rect wakes, is enabled or disabled or changes parent. Which panels an
    // active object's ancestors carry only changes through one of those (a panel is a rect; an
    // object or ancestor switched off disables the rects below), so a search up the hierarchy
    // made for an active, enabled rect holds while the stamp stays.
    static uint32_t GetHierarchyStamp() { return s_HierarchyStamp; }

    // First, in the cache line of the object's native pointer, which every active-and-enabled
    // question reads before it.
    Managed::Ref<VornaEngine::GameObject> gameObjectCache;
    Managed::Ref<SideAnchor> leftSide;
    Managed::Ref<SideAnchor> rightSide;
    Managed::Ref<SideAnchor> bottomSide;
    Managed::Ref<SideAnchor> topSide;
    int32_t anchorTiming = EachFrame;
    Managed::Ref<RectList> childRects;
    bool anchorsDue = true;
    int32_t anchorFrame = -1;
    bool anchorTargetsCached = false;
    Managed::Ref<UIRoot> rootCache;
    Managed::Ref<VornaEngine::Transform> parentTransformCache;
    bool parentTransformKnown = false;
    bool rootKnown = false;
    Managed::Ref<VornaEngine::Camera> anchorCamera;
    bool hasStarted = false;
    // Last, next to the fields a widget adds first: what the panels' pass reads of every quiet
    // widget every frame lies in few cache lines.
    Managed::Ref<VornaEngine::Transform> transformCache;
    Managed::Ref<UIAnchoredRect> parentCache;
    float chainAlpha = 1.0f;
    bool geometryStale = true;
    bool parentKnown = false;

private:
    UIAnchoredRect* FindParentRect();
    void SetAllTargets(VornaEngine::Transform* target);
    static Managed::Ref<System::Array> s_SidesBuffer;
    static inline uint32_t s_HierarchyStamp = 1;
};
