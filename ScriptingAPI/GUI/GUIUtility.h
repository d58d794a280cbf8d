// VornaEngine.GUIUtility: the script half of every GUI pass (the engine brackets each OnGUI with
// BeginGUI and EndGUI, or EndGUIFromException when it threw) and control identity: control IDs,
// the hot and keyboard controls and state objects. VornaEngine.GuiAbortException thrown inside
// GUI code ends the pass quietly; VornaEngine.GUIClip pushes and pops clip rectangles.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class GUISkin;

// VornaEngine.FocusType.
enum GUIFocusType : int32_t
{
    kFocusNative = 0,
    kFocusKeyboard = 1,
    kFocusPassive = 2,
};

class GuiAbortException : public System::Exception
{
    VORNA_CLASS(GuiAbortException, System::Exception)
public:
    const char* GetDefaultMessage() const override { return "The GUI pass was ended."; }
};

class GUIUtility : public System::Object
{
    VORNA_CLASS(GUIUtility, System::Object)
public:
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    static void EndGUI(int32_t layoutType);
    // True when the exception, unwrapped from invocation wrappers, is exactly GuiAbortException.
    static bool EndGUIFromException(System::Exception* exception);

    static int32_t GetControlID(int32_t hint, int32_t focus);
    static int32_t GetControlIDForFocus(int32_t focus) { return GetControlID(0, focus); }
    static int32_t GetControlIDInRect(int32_t hint, int32_t focus, const Rect& position)
    {
        return GetNextControlIDInRect(hint, focus, position);
    }
    static int32_t GetControlIDForFocusInRect(int32_t focus, const Rect& position) { return GetNextControlIDInRect(0, focus, position); }
    static int32_t GetNextControlIDInRect(int32_t hint, int32_t focus, const Rect& position);
    static int32_t GetHotControl();
    static void SetHotControl(int32_t id);
    static int32_t GetKeyboardControl();
    static void SetKeyboardControl(int32_t id);
    static System::Object* GetStateObject(System::Type* type, int32_t controlID);
    static float GetPixelsPerPoint();
    static Managed::Ref<System::String> GetSystemCopyBuffer();
    static void SetSystemCopyBuffer(System::String* text);
    static void SetMouseUsed(bool used);
    static void SetTextFieldInput(bool active);
    static int32_t Internal_GetGUIDepth();
    static void Internal_ExitGUI();
    // An argument exception unless a GUI pass is running.
    static void CheckInsideGuiPass();
    // The built-in skin for the stored skin mode.
    static GUISkin* DefaultSkinForMode();
    static GUISkin* GetDefaultSkin() { return DefaultSkinForMode(); }

    static int32_t s_SkinMode;
    static int32_t s_OwnerID;
};

class GUIClip : public System::Object
{
    VORNA_CLASS(GUIClip, System::Object)
public:
    static void PushClip(const Rect& screenRect, const Vector2& scrollOffset, const Vector2& renderOffset, bool resetOffset);
    static void Pop();
};
}
