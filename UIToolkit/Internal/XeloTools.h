// XeloTools: the toolkit's scene operations on game objects, hierarchies, layers and cameras.
// The view sides and corners are written into one shared array that the next call of either
// overwrites; callers copy what they keep.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace System
{
class Array;
}

class XeloTools : public System::Object
{
    VORNA_CLASS(XeloTools, System::Object)
public:
    static bool GetActive(VornaEngine::GameObject* gameObject);
    static bool GetActiveAndEnabled(VornaEngine::Behaviour* behaviour);
    // The same as GetActiveAndEnabled.
    static bool IsActive(VornaEngine::Behaviour* behaviour) { return GetActiveAndEnabled(behaviour); }

    // The object and all its descendants; a missing object raises NullReferenceException.
    static void SetLayer(VornaEngine::GameObject* gameObject, int32_t layer);
    // The descendants only.
    static void SetChildLayer(VornaEngine::Transform* transform, int32_t layer);
    // The child itself counts; a missing one gives false.
    static bool IsDescendant(VornaEngine::Transform* parent, VornaEngine::Transform* child);
    static Managed::Ref<VornaEngine::GameObject> GetRoot(VornaEngine::GameObject* gameObject);

    // The T on the object, else on its nearest ancestor that has one; null for none.
    template<class T>
    static Managed::Ref<T> FindComponentUpward(VornaEngine::GameObject* gameObject)
    {
        if (!VornaEngine::Object::OperatorBool(gameObject))
            return nullptr;
        return FindComponentUpwardFromTransform<T>(gameObject->GetTransform().Get());
    }
    template<class T>
    static Managed::Ref<T> FindComponentUpwardFromTransform(VornaEngine::Transform* transform)
    {
        if (!VornaEngine::Object::OperatorBool(transform))
            return nullptr;
        return transform->GetComponentInParent<T>();
    }

    // Sizes the object's box collider to its widget (or to the widgets below it).
    static void FitWidgetCollider(VornaEngine::GameObject* gameObject, bool considerInactive);
    static void FitBoxCollider(VornaEngine::BoxCollider* box, bool considerInactive);

    static VornaEngine::Vector3 RoundVector(const VornaEngine::Vector3& v);
    // Premultiplied: r, g and b times a unless a is exactly 1.
    static VornaEngine::Color ScaleColorByAlpha(const VornaEngine::Color& color);

    // The event cameras, then the main camera, then every camera; null when none draws the layer.
    static Managed::Ref<VornaEngine::Camera> CameraForLayer(int32_t layer);
    static VornaEngine::Vector2 GetScreenSize();

    // Left, top, right and bottom edge midpoints of the camera's view at depth (default halfway
    // between the clip planes), in relativeTo's space when it is given.
    static System::Array* CameraViewSides(VornaEngine::Camera* camera, float depth, VornaEngine::Transform* relativeTo);
    static System::Array* CameraViewSidesAtMiddle(VornaEngine::Camera* camera, VornaEngine::Transform* relativeTo);
    // Bottom-left, top-left, top-right, bottom-right corners.
    static System::Array* CameraViewCorners(VornaEngine::Camera* camera, float depth, VornaEngine::Transform* relativeTo);
    static System::Array* CameraViewCornersAtMiddle(VornaEngine::Camera* camera, VornaEngine::Transform* relativeTo);
    static float MiddleDepth(VornaEngine::Camera* camera);

private:
    static System::Array& ViewBuffer();
    static void ExpressIn(System::Array& points, VornaEngine::Transform* relativeTo);
    static Managed::Ref<System::Array> s_ViewBuffer;
};
