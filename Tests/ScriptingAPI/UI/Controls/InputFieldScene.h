// The input field's tests: a field on an overlay canvas whose text element prints in a real
// dynamic font (DejaVu Sans, whose own character records give every expected position), on a platform the test chooses (in-place typing or the on-screen keyboard, and
// the shortcut modifier), key events made by hand, a scripted on-screen keyboard, and a
// recorder of the field's events.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"
#include "Tests/UIToolkit/UI/DejaVuTestFont.h"

namespace UIFrameworkTests
{
// What the scripted on-screen keyboard shows and answers.
struct ScriptedKeyboard
{
    std::string text;
    bool active = false;
    bool done = false;
    bool canceled = false;
    int32_t opens = 0;
    int32_t secure = -1;
    uint32_t type = 99;
    std::vector<std::string> textsWritten;
};
ScriptedKeyboard& Keyboard();
}

class InputFieldScene : public ControlScene
{
protected:
    // On a platform code without an on-screen keyboard whose shortcut modifier is control.
    static constexpr int32_t kDesktopPlatform = 2;
    static constexpr int32_t kCommandKeyPlatform = 0;
    static constexpr int32_t kKeyboardPlatform = 8;

    void SetUp() override;
    void TearDown() override;

    void UsePlatform(int32_t code);
    // A field under the canvas whose text element (the given size) prints in the test font.
    Managed::Ref<VornaEngine::UI::InputField> MakeField(float width = 160.0f, float height = 30.0f);
    // Records the field's value events in m_Changed and its finish events in m_Finished.
    void RecordEvents(VornaEngine::UI::InputField& field);
    static Managed::Ref<VornaEngine::Event> Key(int32_t keyCode, char16_t character = 0, int32_t modifiers = 0);
    static Managed::Ref<VornaEngine::Event> Letter(char16_t character, int32_t modifiers = 0) { return Key(character, character, modifiers); }
    static Managed::Ref<System::String> Str(const char* text) { return System::String::New(text); }
    static std::string Value(VornaEngine::UI::InputField& field) { return System::String::ToUTF8(field.GetCurrentText().Get()).c_str(); }
    static std::string Shown(VornaEngine::UI::Text& text) { return System::String::ToUTF8(text.GetShownText().Get()).c_str(); }
    // Types each character in place.
    static void Type(VornaEngine::UI::InputField& field, const char16_t* text);
    // Starts editing as a click does, through the next LateUpdate.
    void StartEditing(VornaEngine::UI::InputField& field);
    // Queues a key-down event for the field's event pump.
    static void QueueKey(int32_t keyCode, char16_t character = 0, int32_t modifiers = 0);
    // Sends the field the event system's per-frame selection update, which runs its event pump
    // (events read their type through the immediate-mode GUI's states, made here when missing).
    void Pump(VornaEngine::UI::InputField& field);

    DejaVuTestFont m_Font;
    bool m_MadeGUIStates = false;
    Managed::Ref<VornaEngine::UI::Text> m_Text;
    Managed::Ref<UIFrameworkTests::ValueRecorder> m_Changed;
    Managed::Ref<UIFrameworkTests::ValueRecorder> m_Finished;
};
