// XeloDebug: the on-screen log. In play mode any code appends a line (the last 21 are kept)
// and a hidden host object, kept across scene loads, carries the component that draws them at
// the top left of the screen, after the event camera's state while raycast debugging is on;
// outside play mode a line goes to the engine log only.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Bounds.h"

namespace System
{
class Array;
class String;
}

class XeloDebug : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(XeloDebug, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kKeptLines = 21;

    static bool GetDebugRaycast() { return s_DebugRaycast; }
    // Switching it on while playing creates the host.
    static void SetDebugRaycast(bool value);
    static void CreateInstance();
    static void Log(System::String* text);
    // The objects' texts joined by ", "; a null entry raises NullReferenceException.
    static void LogObjects(System::Array* objects);
    static void Clear();
    // Four red scene-view lines around the box in the plane of its centre.
    static void DrawBounds(const VornaEngine::Bounds& bounds);

    static System::Collections::Generic::List<Managed::Ref<System::String>>& GetLines();
    // What the overlay shows, top to bottom: the event camera's lines while raycast debugging
    // is on (its control scheme, the hovered and selected objects, the navigation target, the
    // active touches), then the logged lines, oldest first.
    static Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::String>>> OverlayLines();
    // Each line in white over a black copy one pixel to its lower right, 17 pixels apart.
    void OnGUI();
    static XeloDebug* GetInstance() { return s_Instance.Get(); }

private:
    static inline bool s_DebugRaycast = false;
    static Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::String>>> s_Lines;
    static Managed::Ref<XeloDebug> s_Instance;
};
