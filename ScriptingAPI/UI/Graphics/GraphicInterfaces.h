// The interfaces through which graphic elements, mesh effects, stencil masks, rectangular
// clippers and the graphic hit test meet without knowing each other's classes (operations in
// slot order). A graphic runs its draw material through the IMaterialAdjuster components of its
// object and its mesh through the IMeshModifier ones, in component order, and its hit test asks
// the IRaycastHitFilter ones; the clipper registry drives every IClipProvider once a frame.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Camera;
class GameObject;
class Material;
class Mesh;
class RectTransform;
}

namespace VornaEngine::UI
{
class VertexHelper;

// AdjustMaterial (base material) → the material to render with.
class IMaterialAdjuster : public System::Object
{
    VORNA_CLASS(IMaterialAdjuster, System::Object)
public:
    struct Calls
    {
        Managed::Ref<Material> (*adjustMaterial)(System::Object* self, Material* base);
    };
    template<class C>
    static constexpr Calls kCallsOf = {[](System::Object* self, Material* base) -> Managed::Ref<Material> {
        return static_cast<C*>(self)->AdjustMaterial(base);
    }};
    static const Calls kMetadataCalls;
};

// RefreshStencil.
class IStencilTarget : public System::Object
{
    VORNA_CLASS(IStencilTarget, System::Object)
public:
    struct Calls
    {
        void (*refreshStencil)(System::Object* self);
    };
    template<class C>
    static constexpr Calls kCallsOf = {[](System::Object* self) { static_cast<C*>(self)->RefreshStencil(); }};
    static const Calls kMetadataCalls;
};

// get_targetObject, RefreshClipping, get_targetRect, CullAgainst (clip rectangle, valid),
// ApplyClipRect (clip rectangle, valid).
class IClipTarget : public System::Object
{
    VORNA_CLASS(IClipTarget, System::Object)
public:
    struct Calls
    {
        Managed::Ref<GameObject> (*targetObject)(System::Object* self);
        void (*refreshClipping)(System::Object* self);
        Managed::Ref<RectTransform> (*targetRect)(System::Object* self);
        void (*cullAgainst)(System::Object* self, Rect clipRect, bool valid);
        void (*applyClipRect)(System::Object* self, Rect clipRect, bool valid);
    };
    template<class C>
    static constexpr Calls kCallsOf = {
        [](System::Object* self) -> Managed::Ref<GameObject> { return static_cast<C*>(self)->GetTargetObject(); },
        [](System::Object* self) { static_cast<C*>(self)->RefreshClipping(); },
        [](System::Object* self) -> Managed::Ref<RectTransform> { return static_cast<C*>(self)->GetTargetRect(); },
        [](System::Object* self, Rect clipRect, bool valid) { static_cast<C*>(self)->CullAgainst(clipRect, valid); },
        [](System::Object* self, Rect clipRect, bool valid) { static_cast<C*>(self)->ApplyClipRect(clipRect, valid); },
    };
    static const Calls kMetadataCalls;
};

// ApplyClipping.
class IClipProvider : public System::Object
{
    VORNA_CLASS(IClipProvider, System::Object)
public:
    struct Calls
    {
        void (*applyClipping)(System::Object* self);
    };
    template<class C>
    static constexpr Calls kCallsOf = {[](System::Object* self) { static_cast<C*>(self)->ApplyClipping(); }};
    static const Calls kMetadataCalls;
};

// AcceptsRaycastAt (screen point, event camera) → whether the hit stands.
class IRaycastHitFilter : public System::Object
{
    VORNA_CLASS(IRaycastHitFilter, System::Object)
public:
    struct Calls
    {
        bool (*acceptsRaycastAt)(System::Object* self, Vector2 screenPoint, Camera* eventCamera);
    };
    template<class C>
    static constexpr Calls kCallsOf = {[](System::Object* self, Vector2 screenPoint, Camera* eventCamera) {
        return static_cast<C*>(self)->AcceptsRaycastAt(screenPoint, eventCamera);
    }};
    static const Calls kMetadataCalls;
};

// ModifyMesh (Mesh), then ModifyMesh (VertexHelper): the two geometry routes of a graphic.
class IMeshModifier : public System::Object
{
    VORNA_CLASS(IMeshModifier, System::Object)
public:
    struct Calls
    {
        void (*modifyMesh)(System::Object* self, Mesh* mesh);
        void (*modifyVertices)(System::Object* self, VertexHelper* vertices);
    };
    template<class C>
    static constexpr Calls kCallsOf = {
        [](System::Object* self, Mesh* mesh) { static_cast<C*>(self)->ModifyMesh(mesh); },
        [](System::Object* self, VertexHelper* vertices) { static_cast<C*>(self)->ModifyMesh(vertices); },
    };
    static const Calls kMetadataCalls;
};
}
