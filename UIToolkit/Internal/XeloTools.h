// XeloTools: the toolkit's scene operations on game objects, hierarchies, layers and cameras.
// The view sides and corners are written into one shared array that the next call of either
// overwrites; callers copy what they keep.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioListener.h"
#include "ScriptingAPI/Audio/AudioSource.h"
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
class String;
}

namespace System::Collections
{
class Hashtable;
}

namespace VornaEngine
{
class BoxCollider2D;
}

class UIAtlas;
class UIPanel;
class UISprite;
class UIWidget;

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
    static void FitBoxCollider2D(VornaEngine::BoxCollider2D* box, bool considerInactive);

    static VornaEngine::Vector3 RoundVector(const VornaEngine::Vector3& v);
    // Premultiplied: r, g and b times a unless a is exactly 1.
    static VornaEngine::Color ScaleColorByAlpha(const VornaEngine::Color& color);

    // Older text entries, kept for callers of the previous interface.
    static Managed::Ref<System::String> EncodeColor(const VornaEngine::Color& color);
    static VornaEngine::Color ParseColor(System::String* text, int32_t offset);
    static Managed::Ref<System::String> StripSymbols(System::String* text);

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

    // --- Activation ---
    static void SetActive(VornaEngine::GameObject* gameObject, bool state) { SetActiveWithMode(gameObject, state, true); }
    // In compatibility mode a subtree switched off by hand all the way down is switched on again.
    static void SetActiveWithMode(VornaEngine::GameObject* gameObject, bool state, bool compatibilityMode);
    static void Activate(VornaEngine::Transform* transform, bool compatibilityMode);
    static void ActivateOnly(VornaEngine::Transform* transform) { Activate(transform, false); }
    static void Deactivate(VornaEngine::Transform* transform);
    static void SetActiveSelf(VornaEngine::GameObject* gameObject, bool state);
    static void SetActiveChildren(VornaEngine::GameObject* gameObject, bool state);
    // Every widget at and below finds or makes its panel.
    static void CallCreatePanel(VornaEngine::Transform* transform);

    // --- Depths ---
    // 1 + the highest widget depth at and below the object (0 without widgets).
    static int32_t NextDepthAbove(VornaEngine::GameObject* gameObject);
    static int32_t NextDepthAboveIgnoring(VornaEngine::GameObject* gameObject, bool ignoreChildrenWithColliders);
    static int32_t RaycastDepthOf(VornaEngine::GameObject* gameObject);
    // 1 when panels were shifted, 2 when widgets, 0 when nothing.
    static int32_t ShiftDepths(VornaEngine::GameObject* gameObject, int32_t adjustment);
    static void RaiseDepth(VornaEngine::GameObject* gameObject);
    static void PushBack(VornaEngine::GameObject* gameObject);
    static void RenumberDepths();
    static void RenumberPanelDepths();
    static void RenumberWidgetDepths();
    static void RenumberWidgetDepthsBelow(VornaEngine::GameObject* gameObject);
    // Sorted across panels; equal depths stay equal and gaps close.
    static void RenumberWidgetDepthsOf(System::Array* widgets);
    // A widget child at the depth (2147483647: above the object's widgets), 100 × 100.
    template<class T>
    static Managed::Ref<T> AddWidgetChild(VornaEngine::GameObject* gameObject, int32_t depth)
    {
        if (depth == 2147483647)
            depth = NextDepthAbove(gameObject);
        Managed::Ref<T> widget = AddChildComponent<T>(gameObject);
        widget->SetWidth(100);
        widget->SetHeight(100);
        widget->SetDepth(depth);
        return widget;
    }

    // A sprite child at the depth, sliced when the atlas's sprite of that name has borders.
    static Managed::Ref<UISprite> AddSpriteChild(VornaEngine::GameObject* gameObject, UIAtlas* atlas, System::String* spriteName,
                                                 int32_t depth);

    // (widget) of a named overlay widget just made.
    class OverlayCreatedHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(OverlayCreatedHandler, System::MulticastDelegate)
    };
    // One widget per name on one shared overlay panel above every other panel, made on the
    // first request (onCreate, when given, hears it then). A live widget of another type under
    // the name raises InvalidCastException.
    template<class T>
    static Managed::Ref<T> GetNamedOverlayWidget(System::String* name, OverlayCreatedHandler* onCreate)
    {
        if (VornaEngine::Component* kept = KeptOverlayWidget(name))
            return Managed::Cast<T>(kept);
        Managed::Ref<T> widget = AddWidgetChild<T>(OverlayObject(), 2147483647);
        KeepOverlayWidget(name, widget.Get(), onCreate);
        return widget;
    }

    // --- Colliders, destruction, snapping ---
    // Updates a box collider (or else a 2D box collider) or adds a trigger box sized to the
    // widget, a 2D one under an event camera that hits 2D colliders; other colliders are left alone.
    static void CreateWidgetCollider(VornaEngine::GameObject* gameObject, bool considerInactive);
    // The object's 3D collider is enabled, or without one its 2D collider; false without either.
    static bool IsColliderEnabled(VornaEngine::GameObject* gameObject);
    static void Destroy(VornaEngine::Object* object);
    static void DestroyDetached(VornaEngine::Object* object);
    static void DestroyChildren(VornaEngine::Transform* transform);
    static void SnapHierarchyToPixels(VornaEngine::Transform* transform);
    static void FlagParentChanged(VornaEngine::GameObject* gameObject);

    // --- Children and UI hierarchies ---
    // A new root object in the current scene, with the engine's default name when name is null.
    // It is made once: creating the managed object already makes its engine object, and a second
    // construction would leave that first one behind in the scene, still tied to the managed
    // object, so that its unload cuts the managed object off from the live one.
    static Managed::Ref<VornaEngine::GameObject> NewGameObject(System::String* name);
    // A new unnamed object under the parent (reset local placement, the parent's layer).
    static Managed::Ref<VornaEngine::GameObject> AddChild(VornaEngine::GameObject* parent);
    // A copy of the prefab under the parent, placed as AddChild places.
    static Managed::Ref<VornaEngine::GameObject> AddChildCopy(VornaEngine::GameObject* parent, VornaEngine::GameObject* prefab);
    template<class T>
    static Managed::Ref<T> GetOrAddComponent(VornaEngine::GameObject* gameObject)
    {
        Managed::Ref<T> found = gameObject->GetComponent<T>();
        return VornaEngine::Object::OperatorBool(found.Get()) ? found : gameObject->AddComponentOfType<T>();
    }
    // Every loaded, active object of type T.
    template<class T>
    static Managed::Ref<System::Array> FindActive()
    {
        return VornaEngine::Object::FindObjectsOfType<T>();
    }
    // AddChild named after T, with a T added.
    template<class T>
    static Managed::Ref<T> AddChildComponent(VornaEngine::GameObject* parent)
    {
        Managed::Ref<VornaEngine::GameObject> child = AddChild(parent);
        child->SetName(GetTypeNameOf<T>().Get());
        return child->AddComponentOfType<T>();
    }
    // Finds or builds a root, a UI camera and a panel for the layer (−1: the UI layer) and the
    // projection, and puts the transform's topmost ancestor under the panel.
    static Managed::Ref<UIPanel> CreateUIHierarchyOn(VornaEngine::Transform* transform, bool advanced3D, int32_t layer);
    static Managed::Ref<UIPanel> CreateUIHierarchy(bool advanced3D) { return CreateUIHierarchyOn(nullptr, advanced3D, -1); }
    static Managed::Ref<UIPanel> CreateUIHierarchyOnLayer(bool advanced3D, int32_t layer)
    {
        return CreateUIHierarchyOn(nullptr, advanced3D, layer);
    }
    // The layer of "UI", else of "2D UI", else the built-in UI layer 5.
    static int32_t DefaultUILayer();

    // --- Sound, names, files, keys and messages ---
    // Read from the preferences once; written back on every change.
    static float GetSoundVolume();
    static void SetSoundVolume(float volume);
    // Once per clip within 0.1 s of unscaled time; nothing at a volume of 0.01 or less. Plays
    // through an audio source on the scene's listener (one is added to the main camera when
    // there is none) and returns it.
    static Managed::Ref<VornaEngine::AudioSource> PlayClip(VornaEngine::AudioClip* clip, float volume, float pitch);
    static Managed::Ref<VornaEngine::AudioSource> PlayClipAtVolume(VornaEngine::AudioClip* clip, float volume)
    {
        return PlayClip(clip, volume, 1.0f);
    }
    static Managed::Ref<VornaEngine::AudioSource> PlayClipOnce(VornaEngine::AudioClip* clip) { return PlayClip(clip, 1.0f, 1.0f); }
    static bool GetConstantTrue() { return true; }
    // Both bounds included.
    static int32_t RandomRange(int32_t min, int32_t max);
    // "A\B\C" from the topmost object down.
    static Managed::Ref<System::String> GetHierarchy(VornaEngine::GameObject* gameObject);
    // The type's full name less the toolkit's or the engine's prefix.
    static Managed::Ref<System::String> GetTypeName(VornaEngine::Object* object);
    static Managed::Ref<System::String> GetTypeNameOfClass(const Managed::Class& klass);
    template<class T>
    static Managed::Ref<System::String> GetTypeNameOf()
    {
        return GetTypeNameOfClass(T::StaticClass());
    }
    static Managed::Ref<System::String> CallbackName(VornaEngine::Object* object, System::String* method);
    // Only a plain file name directly in the persistent data folder is reached: a name with a
    // path separator, "..", a NUL or an absolute form is refused with a logged error.
    static bool SaveFile(System::String* fileName, System::Array* bytes);
    static Managed::Ref<System::Array> LoadFile(System::String* fileName);
    static Managed::Ref<System::String> GetClipboard();
    static void SetClipboard(System::String* text);
    // The caption of a polled key or of the first three mouse buttons; null for other codes.
    static Managed::Ref<System::String> KeyCaption(int32_t key);
    static System::Array& GetKeys();
    // The message to every loaded game object, receivers not required.
    static void Broadcast(System::String* method);
    static void BroadcastWithArgument(System::String* method, System::Object* argument);
    // The method of that name registered on every T below and at root, depth first.
    template<class T>
    static void CallOnAll(VornaEngine::GameObject* root, System::String* method)
    {
        CallOnAllOfClass(root, T::StaticClass(), method);
    }
    static void CallOnAllOfClass(VornaEngine::GameObject* root, const Managed::Class& klass, System::String* method);
    static void EmptyHook(VornaEngine::Object*) {}
    static void EmptyStub() {}

private:
    static VornaEngine::Component* KeptOverlayWidget(System::String* name);
    // The overlay panel's object, the panel made first when there is none.
    static VornaEngine::GameObject* OverlayObject();
    static void KeepOverlayWidget(System::String* name, VornaEngine::Component* widget, OverlayCreatedHandler* onCreate);
    static bool CheckFileName(System::String* fileName);
    static System::Array& ViewBuffer();
    static void ExpressIn(System::Array& points, VornaEngine::Transform* relativeTo);
    static Managed::Ref<System::Array> s_ViewBuffer;
    static Managed::Ref<VornaEngine::AudioListener> s_Listener;
    static inline bool s_SoundVolumeLoaded = false;
    static inline float s_SoundVolume = 1.0f;
    static inline float s_LastClipTime = 0.0f;
    static Managed::Ref<VornaEngine::AudioClip> s_LastClip;
    static Managed::Ref<System::Array> s_Keys;
    static Managed::Ref<System::Collections::Hashtable> s_OverlayWidgets;
    static Managed::Ref<UIPanel> s_OverlayPanel;
    static Managed::Ref<VornaEngine::GameObject> s_OverlayObject;
};
