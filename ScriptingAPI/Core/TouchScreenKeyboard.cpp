/*
 * Opens the on-screen keyboard and relays its text and state between scripts and the engine. The
 * open functions funnel into CreateAndOpen, which allocates the managed object and constructs it;
 * construction passes the object to the engine together with a record of options. Later calls hand
 * over the same object so the engine can find its request, until Destroy, called directly or from
 * the finalizer, gives it up. Hiding the input field and the platform test need no object.
 */
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void TouchScreenKeyboard::Construct(System::String* text, int32_t keyboardType, bool autocorrection, bool multiline, bool secure,
                                    bool alert, System::String* placeholder)
{
    // Each bool is widened to a whole uint32_t, so the record is five four-byte fields in the
    // order the engine reads them. Keyboard type 4 with only multiline set gives {4, 0, 1, 0, 0}.
    // The type is cast without a range check.
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments {uint32_t(keyboardType), autocorrection ? 1u : 0u,
                                                                      multiline ? 1u : 0u, secure ? 1u : 0u, alert ? 1u : 0u};
    // The trailing & in the signature marks the record as passed by reference, matching the
    // pointer in the C++ type.
    static Managed::InternalCall<void(TouchScreenKeyboard*, TouchScreenKeyboard_InternalConstructorHelperArguments*, System::String*,
                                      System::String*)>
        s_Call("VornaEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper("
               "VornaEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)");
    // The record is a local variable, so its address is good only for the duration of this call.
    // No code here writes m_Ptr; the object goes along as the first argument.
    s_Call(this, &arguments, text, placeholder);
}

void TouchScreenKeyboard::Finalize()
{
    // The release is handed to the runtime's finalization helper as a callback instead of being
    // called directly.
    Managed::FinalizeAfter(*this, [&] { Destroy(); });
}

void TouchScreenKeyboard::Destroy()
{
    static Managed::InternalCall<void(TouchScreenKeyboard*)> s_Call("VornaEngine.TouchScreenKeyboard::Destroy()");
    s_Call(this);
}

Managed::Ref<TouchScreenKeyboard> TouchScreenKeyboard::CreateAndOpen(System::String* text, int32_t keyboardType, bool autocorrection,
                                                                     bool multiline, bool secure, bool alert, System::String* placeholder)
{
    // Allocation and construction are separate steps: New supplies the object, and Construct must
    // run before it is returned, since that is what makes the engine request.
    Managed::Ref<TouchScreenKeyboard> keyboard = Managed::New<TouchScreenKeyboard>();
    keyboard->Construct(text, keyboardType, autocorrection, multiline, secure, alert, placeholder);
    return keyboard;
}

Managed::Ref<TouchScreenKeyboard> TouchScreenKeyboard::OpenWithPlaceholderDefault(System::String* text, int32_t keyboardType,
                                                                                  bool autocorrection, bool multiline, bool secure)
{
    // The local Ref holds the string while its raw pointer is in use by CreateAndOpen.
    Managed::Ref<System::String> empty = System::String::New("");
    return CreateAndOpen(text, keyboardType, autocorrection, multiline, secure, false, empty.Get());
}

Managed::Ref<TouchScreenKeyboard> TouchScreenKeyboard::OpenShort(System::String* text, int32_t keyboardType, bool autocorrection,
                                                                 bool multiline)
{
    // Fills in secure as false; the next overload then adds alert as false and the placeholder.
    return OpenWithPlaceholderDefault(text, keyboardType, autocorrection, multiline, false);
}

bool TouchScreenKeyboard::IsSupportedOnPlatformCode(int32_t code)
{
    // An exact list, not a range: 8 and 11 pass, while 9 and 10 between them do not. Any unlisted
    // code gives false.
    return code == 8 || code == 11 || code == 21 || code == 23 || code == 26 || code == 30 || code == 31;
}

// Keeping the list in a function of its own lets a code be tested without asking for the running
// platform.
bool TouchScreenKeyboard::IsSupportedOnPlatform() { return IsSupportedOnPlatformCode(Application::GetPlatform()); }

void TouchScreenKeyboard::SetHideInput(bool hidden)
{
    // A static property, so the setting is not tied to one keyboard object.
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)");
    s_Call(hidden);
}

Managed::Ref<System::String> TouchScreenKeyboard::GetText()
{
    static Managed::InternalCall<System::String*(TouchScreenKeyboard*)> s_Call("VornaEngine.TouchScreenKeyboard::get_text()");
    return s_Call(this);
}

void TouchScreenKeyboard::SetText(System::String* text)
{
    static Managed::InternalCall<void(TouchScreenKeyboard*, System::String*)> s_Call(
        "VornaEngine.TouchScreenKeyboard::set_text(System.String)");
    s_Call(this, text);
}

bool TouchScreenKeyboard::GetActive()
{
    static Managed::InternalCall<bool(TouchScreenKeyboard*)> s_Call("VornaEngine.TouchScreenKeyboard::get_active()");
    return s_Call(this);
}

void TouchScreenKeyboard::SetActive(bool active)
{
    static Managed::InternalCall<void(TouchScreenKeyboard*, bool)> s_Call(
        "VornaEngine.TouchScreenKeyboard::set_active(System.Boolean)");
    s_Call(this, active);
}

bool TouchScreenKeyboard::GetDone()
{
    static Managed::InternalCall<bool(TouchScreenKeyboard*)> s_Call("VornaEngine.TouchScreenKeyboard::get_done()");
    return s_Call(this);
}

bool TouchScreenKeyboard::GetWasCanceled()
{
    static Managed::InternalCall<bool(TouchScreenKeyboard*)> s_Call("VornaEngine.TouchScreenKeyboard::get_wasCanceled()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::TouchScreenKeyboard, "VornaEngine", "TouchScreenKeyboard", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("Destroy", Destroy);
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_NAMED_METHOD("set_text", SetText);
    VORNA_NAMED_METHOD("get_active", GetActive);
    VORNA_NAMED_METHOD("set_active", SetActive);
    VORNA_NAMED_METHOD("get_done", GetDone);
    VORNA_NAMED_METHOD("get_wasCanceled", GetWasCanceled);
    VORNA_NAMED_METHOD("set_hideInput", SetHideInput);
    VORNA_NAMED_METHOD("IsSupportedOnPlatform", IsSupportedOnPlatform);
    // Managed Open is bound to the full seven-argument form; the shorter overloads are C++
    // conveniences that end up in the same function.
    VORNA_NAMED_METHOD("Open", CreateAndOpen);
VORNA_CLASS_END
