/*
 * Gives scripts a handle on a GUI event whose data the engine holds: the accessors forward to
 * engine calls, and the logic written here is built on them. Two statics are shared with the
 * controls, a master event that is made once and reused, and the current event, which is set to
 * the master before GUI code is dispatched. Key descriptions become key-down events through a key
 * table, then a one-character rule, then a list of key code names. Equality and hashing read the
 * event's present data, so both can change when the event does.
 */
#include "ScriptingAPI/GUI/Event.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"

namespace VornaEngine
{
// Scripts can replace this through SetCurrent; the next Internal_MakeMasterEventCurrent puts the
// master back.
Managed::Ref<Event> Event::s_Current;
// Created on first use and then reused for each dispatch, so code that keeps a reference to it
// sees later events through the same object.
Managed::Ref<Event> Event::s_Master;

namespace eventkeys
{
// What a matched row does to the function-key bit after the prefix modifiers are set: leave it,
// set it or remove it.
enum ModifierRule : uint8_t
{
    kKeep,
    kFlag,
    kClear
};

// One result of the name lookup. A character of 0 means the key types nothing, and the event's
// character is then not written at all.
struct KeyRow
{
    uint16_t character;
    int32_t keyCode;
    ModifierRule rule;
};

// The key-name table: the input manager's names, with a second name for "=", page down and page up.
const std::unordered_map<std::string, KeyRow>& Table()
{
    // Built once, on the first call, and shared by later lookups. Names must be lower case,
    // because the description is lowered before the search.
    static const std::unordered_map<std::string, KeyRow> s_Table = [] {
        std::unordered_map<std::string, KeyRow> table;
        // Ten bracketed digits, 21 single rows down to "tab", 15 function keys and the last three
        // rows make 49, so filling the table causes no rehash.
        table.reserve(49);
        // Brackets mean the keypad: "[7]" gives character 55 and key code 263, while a plain "7"
        // misses the table and gets 55 for both.
        for (int32_t digit = 0; digit < 10; ++digit)
            table["[" + std::to_string(digit) + "]"] = {uint16_t('0' + digit), 256 + digit, kKeep};
        table["[.]"] = {'.', 266, kKeep};
        table["[/]"] = {'/', 267, kKeep};
        table["[-]"] = {'-', 269, kKeep};
        table["[+]"] = {'+', 270, kKeep};
        table["equals"] = {'=', 272, kKeep};
        table["[=]"] = {'=', 272, kKeep};
        // Differs from "return" in key code, 271 against 13, though both give the line feed
        // character 10.
        table["enter"] = {10, 271, kKeep};
        table["up"] = {0, 273, kFlag};
        table["down"] = {0, 274, kFlag};
        table["left"] = {0, 276, kFlag};
        table["right"] = {0, 275, kFlag};
        table["insert"] = {0, 277, kFlag};
        table["home"] = {0, 278, kFlag};
        table["end"] = {0, 279, kFlag};
        table["page down"] = {0, 281, kFlag};
        table["page up"] = {0, 280, kFlag};
        table["pgup"] = {0, 280, kFlag};
        table["pgdown"] = {0, 281, kFlag};
        table["backspace"] = {0, 8, kFlag};
        table["delete"] = {0, 127, kFlag};
        table["tab"] = {0, 9, kKeep};
        // "f1" becomes 282 and "f15" becomes 296, each with the function-key bit set.
        for (int32_t f = 1; f <= 15; ++f)
            table["f" + std::to_string(f)] = {0, 281 + f, kFlag};
        table["escape"] = {0, 27, kKeep};
        table["return"] = {10, 13, kClear};
        table["space"] = {32, 32, kClear};
        return table;
    }();
    return s_Table;
}

// KeyCode member names (lower case) and their codes, for names the table does not hold.
int32_t ParseKeyCodeName(const std::string& name)
{
    static const std::unordered_map<std::string, int32_t> s_Names = [] {
        std::unordered_map<std::string, int32_t> names = {
            {"none", 0},        {"backspace", 8},    {"tab", 9},          {"clear", 12},       {"return", 13},
            {"pause", 19},      {"escape", 27},      {"space", 32},       {"delete", 127},     {"keypadperiod", 266},
            {"keypaddivide", 267}, {"keypadmultiply", 268}, {"keypadminus", 269}, {"keypadplus", 270}, {"keypadenter", 271},
            {"keypadequals", 272}, {"uparrow", 273},   {"downarrow", 274},  {"rightarrow", 275}, {"leftarrow", 276},
            {"insert", 277},    {"home", 278},       {"end", 279},        {"pageup", 280},     {"pagedown", 281},
            {"numlock", 300},   {"capslock", 301},   {"scrolllock", 302}, {"rightshift", 303}, {"leftshift", 304},
            {"rightcontrol", 305}, {"leftcontrol", 306}, {"rightalt", 307}, {"leftalt", 308},  {"menu", 319}};
        // Digits have two sets of codes: "alpha3" is 51, the character code of "3", and "keypad3"
        // is 259.
        for (int32_t i = 0; i < 10; ++i)
        {
            names["alpha" + std::to_string(i)] = 48 + i;
            names["keypad" + std::to_string(i)] = 256 + i;
        }
        for (int32_t i = 0; i < 26; ++i)
            names[std::string(1, char('a' + i))] = 97 + i;
        for (int32_t f = 1; f <= 15; ++f)
            names["f" + std::to_string(f)] = 281 + f;
        for (int32_t b = 0; b < 7; ++b)
            names["mouse" + std::to_string(b)] = 323 + b;
        return names;
    }();
    // A miss gives -1, which cannot be mistaken for a key, since "none" is 0 and the other codes
    // are positive.
    auto found = s_Names.find(name);
    return found != s_Names.end() ? found->second : -1;
}

// The type code is the index, so 4 gives "KeyDown" and the order of the names must follow the
// codes. Negative codes and those past 14 give "Unknown".
const char* TypeName(int32_t type)
{
    static const char* const s_Names[] = {"MouseDown", "MouseUp", "MouseMove", "MouseDrag", "KeyDown",
                                          "KeyUp", "ScrollWheel", "Repaint", "Layout", "DragUpdated",
                                          "DragPerform", "Ignore", "Used", "ValidateCommand", "ExecuteCommand"};
    return type >= 0 && type < int32_t(sizeof(s_Names) / sizeof(s_Names[0])) ? s_Names[type] : "Unknown";
}
}

// Each generated accessor keeps its own static call object, bound to the engine function by the
// text of its managed signature. That text has to stay in step with the engine's name and
// parameter types.
#define EVENT_GETTER(Member, Type, Name)                                                             \
    Type Event::Member()                                                                             \
    {                                                                                                \
        static Managed::InternalCall<Type(Event*)> s_Call("VornaEngine.Event::" Name "()");          \
        return s_Call(this);                                                                         \
    }
#define EVENT_SETTER(Member, Type, Name, Signature)                                                  \
    void Event::Member(Type value)                                                                   \
    {                                                                                                \
        static Managed::InternalCall<void(Event*, Type)> s_Call("VornaEngine.Event::" Name Signature); \
        s_Call(this, value);                                                                         \
    }
// Enums cross the boundary as int32_t and System.Char as uint16_t, whatever type the signature
// text names.
EVENT_SETTER(SetType, int32_t, "set_type", "(VornaEngine.EventType)")
EVENT_SETTER(SetModifiers, int32_t, "set_modifiers", "(VornaEngine.EventModifiers)")
EVENT_GETTER(GetCharacter, uint16_t, "get_character")
EVENT_SETTER(SetCharacter, uint16_t, "set_character", "(System.Char)")
EVENT_SETTER(SetKeyCode, int32_t, "set_keyCode", "(VornaEngine.KeyCode)")
EVENT_GETTER(GetClickCount, int32_t, "get_clickCount")
EVENT_SETTER(SetDisplayIndex, int32_t, "set_displayIndex", "(System.Int32)")
EVENT_SETTER(Init, int32_t, "Init", "(System.Int32)")
#undef EVENT_GETTER
#undef EVENT_SETTER

void Event::Construct()
{
    Init(0);
}

void Event::ConstructForDisplay(int32_t displayIndex)
{
    Init(displayIndex);
}

void Event::Finalize()
{
    // The engine side is released from inside FinalizeAfter, while this object can still be passed
    // to Cleanup.
    Managed::FinalizeAfter(*this, [&] { Cleanup(); });
}

void Event::Cleanup()
{
    static Managed::InternalCall<void(Event*)> s_Call("VornaEngine.Event::Cleanup()");
    s_Call(this);
}

int32_t Event::GetTypeForControl(int32_t controlID)
{
    static Managed::InternalCall<int32_t(Event*, int32_t)> s_Call("VornaEngine.Event::GetTypeForControl(System.Int32)");
    return s_Call(this, controlID);
}

Vector2 Event::GetMousePosition()
{
    static Managed::InternalCall<void(Event*, Vector2*)> s_Call("VornaEngine.Event::Internal_GetMousePosition(VornaEngine.Vector2&)");
    // The engine writes the vector through a trailing pointer; CallForRecord supplies that pointer
    // and hands the result back by value.
    return CallForRecord<Vector2>(s_Call, this);
}

Vector2 Event::GetMouseDelta()
{
    static Managed::InternalCall<void(Event*, Vector2*)> s_Call("VornaEngine.Event::Internal_GetMouseDelta(VornaEngine.Vector2&)");
    return CallForRecord<Vector2>(s_Call, this);
}

Managed::Ref<System::String> Event::GetCommandName()
{
    static Managed::InternalCall<System::String*(Event*)> s_Call("VornaEngine.Event::get_commandName()");
    return s_Call(this);
}

// The scrollbar code depends on the type reading kEventUsed after this call to tell that a control
// took the event.
void Event::Use()
{
    static Managed::InternalCall<void(Event*)> s_Call("VornaEngine.Event::Use()");
    s_Call(this);
}

void Event::Internal_SetNativeEvent(void* record)
{
    static Managed::InternalCall<void(void*)> s_Call("VornaEngine.Event::Internal_SetNativeEvent(System.IntPtr)");
    s_Call(record);
}

bool Event::PopEvent(Event* outEvent)
{
    static Managed::InternalCall<bool(Event*)> s_Call("VornaEngine.Event::PopEvent(VornaEngine.Event)");
    return s_Call(outEvent);
}

void Event::Internal_MakeMasterEventCurrent(int32_t displayIndex)
{
    // The new event's record starts on display 0; the display is set right after.
    if (!s_Master)
        s_Master = Managed::New<Event>();
    // Set on each call, because the one master serves all displays and still carries the display
    // of the dispatch before.
    s_Master->SetDisplayIndex(displayIndex);
    s_Current = s_Master;
    // The engine gets the master's own record, so what it writes there is what the accessors of
    // the current event read. SetCurrent does not do this step; it switches the static alone.
    Internal_SetNativeEvent(s_Master->m_Ptr);
}

Event& Event::GetCurrentChecked()
{
    Event* current = GetCurrent();
    if (current == nullptr)
        Managed::ThrowNullReference();
    return *current;
}

Managed::Ref<Event> Event::FromKeyDescription(System::String* description)
{
    using namespace eventkeys;
    Managed::Ref<Event> event = Managed::New<Event>();
    // Set before the first return, so an empty description still yields a key-down event, one
    // without a key.
    event->SetType(kEventKeyDown);
    const std::string text = System::String::ToUTF8(description);
    if (text.empty())
        return event;
    size_t start = 0;
    int32_t modifiers = 0;
    // Reads prefix characters up to the first other one. Order and repeats do not matter, as the
    // bits are combined with OR: "%#a" gives 8 | 1 = 9 and leaves "a". These four characters
    // cannot name a key at the start of a description.
    for (; start < text.size(); ++start)
    {
        const char c = text[start];
        const int32_t bit = c == '#' ? kModifierShift : c == '^' ? kModifierControl : c == '&' ? kModifierAlt : c == '%' ? kModifierCommand : 0;
        if (bit == 0)
            break;
        modifiers |= bit;
    }
    event->SetModifiers(event->GetModifiers() | modifiers);
    std::string name = text.substr(start);
    // Only the key name is lowered. The cast to unsigned char is needed because std::tolower is
    // undefined for negative values, which bytes of non-ASCII text can have.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    auto row = Table().find(name);
    if (row != Table().end())
    {
        if (row->second.character != 0)
            event->SetCharacter(row->second.character);
        event->SetKeyCode(row->second.keyCode);
        // For "#f5" the prefix gave 1 and the row adds 64, so the event ends with modifiers 65 and
        // key code 286.
        if (row->second.rule == kFlag)
            event->SetModifiers(event->GetModifiers() | kModifierFunctionKey);
        else if (row->second.rule == kClear)
            event->SetModifiers(event->GetModifiers() & ~kModifierFunctionKey);
        return event;
    }
    // The length is tested on the managed string, not on the UTF-8 text, so a letter that takes
    // two bytes still counts as one character.
    Managed::Ref<System::String> lowered = System::String::New(name);
    if (lowered->GetLength() == 1)
    {
        const uint16_t unit = uint16_t(lowered->GetChars()[0]);
        event->SetCharacter(unit);
        event->SetKeyCode(unit);
        // With a modifier held the key counts as a command and not as typed text: "a" gives
        // character 97 and key code 97, "#a" gives character 0 and key code 97.
        if (event->GetModifiers() != 0)
            event->SetCharacter(0);
        return event;
    }
    const int32_t keyCode = ParseKeyCodeName(name);
    // An unknown name is logged, not raised; the caller still gets the key-down event with its
    // prefix modifiers.
    if (keyCode < 0)
    {
        const core::string message = "Unable to find key name that matches '" + name + "'";
        Debug::LogErrorMessage(System::String::New(message).Get());
        return event;
    }
    event->SetKeyCode(keyCode);
    return event;
}

// Caps lock never decides equality; two distinct events of other kinds are never equal.
bool Event::Equals(const System::Object* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // The classes must match exactly, which makes the static_cast below valid.
    if (&other->GetClass() != &GetClass())
        return false;
    // The accessors are not const, but the ones used here just read, so dropping const changes
    // nothing in either event.
    Event& self = const_cast<Event&>(*this);
    Event& that = *const_cast<Event*>(static_cast<const Event*>(other));
    if (self.GetType() != that.GetType())
        return false;
    if ((self.GetModifiers() & ~kModifierCapsLock) != (that.GetModifiers() & ~kModifierCapsLock))
        return false;
    // Key events compare by key code and leave the character out, while key down and key up of one
    // key already differ by type above.
    if (self.IsKeyEvent())
        return self.GetKeyCode() == that.GetKeyCode();
    // Covers types 0 to 3. Scroll wheel events fall outside that range and reach the last return.
    if (self.IsMouseEvent())
        return self.GetMousePosition() == that.GetMousePosition();
    return false;
}

// Must agree with Equals: whatever Equals ignores, such as caps lock, has to stay out of the hash
// too. An event used as a key must not be changed while it is stored, since the hash comes from
// its present data.
int32_t Event::GetHashCode() const
{
    Event& self = const_cast<Event&>(*this);
    // Events that are neither key nor mouse events keep 1, so they differ just by modifiers.
    uint32_t hash = 1;
    if (self.IsKeyEvent())
        hash = uint16_t(self.GetKeyCode());
    if (self.IsMouseEvent())
        hash = uint32_t(self.GetMousePosition().HashValue());
    // Shift+F5 has key code 286 and modifiers 65: 286 * 37 = 10582, and OR with 65 gives 10583.
    // The OR can merge values, as "a" and "#a" both give 3589; Equals then separates them by
    // modifiers.
    return int32_t((hash * 37u) | uint32_t(self.GetModifiers() & ~kModifierCapsLock));
}

Managed::Ref<System::String> Event::ToText()
{
    const int32_t type = GetType();
    const core::string typeName = eventkeys::TypeName(type);
    core::string text;
    if (IsKeyEvent())
    {
        const uint16_t character = GetCharacter();
        // The character is printed as its number, so a plain "a" reads "Event:KeyDown
        // Character:97   Modifiers:0   KeyCode:97". Without a character that part is left out.
        if (character != 0)
            text = "Event:" + typeName + "   Character:" + std::to_string(character) + "   Modifiers:" +
                   std::to_string(GetModifiers()) + "   KeyCode:" + std::to_string(GetKeyCode());
        else
            text = "Event:" + typeName + "   Modifiers:" + std::to_string(GetModifiers()) +
                   "   KeyCode:" + std::to_string(GetKeyCode());
    }
    else if (IsMouseEvent())
        text = "Event:" + typeName + "   Position:" + GetMousePosition().FormatComponents()->ToUTF8() +
               "   Modifiers:" + std::to_string(GetModifiers());
    else if (type == kEventValidateCommand || type == kEventExecuteCommand)
        text = "Event:" + typeName + "  \"" + System::String::ToUTF8(GetCommandName().Get()) + "\"";
    else
        text = typeName;
    return System::String::New(text);
}
}

// The quoted names are the ones the managed side is given, and some differ from the C++ names:
// GetMouseDelta is "get_delta" and FromKeyDescription is "KeyboardEvent".
VORNA_CLASS_BEGIN(VornaEngine::Event, "VornaEngine", "Event", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    c.Static("s_Current", &VornaEngine::Event::s_Current);
    c.Static("s_MasterEvent", &VornaEngine::Event::s_Master);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructForDisplay);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("get_type", GetType);
    VORNA_NAMED_METHOD("set_type", SetType);
    VORNA_NAMED_METHOD("get_rawType", GetRawType);
    VORNA_METHOD(GetTypeForControl);
    VORNA_NAMED_METHOD("get_modifiers", GetModifiers);
    VORNA_NAMED_METHOD("set_modifiers", SetModifiers);
    VORNA_NAMED_METHOD("get_character", GetCharacter);
    VORNA_NAMED_METHOD("set_character", SetCharacter);
    VORNA_NAMED_METHOD("get_keyCode", GetKeyCode);
    VORNA_NAMED_METHOD("set_keyCode", SetKeyCode);
    VORNA_NAMED_METHOD("get_mousePosition", GetMousePosition);
    VORNA_NAMED_METHOD("get_delta", GetMouseDelta);
    VORNA_NAMED_METHOD("get_clickCount", GetClickCount);
    VORNA_NAMED_METHOD("get_commandName", GetCommandName);
    VORNA_NAMED_METHOD("set_displayIndex", SetDisplayIndex);
    VORNA_METHOD(Use);
    VORNA_NAMED_METHOD("get_shift", HasShift);
    VORNA_NAMED_METHOD("get_alt", HasAlt);
    VORNA_NAMED_METHOD("get_isMouse", IsMouseEvent);
    VORNA_NAMED_METHOD("get_isKey", IsKeyEvent);
    VORNA_NAMED_METHOD("get_current", GetCurrent);
    VORNA_NAMED_METHOD("set_current", SetCurrent);
    VORNA_METHOD(Internal_MakeMasterEventCurrent);
    VORNA_NAMED_METHOD("KeyboardEvent", FromKeyDescription);
    VORNA_METHOD(PopEvent);
    // Equals and GetHashCode are registered as overrides together, which keyed collections need in
    // order to treat equal events as one key.
    VORNA_NAMED_METHOD("Equals", Equals).Override();
    VORNA_NAMED_METHOD("GetHashCode", GetHashCode).Override();
    VORNA_NAMED_METHOD("ToString", ToText);
    VORNA_METHOD(Init);
    VORNA_METHOD(Cleanup);
VORNA_CLASS_END
