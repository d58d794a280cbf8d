/*
 * Opens and closes GUI passes and forwards control ids, focus, the clipboard and clipping to
 * engine calls looked up by name. BeginGUI stores the skin mode and the owner's id in statics;
 * DefaultSkinForMode later reads the first and EndGUI the second. A pass closes through EndGUI, or
 * through EndGUIFromException when a GuiAbortException cut it short, and both call
 * Internal_ExitGUI. The tables at the end register the classes and their methods with the managed
 * runtime.
 */
#include "ScriptingAPI/GUI/GUIUtility.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStateObjects.h"

namespace VornaEngine
{
// Both are overwritten by each BeginGUI and not restored by EndGUI, so they describe the pass
// begun last.
int32_t GUIUtility::s_SkinMode = 0;
int32_t GUIUtility::s_OwnerID = 0;

namespace guiutilityskin
{
// Made when the engine has no built-in skin (content without one), so GUI code still draws.
Managed::StaticRef<GUISkin> s_PlainSkin;
}

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    s_SkinMode = skinMode;
    s_OwnerID = instanceID;
    // Drops a skin chosen during an earlier pass, so that it doesn't carry over into this one.
    GUI::SetCurrentSkin(nullptr);
    // Beginning the layout selects the owner's layout state first.
    if (useGUILayout != 0)
        GUILayoutUtility::BeginForId(instanceID);
    GUI::SetChanged(false);
}

// The engine's side always ends, also when the layout or the state selection threw.
void GUIUtility::EndGUI(int32_t layoutType)
{
    try
    {
        Event* current = Event::GetCurrent();
        // Sizes are worked out only on the Layout event. A layoutType of 1 lays out the top level
        // and 2 the full screen; with other values nothing is computed, but the steps below still
        // run.
        if (current != nullptr && current->GetType() == kEventLayout)
        {
            if (layoutType == 1)
                GUILayoutUtility::LayoutTopLevel();
            else if (layoutType == 2)
                GUILayoutUtility::LayoutFullScreen();
        }
        // EndGUI takes no id, so the owner comes from the static that BeginGUI set.
        GUILayoutUtility::SelectStateById(s_OwnerID, false);
        GUIContent::ClearTemporaries();
    }
    catch (...)
    {
        Internal_ExitGUI();
        throw;
    }
    // Stands outside the try block: inside it, a throw from this call would land in the handler
    // and end the pass a second time.
    Internal_ExitGUI();
}

bool GUIUtility::EndGUIFromException(System::Exception* exception)
{
    // Calls made through reflection wrap what they throw, possibly several times. Two wrappers
    // around a GuiAbortException are peeled off and give true; a wrapper with nothing inside stays
    // as it is and gives false.
    const Managed::Class& wrapper = System::Reflection::TargetInvocationException::StaticClass();
    while (exception != nullptr && &exception->GetClass() == &wrapper && exception->GetInnerException())
        exception = exception->GetInnerException().Get();
    // The class must match exactly, so a type derived from GuiAbortException counts as an ordinary
    // error. On false the pass has not been ended here, and the exception is still the caller's to
    // handle.
    if (exception == nullptr || &exception->GetClass() != &GuiAbortException::StaticClass())
        return false;
    Internal_ExitGUI();
    return true;
}

int32_t GUIUtility::GetControlID(int32_t hint, int32_t focus)
{
    static Managed::InternalCall<int32_t(int32_t, int32_t)> s_Call("VornaEngine.GUIUtility::GetControlID");
    return s_Call(hint, focus);
}

int32_t GUIUtility::GetNextControlIDInRect(int32_t hint, int32_t focus, const Rect& position)
{
    static Managed::InternalCall<int32_t(int32_t, int32_t, const Rect*)> s_Call(
        "VornaEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2");
    // The engine call takes an address, so it gets that of a local copy instead of the caller's
    // rectangle.
    const Rect copy = position;
    return s_Call(hint, focus, &copy);
}

int32_t GUIUtility::GetHotControl()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.GUIUtility::Internal_GetHotControl");
    return s_Call();
}

void GUIUtility::SetHotControl(int32_t id)
{
    static Managed::InternalCall<void(int32_t)> s_Call("VornaEngine.GUIUtility::Internal_SetHotControl");
    s_Call(id);
}

int32_t GUIUtility::GetKeyboardControl()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.GUIUtility::get_keyboardControl");
    return s_Call();
}

void GUIUtility::SetKeyboardControl(int32_t id)
{
    static Managed::InternalCall<void(int32_t)> s_Call("VornaEngine.GUIUtility::set_keyboardControl");
    s_Call(id);
}

System::Object* GUIUtility::GetStateObject(System::Type* type, int32_t controlID)
{
    // The text fields fetch their editors from this same store, so a script asking with the same
    // type and id shares their state.
    return GUIStateObjects::GetStateObject(type, controlID);
}

float GUIUtility::GetPixelsPerPoint()
{
    static Managed::InternalCall<float()> s_Call("VornaEngine.GUIUtility::Internal_GetPixelsPerPoint");
    return s_Call();
}

Managed::Ref<System::String> GUIUtility::GetSystemCopyBuffer()
{
    static Managed::InternalCall<System::String*()> s_Call("VornaEngine.GUIUtility::get_systemCopyBuffer");
    return s_Call();
}

void GUIUtility::SetSystemCopyBuffer(System::String* text)
{
    static Managed::InternalCall<void(System::String*)> s_Call("VornaEngine.GUIUtility::set_systemCopyBuffer");
    s_Call(text);
}

void GUIUtility::SetMouseUsed(bool used)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.GUIUtility::set_mouseUsed");
    s_Call(used);
}

void GUIUtility::SetTextFieldInput(bool active)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.GUIUtility::set_textFieldInput");
    s_Call(active);
}

int32_t GUIUtility::Internal_GetGUIDepth()
{
    static Managed::InternalCall<int32_t()> s_Call("VornaEngine.GUIUtility::Internal_GetGUIDepth");
    return s_Call();
}

void GUIUtility::Internal_ExitGUI()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.GUIUtility::Internal_ExitGUI");
    s_Call();
}

void GUIUtility::CheckInsideGuiPass()
{
    // The depth is above zero only while a pass is open. GUI code calls this before it touches
    // per-control state.
    if (Internal_GetGUIDepth() <= 0)
        Managed::Raise<System::ArgumentException>("You can only call GUI functions from inside OnGUI.");
}

GUISkin* GUIUtility::DefaultSkinForMode()
{
    static Managed::InternalCall<System::Object*(int32_t)> s_Call("VornaEngine.GUIUtility::Internal_GetDefaultSkin");
    // Asked again on each call, so a new skin mode takes effect at once, and a built-in skin that
    // turns up later replaces the plain one.
    System::Object* skin = s_Call(s_SkinMode);
    // The engine hands back a plain object, so its class is checked before the cast. A skin that
    // fails OperatorBool is treated as missing.
    if (skin != nullptr && skin->GetClass().IsSubclassOf(GUISkin::StaticClass()) && VornaEngine::Object::OperatorBool(static_cast<GUISkin*>(skin)))
        return static_cast<GUISkin*>(skin);
    using guiutilityskin::s_PlainSkin;
    // The plain skin is kept between calls, so the error is logged when one has to be made, not on
    // every draw.
    if (!s_PlainSkin || !VornaEngine::Object::OperatorBool(s_PlainSkin.Get()))
    {
        Debug::LogErrorMessage(System::String::New("The built-in GUI skin is missing; GUI code draws with a plain skin.").Get());
        s_PlainSkin = ScriptableObject::CreateInstanceOf<GUISkin>();
        // Creation can yield null. The method then returns null, and the next call logs and tries
        // again, so callers must check the result.
        if (s_PlainSkin)
            s_PlainSkin->SetName(System::String::New("Plain GUI Skin").Get());
    }
    return s_PlainSkin.Get();
}

void GUIClip::PushClip(const Rect& screenRect, const Vector2& scrollOffset, const Vector2& renderOffset, bool resetOffset)
{
    static Managed::InternalCall<void(const Rect*, const Vector2*, const Vector2*, bool)> s_Call("VornaEngine.GUIClip::INTERNAL_CALL_Push");
    // Rectangle and offsets are copied to locals, whose addresses need to last only for the call.
    // Each push needs a matching Pop; nothing here counts them.
    const Rect rect = screenRect;
    const Vector2 scroll = scrollOffset;
    const Vector2 render = renderOffset;
    s_Call(&rect, &scroll, &render, resetOffset);
}

void GUIClip::Pop()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.GUIClip::Pop");
    s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::GuiAbortException, "VornaEngine", "GuiAbortException", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUIUtility, "VornaEngine", "GUIUtility", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.Static("s_SkinMode", &VornaEngine::GUIUtility::s_SkinMode);
    // Registered as s_OriginalID, so a lookup by name must use that and not the C++ name.
    c.Static("s_OriginalID", &VornaEngine::GUIUtility::s_OwnerID);
    VORNA_METHOD(BeginGUI);
    VORNA_METHOD(EndGUI);
    VORNA_METHOD(EndGUIFromException);
    VORNA_METHOD(GetControlID);
    VORNA_METHOD(GetControlIDForFocus);
    VORNA_METHOD(GetControlIDInRect);
    VORNA_METHOD(GetControlIDForFocusInRect);
    VORNA_METHOD(GetNextControlIDInRect);
    // Property accessors are registered under get_ and set_ names, so renaming the C++ methods
    // must leave these strings alone.
    VORNA_NAMED_METHOD("get_hotControl", GetHotControl);
    VORNA_NAMED_METHOD("set_hotControl", SetHotControl);
    VORNA_NAMED_METHOD("get_keyboardControl", GetKeyboardControl);
    VORNA_NAMED_METHOD("set_keyboardControl", SetKeyboardControl);
    VORNA_METHOD(GetStateObject);
    VORNA_NAMED_METHOD("get_pixelsPerPoint", GetPixelsPerPoint);
    VORNA_NAMED_METHOD("get_systemCopyBuffer", GetSystemCopyBuffer);
    VORNA_NAMED_METHOD("set_systemCopyBuffer", SetSystemCopyBuffer);
    VORNA_NAMED_METHOD("set_mouseUsed", SetMouseUsed);
    VORNA_NAMED_METHOD("set_textFieldInput", SetTextFieldInput);
    VORNA_METHOD(Internal_GetGUIDepth);
    VORNA_METHOD(Internal_ExitGUI);
    VORNA_METHOD(CheckInsideGuiPass);
    VORNA_METHOD(DefaultSkinForMode);
    VORNA_METHOD(GetDefaultSkin);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUIClip, "VornaEngine", "GUIClip", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_METHOD(PushClip);
    VORNA_METHOD(Pop);
VORNA_CLASS_END
