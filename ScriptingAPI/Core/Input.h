// VornaEngine.Input: keys, virtual axes and buttons, the mouse, touches, the accelerometer and
// the text-composition state of this frame, all read through internal calls.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Core/Touch.h"

namespace System
{
class Array;
class String;
}

namespace VornaEngine
{
struct Vector2;
struct Vector3;

class Input : public System::Object
{
    VORNA_CLASS(Input, System::Object)
public:
    // Key code 0 is false; codes outside 0 to 569 raise ArgumentException. The queries by code
    // are inline: scripts ask for keys many times a frame.
    static bool GetKeyByCode(int32_t keyCode)
    {
        static Managed::InternalCall<bool(int32_t)> s_Call("VornaEngine.Input::GetKeyInt(VornaEngine.KeyCode)");
        return s_Call(keyCode);
    }
    static bool GetKeyByName(System::String* name);
    static bool GetKeyDownByCode(int32_t keyCode)
    {
        static Managed::InternalCall<bool(int32_t)> s_Call("VornaEngine.Input::GetKeyDownInt(VornaEngine.KeyCode)");
        return s_Call(keyCode);
    }
    static bool GetKeyDownByName(System::String* name);
    static bool GetKeyUpByCode(int32_t keyCode)
    {
        static Managed::InternalCall<bool(int32_t)> s_Call("VornaEngine.Input::GetKeyUpInt(VornaEngine.KeyCode)");
        return s_Call(keyCode);
    }
    static bool GetKeyUpByName(System::String* name);
    // The largest magnitude among the axes of that name (the first wins a tie); 0 for none.
    static float GetAxis(System::String* name);
    static float GetAxisRaw(System::String* name);
    static bool GetButton(System::String* name);
    static bool GetButtonDown(System::String* name);
    // Buttons 0 to 6 (key codes 323 to 329); any other index raises ArgumentException.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector3 GetMousePosition();
    static Vector2 GetMouseScrollDelta();
    static bool GetMousePresent();
    static bool GetAnyKeyDown();
    static Managed::Ref<System::String> GetInputString();
    static Vector3 GetAcceleration();
    // An index outside this frame's touch list raises ArgumentException.
    static Touch GetTouch(int32_t index)
    {
        static Managed::InternalCall<void(int32_t, Touch*)> s_Call("VornaEngine.Input::INTERNAL_CALL_GetTouch(System.Int32,VornaEngine.Touch&)");
        // Filled whole by the call, or never returned.
        Touch result;
        s_Call(index, &result);
        return result;
    }
    // A copy of this frame's touches (empty without touches).
    static Managed::Ref<System::Array> GetAllTouches();
    static int32_t GetTouchCount();
    static bool GetTouchPressureSupported();
    static bool GetTouchSupported();
    static void SetMultiTouchEnabled(bool enabled);
    static void SetIMECompositionMode(int32_t mode);
    static Managed::Ref<System::String> GetCompositionString();
    static void SetCompositionCursorPos(const Vector2& position);
};
}
