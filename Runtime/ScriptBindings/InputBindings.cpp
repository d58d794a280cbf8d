// Engine side of VornaEngine.Input's internal calls: the input manager's state of this frame and
// the shell's touch source. Without an input manager (no global managers loaded) the queries
// answer false, 0 or empty after the same argument checks.

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputScriptingQueries.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace InputBindings
{
// Read-only access for the queries. The manager is looked up again on each call instead of being
// kept, so one that is loaded or gone since the last call is noticed. The two setters further down
// call TryGetInputManager themselves, because they need a pointer that is not const.
const InputManager* Input()
{
    return TryGetInputManager();
}

// The queries check the argument first, so a missing input manager answers false only for sound
// arguments; a refused one is raised as the managed exception.
template<class Query, class Argument>
bool AnswerOrRaise(Query query, Argument argument, InputKeyQuery kind)
{
    // Starts as false, so an accepted argument for which the query writes no answer reads as "not
    // pressed".
    bool result = false;
    core::string error;
    // The return value of the query says whether the argument was accepted; the key's state comes
    // back separately in result. The error text goes in through "%s", so a percent sign in it is
    // printed and not taken for a format.
    if (!query(Input(), argument, kind, result, error))
        RaiseArgumentException("%s", error.c_str());
    return result;
}

// The query refuses or answers the codes out of range (0 and the invalid ones).
__attribute__((noinline)) bool KeyByCodeOutOfRange(int32_t keyCode, InputKeyQuery kind)
{
    // The same path as for key names: QueryInputKey decides whether the code is answered or
    // refused, and a refusal becomes the managed exception.
    return AnswerOrRaise(&QueryInputKey, keyCode, kind);
}

// Inline in each key query: a code in range is answered at once, without a frame of its own
// (scripts ask for keys many times a frame).
__attribute__((always_inline)) inline bool KeyByCode(int32_t keyCode, InputKeyQuery kind)
{
    // Both tests are needed before AnswerInputKey, which has no way here to report a bad code.
    // Code 0 fails the first test and the upper bound is exclusive: kKeyCodeCount - 1 is the last
    // code answered here, kKeyCodeCount itself goes to the slow path.
    if (keyCode > 0 && keyCode < kKeyCodeCount)
        return AnswerInputKey(Input(), keyCode, kind);
    return KeyByCodeOutOfRange(keyCode, kind);
}

// Names have no fast path: each call converts the string and lets the query look it up.
bool KeyByName(ScriptingStringPtr name, InputKeyQuery kind)
{
    // Held in a local because the query receives a bare pointer into it, which must stay valid
    // until AnswerOrRaise returns.
    const core::string text = ICallString::ToUTF8(name);
    return AnswerOrRaise(&QueryInputKeyByName, text.c_str(), kind);
}

// The query refuses the buttons out of range.
__attribute__((noinline)) bool MouseButtonOutOfRange(int32_t button, InputKeyQuery kind)
{
    return AnswerOrRaise(&QueryMouseButton, button, kind);
}

// Inline in each button query, as the key codes: a button in range is answered at once, without
// the error text the refusal needs (the mouse events of every frame ask for the buttons per slot).
__attribute__((always_inline)) inline bool MouseButton(int32_t button, InputKeyQuery kind)
{
    // Here 0 is valid, unlike for key codes. The buttons are a run of key codes starting at
    // kKeyMouse0, so button 2 is answered as key kKeyMouse0 + 2; that works as long as those codes
    // stay consecutive and in button order.
    if (button >= 0 && button < kMouseButtonCount)
        return AnswerInputKey(Input(), kKeyMouse0 + button, kind);
    return MouseButtonOutOfRange(button, kind);
}

// This and the eight calls after it differ in two things: how the key is named (code, text or
// mouse button) and which InputKeyQuery kind they pass. A range check or refusal therefore belongs
// in the shared helpers above, not here.
bool GetKeyInt(int32_t keyCode)
{
    return KeyByCode(keyCode, kInputKeyHeld);
}
bool GetKeyDownInt(int32_t keyCode)
{
    return KeyByCode(keyCode, kInputKeyDown);
}
bool GetKeyUpInt(int32_t keyCode)
{
    return KeyByCode(keyCode, kInputKeyUp);
}
// The text forms have names of their own beside the integer forms, since each registered name
// stands for one function address.
bool GetKeyString(ScriptingStringPtr name)
{
    return KeyByName(name, kInputKeyHeld);
}
bool GetKeyDownString(ScriptingStringPtr name)
{
    return KeyByName(name, kInputKeyDown);
}
bool GetKeyUpString(ScriptingStringPtr name)
{
    return KeyByName(name, kInputKeyUp);
}
bool GetMouseButton(int32_t button)
{
    return MouseButton(button, kInputKeyHeld);
}
bool GetMouseButtonDown(int32_t button)
{
    return MouseButton(button, kInputKeyDown);
}
bool GetMouseButtonUp(int32_t button)
{
    return MouseButton(button, kInputKeyUp);
}

// The temporary UTF-8 string lives until the end of the full expression, so its c_str() is valid
// throughout the lookup; the same holds for the raw axis and the two button calls below.
float GetAxis(ScriptingStringPtr name)
{
    const InputManager* input = Input();
    return input != nullptr ? input->GetAxisByName(ICallString::ToUTF8(name).c_str()) : 0.0f;
}

float GetAxisRaw(ScriptingStringPtr name)
{
    const InputManager* input = Input();
    return input != nullptr ? input->GetAxisRawByName(ICallString::ToUTF8(name).c_str()) : 0.0f;
}

// The null test comes first and && stops there, so the name is neither converted nor looked up
// without a manager.
bool GetButton(ScriptingStringPtr name)
{
    const InputManager* input = Input();
    return input != nullptr && input->GetButtonByName(ICallString::ToUTF8(name).c_str());
}

bool GetButtonDown(ScriptingStringPtr name)
{
    const InputManager* input = Input();
    return input != nullptr && input->GetButtonDownByName(ICallString::ToUTF8(name).c_str());
}

// The position has two components and the managed vector three, so z is filled with 0: a pointer
// at (120, 45) is written as (120, 45, 0). The caller's record is written in both cases, never
// left as it was.
void INTERNAL_get_mousePosition(Vector3f* result)
{
    const InputManager* input = Input();
    const Vector2f position = input != nullptr ? input->GetMousePosition() : Vector2f(0.0f, 0.0f);
    *result = Vector3f(position.x, position.y, 0.0f);
}

void INTERNAL_get_mouseScrollDelta(Vector2f* result)
{
    const InputManager* input = Input();
    *result = input != nullptr ? input->GetScrollDelta() : Vector2f(0.0f, 0.0f);
}

// A constant: scripts are told there is no mouse, although the mouse position and button calls
// still answer from the input manager.
bool get_mousePresent()
{
    return false;
}

bool get_anyKeyDown()
{
    const InputManager* input = Input();
    return input != nullptr && input->AnyKeyDown();
}

ScriptingStringPtr get_inputString()
{
    const InputManager* input = Input();
    // Both branches end in a local string, which keeps the bytes alive while the managed string is
    // made from them. The length is passed along instead of relying on a terminating zero.
    const core::string text = input != nullptr ? input->GetInputString() : core::string();
    return ScriptingStringNewWithLength(text.data(), text.size());
}

// Comes from the touch source, as the touch calls below do, so it needs no input manager.
void INTERNAL_get_acceleration(Vector3f* result)
{
    *result = GetTouchInputSource().GetAcceleration();
}

// Valid indices run from 0 to the touch count less one: with two touches 0 and 1 pass, while -1
// and 2 raise the argument exception. The range is tested first so that a script's bad index and a
// touch the source fails to deliver give different exceptions.
void INTERNAL_CALL_GetTouch(int32_t index, TouchRecord* result)
{
    const TouchInputSource& touches = GetTouchInputSource();
    if (index < 0 || index >= touches.GetTouchCount())
        RaiseArgumentException("Index out of bounds.");
    // Straight into the caller's record: after a refusal it is never read.
    if (!touches.GetTouch(index, *result))
        RaiseVornaException("Internal error.");
}

int32_t get_touchCount()
{
    return GetTouchInputSource().GetTouchCount();
}

bool get_touchPressureSupported()
{
    return GetTouchInputSource().IsPressureSupported();
}

// A constant that does not ask the touch source, unlike the pressure query above it.
bool get_touchSupported()
{
    return true;
}

void set_multiTouchEnabled(bool enabled)
{
    GetTouchInputSource().SetMultiTouchEnabled(enabled);
}

// The mode goes on as the plain integer the script gave, with no range check here. Without an
// input manager it is dropped, not kept for one loaded later.
void set_imeCompositionMode(int32_t mode)
{
    if (InputManager* input = TryGetInputManager())
        input->SetIMECompositionMode(mode);
}

ScriptingStringPtr get_compositionString()
{
    const InputManager* input = Input();
    const core::string text = input != nullptr ? input->GetCompositionString() : core::string();
    return ScriptingStringNewWithLength(text.data(), text.size());
}

// The position is read through the pointer only when there is a manager to take it.
void INTERNAL_set_compositionCursorPos(const Vector2f* position)
{
    if (InputManager* input = TryGetInputManager())
        input->SetCompositionCursorPosition(*position);
}
}

// Ties each managed method name to the address of its function. The cast to const void* drops the
// signature, so the compiler cannot notice a mismatch: when parameters or a return type change
// here, the managed declaration must change with them.
void RegisterInputBindings()
{
    using namespace InputBindings;
    // The table lives on the stack for this one call; the names are string literals and the
    // functions are static code, so the addresses handed over stay valid after it is gone.
    const struct
    {
        const char* name;
        const void* function;
    } kInputCalls[] = {
        {"VornaEngine.Input::GetKeyInt", reinterpret_cast<const void*>(&GetKeyInt)},
        {"VornaEngine.Input::GetKeyString", reinterpret_cast<const void*>(&GetKeyString)},
        {"VornaEngine.Input::GetKeyDownInt", reinterpret_cast<const void*>(&GetKeyDownInt)},
        {"VornaEngine.Input::GetKeyDownString", reinterpret_cast<const void*>(&GetKeyDownString)},
        {"VornaEngine.Input::GetKeyUpInt", reinterpret_cast<const void*>(&GetKeyUpInt)},
        {"VornaEngine.Input::GetKeyUpString", reinterpret_cast<const void*>(&GetKeyUpString)},
        {"VornaEngine.Input::GetAxis", reinterpret_cast<const void*>(&GetAxis)},
        {"VornaEngine.Input::GetAxisRaw", reinterpret_cast<const void*>(&GetAxisRaw)},
        {"VornaEngine.Input::GetButton", reinterpret_cast<const void*>(&GetButton)},
        {"VornaEngine.Input::GetButtonDown", reinterpret_cast<const void*>(&GetButtonDown)},
        {"VornaEngine.Input::GetMouseButton", reinterpret_cast<const void*>(&GetMouseButton)},
        {"VornaEngine.Input::GetMouseButtonDown", reinterpret_cast<const void*>(&GetMouseButtonDown)},
        {"VornaEngine.Input::GetMouseButtonUp", reinterpret_cast<const void*>(&GetMouseButtonUp)},
        {"VornaEngine.Input::INTERNAL_get_mousePosition", reinterpret_cast<const void*>(&INTERNAL_get_mousePosition)},
        {"VornaEngine.Input::INTERNAL_get_mouseScrollDelta", reinterpret_cast<const void*>(&INTERNAL_get_mouseScrollDelta)},
        {"VornaEngine.Input::get_mousePresent", reinterpret_cast<const void*>(&get_mousePresent)},
        {"VornaEngine.Input::get_anyKeyDown", reinterpret_cast<const void*>(&get_anyKeyDown)},
        {"VornaEngine.Input::get_inputString", reinterpret_cast<const void*>(&get_inputString)},
        {"VornaEngine.Input::INTERNAL_get_acceleration", reinterpret_cast<const void*>(&INTERNAL_get_acceleration)},
        {"VornaEngine.Input::INTERNAL_CALL_GetTouch", reinterpret_cast<const void*>(&INTERNAL_CALL_GetTouch)},
        {"VornaEngine.Input::get_touchCount", reinterpret_cast<const void*>(&get_touchCount)},
        {"VornaEngine.Input::get_touchPressureSupported", reinterpret_cast<const void*>(&get_touchPressureSupported)},
        {"VornaEngine.Input::get_touchSupported", reinterpret_cast<const void*>(&get_touchSupported)},
        {"VornaEngine.Input::set_multiTouchEnabled", reinterpret_cast<const void*>(&set_multiTouchEnabled)},
        {"VornaEngine.Input::set_imeCompositionMode", reinterpret_cast<const void*>(&set_imeCompositionMode)},
        {"VornaEngine.Input::get_compositionString", reinterpret_cast<const void*>(&get_compositionString)},
        {"VornaEngine.Input::INTERNAL_set_compositionCursorPos", reinterpret_cast<const void*>(&INTERNAL_set_compositionCursorPos)},
    };
    for (const auto& call : kInputCalls)
        RegisterInternalCall(call.name, call.function);
}
