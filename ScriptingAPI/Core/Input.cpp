/*
 * Forwards script queries about keys, axes, buttons, the mouse, touches and text composition to
 * the engine. Members that pass plain values or strings in are stamped out by one macro; those
 * that return strings or vectors are written out by hand. GetAllTouches is the one member built
 * from others, combining GetTouchCount with GetTouch from the header. No input state is kept here,
 * only the call objects held in function-local statics. The table at the end binds these members,
 * and the inline ones of the header, to their managed names.
 */
#include "ScriptingAPI/Core/Input.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

// One internal-call wrapper per member: resolved on first use, then cached.
#define INPUT_CALL(Result, Member, Parameters, Name, Signature, ...)                                   \
    Result Input::Member Parameters                                                                  \
    {                                                                                                \
        static Managed::InternalCall<Signature> s_Call("VornaEngine.Input::" Name);                  \
        return s_Call(__VA_ARGS__);                                                                  \
    }

namespace VornaEngine
{
// The macro takes the result type, the member, its parenthesised parameters, the engine name with
// its managed parameter types, the C++ signature, and last the arguments to pass on. The name is
// joined to the class prefix as adjacent literals, here giving
// VornaEngine.Input::GetKeyString(System.String). It has to match the engine's name exactly, and
// the C++ signature has to agree with it.
INPUT_CALL(bool, GetKeyByName, (System::String * name), "GetKeyString(System.String)", bool(System::String*), name)
INPUT_CALL(bool, GetKeyDownByName, (System::String * name), "GetKeyDownString(System.String)", bool(System::String*), name)
INPUT_CALL(bool, GetKeyUpByName, (System::String * name), "GetKeyUpString(System.String)", bool(System::String*), name)
INPUT_CALL(float, GetAxis, (System::String * name), "GetAxis(System.String)", float(System::String*), name)
INPUT_CALL(float, GetAxisRaw, (System::String * name), "GetAxisRaw(System.String)", float(System::String*), name)
INPUT_CALL(bool, GetButton, (System::String * name), "GetButton(System.String)", bool(System::String*), name)
INPUT_CALL(bool, GetButtonDown, (System::String * name), "GetButtonDown(System.String)", bool(System::String*), name)
INPUT_CALL(bool, GetMouseButton, (int32_t button), "GetMouseButton(System.Int32)", bool(int32_t), button)
INPUT_CALL(bool, GetMouseButtonDown, (int32_t button), "GetMouseButtonDown(System.Int32)", bool(int32_t), button)
INPUT_CALL(bool, GetMouseButtonUp, (int32_t button), "GetMouseButtonUp(System.Int32)", bool(int32_t), button)
INPUT_CALL(bool, GetMousePresent, (), "get_mousePresent()", bool())
INPUT_CALL(bool, GetAnyKeyDown, (), "get_anyKeyDown()", bool())
INPUT_CALL(int32_t, GetTouchCount, (), "get_touchCount()", int32_t())
INPUT_CALL(bool, GetTouchPressureSupported, (), "get_touchPressureSupported()", bool())
INPUT_CALL(bool, GetTouchSupported, (), "get_touchSupported()", bool())
INPUT_CALL(void, SetMultiTouchEnabled, (bool enabled), "set_multiTouchEnabled(System.Boolean)", void(bool), enabled)
INPUT_CALL(void, SetIMECompositionMode, (int32_t mode), "set_imeCompositionMode(VornaEngine.IMECompositionMode)", void(int32_t), mode)
INPUT_CALL(void, SetCompositionCursorPos, (const Vector2& position), "INTERNAL_set_compositionCursorPos(VornaEngine.Vector2&)",
           void(const Vector2*), &position)

Managed::Ref<System::String> Input::GetInputString()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.Input::get_inputString()");
    // The call yields a raw string pointer; the return type wraps it in a Ref before the caller
    // sees it.
    return s_Call();
}

Managed::Ref<System::String> Input::GetCompositionString()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.Input::get_compositionString()");
    return s_Call();
}

Vector3 Input::GetMousePosition()
{
    // The vector comes back through a pointer, not as a return value, hence the void signature and
    // the Vector3& in the name.
    static Managed::InternalCall<void(Vector3*)> s_Call("VornaEngine.Input::INTERNAL_get_mousePosition(VornaEngine.Vector3&)");
    // Value-initialised before its address goes to the engine, unlike the Touch in GetTouch, which
    // relies on the call filling it whole.
    Vector3 result{};
    s_Call(&result);
    return result;
}

Vector2 Input::GetMouseScrollDelta()
{
    // Same out-pointer form as GetMousePosition, but with a Vector2: the pointer type here and the
    // type in the name must change together.
    static Managed::InternalCall<void(Vector2*)> s_Call("VornaEngine.Input::INTERNAL_get_mouseScrollDelta(VornaEngine.Vector2&)");
    Vector2 result{};
    s_Call(&result);
    return result;
}

Vector3 Input::GetAcceleration()
{
    static Managed::InternalCall<void(Vector3*)> s_Call("VornaEngine.Input::INTERNAL_get_acceleration(VornaEngine.Vector3&)");
    Vector3 result{};
    s_Call(&result);
    return result;
}

Managed::Ref<System::Array> Input::GetAllTouches()
{
    // Read once, so the array length and the loop bound agree: with 3 touches the array has 3
    // elements and indices 0, 1 and 2 are asked for.
    const int32_t count = GetTouchCount();
    // A new array on each call, so callers may keep or change it. With a count of 0 the loop is
    // skipped and the result is an empty array, not null.
    Managed::Ref<System::Array> touches = System::Array::NewOf<Touch>(count);
    // Each element is an internal call of its own, so n touches cost n + 1 calls besides the
    // allocation.
    for (int32_t i = 0; i < count; ++i)
        touches->At<Touch>(i) = GetTouch(i);
    return touches;
}
}

#undef INPUT_CALL

VORNA_CLASS_BEGIN(VornaEngine::Input, "VornaEngine", "Input", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(GetKeyByCode);
    // The name bound here is the one managed code sees and is separate from the engine's:
    // GetKeyByName reaches GetKeyString, and GetKeyByCode reaches GetKeyInt. Renaming one side
    // does not rename the other.
    VORNA_METHOD(GetKeyByName);
    VORNA_METHOD(GetKeyDownByCode);
    VORNA_METHOD(GetKeyDownByName);
    VORNA_METHOD(GetKeyUpByCode);
    VORNA_METHOD(GetKeyUpByName);
    VORNA_METHOD(GetAxis);
    VORNA_METHOD(GetAxisRaw);
    VORNA_METHOD(GetButton);
    VORNA_METHOD(GetButtonDown);
    VORNA_METHOD(GetMouseButton);
    VORNA_METHOD(GetMouseButtonDown);
    VORNA_METHOD(GetMouseButtonUp);
    // The get_ and set_ prefixes are the accessor names .NET uses for properties, so they have to
    // be kept as spelled.
    VORNA_NAMED_METHOD("get_mousePosition", GetMousePosition);
    VORNA_NAMED_METHOD("get_mouseScrollDelta", GetMouseScrollDelta);
    VORNA_NAMED_METHOD("get_mousePresent", GetMousePresent);
    VORNA_NAMED_METHOD("get_anyKeyDown", GetAnyKeyDown);
    VORNA_NAMED_METHOD("get_inputString", GetInputString);
    VORNA_NAMED_METHOD("get_acceleration", GetAcceleration);
    VORNA_METHOD(GetTouch);
    VORNA_METHOD(GetAllTouches);
    VORNA_NAMED_METHOD("get_touchCount", GetTouchCount);
    VORNA_NAMED_METHOD("get_touchPressureSupported", GetTouchPressureSupported);
    VORNA_NAMED_METHOD("get_touchSupported", GetTouchSupported);
    VORNA_NAMED_METHOD("set_multiTouchEnabled", SetMultiTouchEnabled);
    VORNA_NAMED_METHOD("set_imeCompositionMode", SetIMECompositionMode);
    VORNA_NAMED_METHOD("get_compositionString", GetCompositionString);
    // The wrapper takes the position by reference and passes its address on, matching the Vector2&
    // of the INTERNAL_ call behind it.
    VORNA_NAMED_METHOD("set_compositionCursorPos", SetCompositionCursorPos);
VORNA_CLASS_END
