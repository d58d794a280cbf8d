// VornaEngine.Display: one display of the device, known by its native screen pointer. Until the
// engine first rebuilds the list there is exactly one display, the main one, with pointer 0. A
// rebuild replaces every display object; displays scripts still hold keep their old pointers.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class Display : public System::Object
{
    VORNA_CLASS(Display, System::Object)
public:
    // The display objects in the engine's order (first the main one), and the main display.
    static Managed::Ref<System::Array> GetDisplays();
    static Managed::Ref<Display> GetMain();

    int32_t GetRenderingWidth();
    int32_t GetRenderingHeight();
    int32_t GetSystemWidth();
    int32_t GetSystemHeight();
    // (relative x, relative y, display index) of a screen position; this device answers 0, 0, 0.
    static Vector3 RelativeMouseAt(Vector3 inputMouseCoordinates);

    // The engine's rebuild: one new display per native pointer, in order; the main one is the
    // first. An empty array raises IndexOutOfRangeException, a null one NullReferenceException.
    static void RecreateDisplayList(System::Array* nativeDisplays);
    // The engine's notice after a rebuild: runs the displays-updated handler when there is one.
    static void FireDisplaysUpdated();
    // The parameterless handler scripts listen with (null when nobody does).
    static void SetOnDisplaysUpdated(System::MulticastDelegate* handler);

    void* m_NativeDisplay;

    static Managed::Ref<System::Array> s_Displays;
    static Managed::Ref<Display> s_MainDisplay;
    static Managed::Ref<System::MulticastDelegate> s_OnDisplaysUpdated;

private:
    // The list of one display with pointer 0, made on first use (the class's static initialiser).
    static void EnsureDisplayList();
    static Managed::Ref<Display> MakeDisplay(void* native);
};
}
