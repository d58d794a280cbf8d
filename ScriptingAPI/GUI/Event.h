// VornaEngine.Event: the script side of one immediate-mode GUI event, a handle of the engine's
// event record. The engine makes the master event current before it dispatches to OnGUI code;
// every control reads the current event. Events compare and hash by value, so they can be keys.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
// VornaEngine.EventType codes as the controls use them.
enum EventTypeCode : int32_t
{
    kEventMouseDown = 0,
    kEventMouseUp = 1,
    kEventMouseMove = 2,
    kEventMouseDrag = 3,
    kEventKeyDown = 4,
    kEventKeyUp = 5,
    kEventScrollWheel = 6,
    kEventRepaint = 7,
    kEventLayout = 8,
    kEventIgnore = 11,
    kEventUsed = 12,
    kEventValidateCommand = 13,
    kEventExecuteCommand = 14,
};

// VornaEngine.EventModifiers bits.
enum EventModifierBits : int32_t
{
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    kModifierCommand = 8,
    kModifierCapsLock = 32,
    kModifierFunctionKey = 64,
};

class Event : public System::Object
{
    VORNA_CLASS(Event, System::Object)
public:
    void Construct();
    void ConstructForDisplay(int32_t displayIndex);
    void Finalize() override;

    // Inline: every control reads the type of every event, and a text field's key table the
    // modifiers and key code of every key.
    int32_t GetType()
    {
        static Managed::InternalCall<int32_t(Event*)> s_Call("VornaEngine.Event::get_type()");
        return s_Call(this);
    }
    void SetType(int32_t type);
    // Inline: every content request of the automatic layout reads it.
    int32_t GetRawType()
    {
        static Managed::InternalCall<int32_t(Event*)> s_Call("VornaEngine.Event::get_rawType()");
        return s_Call(this);
    }
    int32_t GetTypeForControl(int32_t controlID);
    int32_t GetModifiers()
    {
        static Managed::InternalCall<int32_t(Event*)> s_Call("VornaEngine.Event::get_modifiers()");
        return s_Call(this);
    }
    void SetModifiers(int32_t modifiers);
    uint16_t GetCharacter();
    void SetCharacter(uint16_t character);
    int32_t GetKeyCode()
    {
        static Managed::InternalCall<int32_t(Event*)> s_Call("VornaEngine.Event::get_keyCode()");
        return s_Call(this);
    }
    void SetKeyCode(int32_t keyCode);
    Vector2 GetMousePosition();
    Vector2 GetMouseDelta();
    int32_t GetClickCount();
    Managed::Ref<System::String> GetCommandName();
    void SetDisplayIndex(int32_t displayIndex);
    void Use();
    bool HasShift() { return (GetModifiers() & kModifierShift) != 0; }
    bool HasAlt() { return (GetModifiers() & kModifierAlt) != 0; }
    bool IsMouseEvent() { return uint32_t(GetType()) <= kEventMouseDrag; }
    bool IsKeyEvent()
    {
        const int32_t type = GetType();
        return type == kEventKeyDown || type == kEventKeyUp;
    }

    static Event* GetCurrent() { return s_Current.Get(); }
    // The current event; none raises the null-reference exception.
    static Event& GetCurrentChecked();
    static void SetCurrent(Event* event) { s_Current = event; }
    // Called by the engine before it dispatches an event of that display.
    static void Internal_MakeMasterEventCurrent(int32_t displayIndex);
    // "#a" is shift+a, "^" control, "&" alt, "%" command; the rest names the key.
    static Managed::Ref<Event> FromKeyDescription(System::String* description);
    // Copies the oldest queued input event into the given event; false when none is left.
    static bool PopEvent(Event* outEvent);

    bool Equals(const System::Object* other) const override;
    int32_t GetHashCode() const override;
    Managed::Ref<System::String> ToText();

    void Init(int32_t displayIndex);
    void Cleanup();
    void* GetNativePtr() const noexcept { return m_Ptr; }

    static Managed::Ref<Event> s_Current;
    static Managed::Ref<Event> s_Master;

private:
    static void Internal_SetNativeEvent(void* record);

    void* m_Ptr;
};
}
