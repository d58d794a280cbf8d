/*
 * Turns the pointer's position and the left button into mouse messages for game objects.
 * DoSendMouseEvents first lets FindHits run over the cameras and collect plain pointers, then
 * stores them as counted references in s_CurrentHit, and only then sends messages slot by slot
 * through DispatchButtonEvents. That order matters because receivers are scripts and may destroy
 * what was found. Between frames s_MouseDownHit remembers what was pressed and s_LastHit what was
 * hovered, separately for each slot.
 */
#include "ScriptingAPI/Core/SendMouseEvents.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/ComponentLookup.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/GUIElement.h"

namespace VornaEngine
{
namespace sendmouseevents
{
// The values index the name table in MouseMessage, so both lists must keep the same order:
// kPressMessage is 0 and picks "OnMousePress", kEnterMessage is 6 and picks "OnMouseEnter".
enum MouseMessageName : int32_t
{
    kPressMessage,
    kClickMessage,
    kReleaseMessage,
    kDragMessage,
    kOverMessage,
    kExitMessage,
    kEnterMessage,
};

// The message names, made once.
System::String* MouseMessage(MouseMessageName name)
{
    // The static references keep the strings alive, which is why a bare pointer can be returned.
    static const Managed::Ref<System::String> s_Names[] = {
        System::String::New("OnMousePress"), System::String::New("OnMouseClick"), System::String::New("OnMouseRelease"),
        System::String::New("OnMouseDrag"),  System::String::New("OnMouseOver"),  System::String::New("OnMouseExit"),
        System::String::New("OnMouseEnter"),
    };
    return s_Names[name].Get();
}
}

bool SendMouseEvents::HitInfo::IsValid() const
{
    // Tested again at each use, since an object stored in an earlier frame may have been destroyed
    // since; such a hit then counts as none.
    return VornaEngine::Object::OperatorBool(target.Get()) && VornaEngine::Object::OperatorBool(camera.Get());
}

bool SendMouseEvents::HitInfo::SameTarget(const HitInfo& a, const HitInfo& b)
{
    // The camera is part of the identity: the same object found by another camera is a new target
    // and gets exit and enter messages.
    return VornaEngine::Object::CompareObjects(a.target.Get(), b.target.Get()) && VornaEngine::Object::CompareObjects(a.camera.Get(), b.camera.Get());
}

void SendMouseEvents::HitInfo::SendMessage(System::String* message) const
{
    // The target is used without a test, so callers check IsValid first.
    target->SendMessage(message, nullptr, kSendMessageDontRequireReceiver);
}

void SendMouseEvents::SetMouseMoved()
{
    s_MouseUsed = true;
}

void SendMouseEvents::InitStatics()
{
    s_MouseUsed = false;
    for (int32_t i = 0; i < kHitSlots; ++i)
        s_LastHit[i] = s_MouseDownHit[i] = s_CurrentHit[i] = HitInfo();
    s_Cameras = nullptr;
}

// A miss of a camera that clears (skybox or solid colour) empties the slot; others leave what an
// earlier camera found.
void SendMouseEvents::FindHits(const Camera& constCamera, float mouseX, float mouseY, bool skipRenderTextureCameras,
                               FrameHit (&found)[kHitSlots])
{
    Camera& camera = const_cast<Camera&>(constCamera);
    if (skipRenderTextureCameras && VornaEngine::Object::OperatorBool(camera.GetTargetTexture().Get()))
        return;
    // The right and top edges are excluded. With x 0 and width 100 a pointer at 100 is outside,
    // and falls to a neighbouring camera that starts at 100, not to both.
    const Rect rect = camera.GetPixelRect();
    if (!(mouseX >= rect.x && mouseX < rect.x + rect.width && mouseY >= rect.y && mouseY < rect.y + rect.height))
        return;
    const Vector3 mouse{mouseX, mouseY, 0.0f};
    if (Managed::Ref<GUILayer> layer = camera.GetComponent<GUILayer>())
    {
        Managed::Ref<GUIElement> element = layer->HitTest(mouse);
        // A camera with a GUI layer decides slot 0 outright: a miss empties it whatever the clear
        // flags say. A camera without one leaves the slot alone.
        found[0] = element ? FrameHit{element->GetGameObject().Get(), &camera} : FrameHit();
    }
    // Only the two picks depend on the event mask; the GUI test above has already counted.
    const int32_t eventMask = camera.GetEventMask();
    if (eventMask == 0)
        return;
    const Ray ray = camera.ScreenPointToRay(mouse);
    const float directionZ = ray.direction.z;
    // The depth between the clip planes is stretched by the ray's slant: near 1, far 101 and a
    // direction z of 0.5 give 100 / 0.5 = 200. A ray with almost no z would divide by nearly zero,
    // so its length is unlimited.
    const float distance = Mathf::NearlyEqual(0.0f, directionZ)
                               ? std::numeric_limits<float>::infinity()
                               : std::fabs((camera.GetFarClipPlane() - camera.GetNearClipPlane()) / directionZ);
    // The picks choose their layers by the camera's own culling and event masks (they take no
    // mask from here), so the culling mask is not read; the clear flags are read once.
    const int32_t clearFlags = camera.GetClearFlags();
    const bool clears = clearFlags == 1 || clearFlags == 2;
    for (const int32_t slot : {1, 2})
    {
        GameObject* target = slot == 1 ? camera.RaycastTryHeld(ray, distance, eventMask) : camera.RaycastTry2DHeld(ray, distance, eventMask);
        if (target != nullptr)
            found[slot] = FrameHit{target, &camera};
        else if (clears)
            found[slot] = FrameHit();
    }
}

void SendMouseEvents::DoSendMouseEvents(int32_t skipRenderTextureCameras)
{
    const Vector3 mouse = Input::GetMousePosition();
    const int32_t count = Camera::GetAllCamerasCount();
    // The array is reused until the number of cameras changes, which spares an allocation each
    // frame.
    if (!s_Cameras || s_Cameras->GetLength() != count)
        s_Cameras = System::Array::NewOf<Camera>(count);
    Camera::GetAllCameras(s_Cameras.Get());
    FrameHit found[kHitSlots];
    // When the GUI took the mouse, found stays empty. The slots are then stored as misses, so
    // hovered objects get their exit message, while a pressed object still gets drag or release.
    if (!s_MouseUsed)
    {
        for (int32_t i = 0; i < s_Cameras->GetLength(); ++i)
        {
            Camera* camera = static_cast<Camera*>(s_Cameras->GetRef(i));
            if (VornaEngine::Object::OperatorBool(camera))
                FindHits(*camera, mouse.x, mouse.y, skipRenderTextureCameras != 0, found);
        }
    }
    // The slots keep the last frame's hits until here: the same objects stored again (a steady
    // pointer's) take no counts.
    for (int32_t slot = 0; slot < kHitSlots; ++slot)
    {
        s_CurrentHit[slot].target = found[slot].target;
        s_CurrentHit[slot].camera = found[slot].camera;
    }
    // The button's state comes from the frame's input, which no message's receiver can change:
    // read once for every slot.
    const bool buttonDown = Input::GetMouseButtonDown(0);
    const bool buttonHeld = buttonDown || Input::GetMouseButton(0);
    for (int32_t slot = 0; slot < kHitSlots; ++slot)
    {
        // Moved out for the messages and back after them, without a count taken.
        HitInfo hit = std::move(s_CurrentHit[slot]);
        // The slot in s_CurrentHit is empty while receivers run; the local holds the objects
        // instead.
        DispatchButtonEvents(slot, hit, buttonDown, buttonHeld);
        s_CurrentHit[slot] = std::move(hit);
    }
    // The flag covers one dispatch only. Clearing it last also drops a SetMouseMoved made by a
    // receiver during the messages.
    s_MouseUsed = false;
}

void SendMouseEvents::DispatchButtonEvents(int32_t slot, const HitInfo& hit, bool buttonDown, bool buttonHeld)
{
    using namespace sendmouseevents;
    // The button messages go out before the hover messages, so on a first press over a new object
    // OnMousePress precedes OnMouseEnter.
    HitInfo& pressed = s_MouseDownHit[slot];
    if (buttonDown)
    {
        if (hit.IsValid())
        {
            pressed = hit;
            pressed.SendMessage(MouseMessage(kPressMessage));
        }
    }
    else if (!buttonHeld)
    {
        if (pressed.IsValid())
        {
            // A click is a release over the pressed target; released elsewhere, the pressed object
            // hears only the release. Clearing the record afterwards keeps the release from being
            // sent again next frame.
            if (HitInfo::SameTarget(hit, pressed))
                pressed.SendMessage(MouseMessage(kClickMessage));
            pressed.SendMessage(MouseMessage(kReleaseMessage));
            pressed = HitInfo();
        }
    }
    else if (pressed.IsValid())
        pressed.SendMessage(MouseMessage(kDragMessage));

    HitInfo& last = s_LastHit[slot];
    // Moving from A to B sends exit to A, then enter and over to B in the same frame; the next
    // frame sends B only over. Moving off B to nothing sends it exit alone.
    if (HitInfo::SameTarget(hit, last))
    {
        if (hit.IsValid())
            hit.SendMessage(MouseMessage(kOverMessage));
    }
    else
    {
        if (last.IsValid())
            last.SendMessage(MouseMessage(kExitMessage));
        if (hit.IsValid())
        {
            hit.SendMessage(MouseMessage(kEnterMessage));
            hit.SendMessage(MouseMessage(kOverMessage));
        }
    }
    last = hit;
}
}

VORNA_CLASS_BEGIN(VornaEngine::SendMouseEvents, "VornaEngine", "SendMouseEvents", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed)
    VORNA_METHOD(SetMouseMoved);
    VORNA_METHOD(DoSendMouseEvents);
    VORNA_METHOD(InitStatics);
VORNA_CLASS_END
