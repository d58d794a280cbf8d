// VornaEngine.SendMouseEvents: each playing frame the objects under the mouse hear of it. Every
// camera over the pointer finds what is there three ways (its GUI layer, a 3D and a 2D pick);
// for each way the press, drag, release, click, enter, over and exit messages go to the objects
// by SendMessage without requiring a receiver. Later cameras overwrite earlier cameras' hits.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
}

namespace VornaEngine
{
class Camera;
class GameObject;

class SendMouseEvents : public System::Object
{
    VORNA_CLASS(SendMouseEvents, System::Object)
public:
    // What one way found: the game object and the camera that found it.
    struct HitInfo
    {
        Managed::Ref<GameObject> target;
        Managed::Ref<Camera> camera;

        // Both live engine objects.
        bool IsValid() const;
        static bool SameTarget(const HitInfo& a, const HitInfo& b);
        void SendMessage(System::String* message) const;
    };

    // Slots of the ways: GUI element, 3D pick, 2D pick.
    static constexpr int32_t kHitSlots = 3;

    // The immediate-mode GUI used the mouse this frame: no picks until the next dispatch.
    static void SetMouseMoved();
    // The frame's dispatch; a non-zero skip leaves out cameras that render into textures.
    static void DoSendMouseEvents(int32_t skipRenderTextureCameras);
    // Back to the state of a fresh domain (tests).
    static void InitStatics();

private:
    // What the cameras found for a slot so far this frame, without counts: the target is held by
    // its engine object's handle, the camera by s_Cameras, and no script runs until the finds
    // are stored.
    struct FrameHit
    {
        GameObject* target = nullptr;
        Camera* camera = nullptr;
    };

    static void FindHits(const Camera& camera, float mouseX, float mouseY, bool skipRenderTextureCameras, FrameHit (&found)[kHitSlots]);
    // hit: a record of the caller's own (never one this changes), which holds its objects through
    // the messages, whatever their receivers do; the left button's state this frame. Inline in
    // the frame's loop over the slots.
    __attribute__((always_inline)) static inline void DispatchButtonEvents(int32_t slot, const HitInfo& hit, bool buttonDown,
                                                                           bool buttonHeld);

    static inline bool s_MouseUsed = false;
    static inline HitInfo s_LastHit[kHitSlots];
    static inline HitInfo s_MouseDownHit[kHitSlots];
    static inline HitInfo s_CurrentHit[kHitSlots];
    static inline Managed::Ref<System::Array> s_Cameras;
};
}
