/*
 * Sets up an editable field in a live scene and stands in for the on-screen keyboard. The keyboard
 * is one static record: the service callbacks write what the field asks for, and tests change it
 * to play the user, which the field notices at a later frame. Fields can be driven directly with
 * Type and Key, or as in play by StartEditing, QueueKey and then Pump. The platform code, the
 * keyboard services and the input queue are global, so SetUp and TearDown put them in place and
 * clear them around each test.
 */
#include "Tests/ScriptingAPI/UI/Controls/InputFieldScene.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Controls/InputFieldPlatform.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/RectTransform.h"


namespace UIFrameworkTests
{
// The service table holds plain function pointers, which cannot carry a capture, so callbacks and
// tests meet in this one object. It outlives a test, and SetUp resets it.
ScriptedKeyboard& Keyboard()
{
    static ScriptedKeyboard s_Keyboard;
    return s_Keyboard;
}
}

namespace
{
using UIFrameworkTests::Keyboard;

// Filled by position, so the entries must stay in the order in which ScriptKeyboardServices
// declares its members.
const ScriptKeyboardServices kScriptedKeyboard = {
    [](uint32_t type, int32_t, int32_t, int32_t secure, int32_t, const char* text, const char*) {
        Keyboard().type = type;
        Keyboard().secure = secure;
        Keyboard().text = text;
        Keyboard().active = true;
        // Counted, not flagged, so a test can tell a second opening from the first.
        ++Keyboard().opens;
    },
    []() { Keyboard().active = true; },
    []() { Keyboard().active = false; },
    [](const char* text) {
        // Text written by the field is also logged; a test that assigns text directly leaves no
        // entry in textsWritten.
        Keyboard().text = text;
        Keyboard().textsWritten.push_back(text);
    },
    []() { return Keyboard().text; },
    []() { return Keyboard().active; },
    []() { return Keyboard().done; },
    []() { return Keyboard().canceled; },
    [](bool) {},
};
}

void InputFieldScene::SetUp()
{
    ControlScene::SetUp();
    // Without the font no position could be measured, so a failure ends the set-up here.
    ASSERT_TRUE(m_Font.Make());
    UIFrameworkTests::Keyboard() = UIFrameworkTests::ScriptedKeyboard{};
    SetScriptKeyboardServices(&kScriptedKeyboard);
    UsePlatform(kDesktopPlatform);
}

void InputFieldScene::TearDown()
{
    VornaEngine::UI::InputFieldPlatform::ReplacePlatformCode(std::nullopt);
    GetInputEventQueue().Clear();
    // The references go before the scene that owns the objects is taken down, and the font goes
    // after it, because the text elements print with it.
    m_Text = nullptr;
    m_Changed = m_Finished = nullptr;
    ControlScene::TearDown();
    m_Font.Destroy();
    // States that existed before Pump was called belong to someone else and are left alone.
    if (m_MadeGUIStates)
        DestroyGUIStates();
    m_MadeGUIStates = false;
    // Removed last, so a field still being edited when the scene goes down can reach its keyboard.
    SetScriptKeyboardServices(nullptr);
}

void InputFieldScene::UsePlatform(int32_t code)
{
    VornaEngine::UI::InputFieldPlatform::ReplacePlatformCode(code);
}

// The text element is a child of the field, and m_Text refers to the one made last: a second call
// replaces it.
Managed::Ref<VornaEngine::UI::InputField> InputFieldScene::MakeField(float width, float height)
{
    Managed::Ref<VornaEngine::UI::InputField> field = Control<VornaEngine::UI::InputField>("field");
    m_Text = MakeWith<VornaEngine::UI::Text>("text", field->GetGameObject().Get());
    m_Text->SetFontAsset(m_Font.font.Get());
    m_Text->SetTextSize(14);
    m_Text->SetAnchor(3);
    m_Text->GetOwnRectTransform()->SetSizeDelta(VornaEngine::Vector2{width, height});
    field->SetTargetText(m_Text.Get());
    // The listeners on the text element are registered when the field is enabled.
    field->SetEnabled(false);
    field->SetEnabled(true);
    return field;
}

void InputFieldScene::RecordEvents(VornaEngine::UI::InputField& field)
{
    using Callback = VornaEngine::Events::EventCallbackOf<Managed::Ref<System::String>>;
    Managed::Ref<UIFrameworkTests::ValueRecorder> changed = Managed::New<UIFrameworkTests::ValueRecorder>();
    const Managed::Method& method = *UIFrameworkTests::ValueRecorder::StaticClass().FindMethod("Text");
    // The cast holds because the delegate is created with Callback's own class.
    auto callback = [&](UIFrameworkTests::ValueRecorder* recorder) {
        Managed::Ref<System::MulticastDelegate> made = System::MulticastDelegate::Create(Callback::StaticClass(), recorder, method);
        return Managed::Ref<Callback>(static_cast<Callback*>(made.Get()));
    };
    // Fresh recorders at each call, so events raised earlier do not appear in the lists.
    m_Changed = Managed::New<UIFrameworkTests::ValueRecorder>();
    m_Finished = Managed::New<UIFrameworkTests::ValueRecorder>();
    field.GetOnValueChanged()->AddListener(callback(m_Changed.Get()).Get());
    field.GetOnEditFinished()->AddListener(callback(m_Finished.Get()).Get());
}

// The event is handed straight to HandleKey and does not pass through the input queue.
Managed::Ref<VornaEngine::Event> InputFieldScene::Key(int32_t keyCode, char16_t character, int32_t modifiers)
{
    Managed::Ref<VornaEngine::Event> event = Managed::New<VornaEngine::Event>();
    event->SetType(VornaEngine::kEventKeyDown);
    event->SetKeyCode(keyCode);
    event->SetCharacter(uint16_t(character));
    event->SetModifiers(modifiers);
    return event;
}

// Stops at the terminating zero and offers one UTF-16 unit at a time to TypeChar, without the key
// handling.
void InputFieldScene::Type(VornaEngine::UI::InputField& field, const char16_t* text)
{
    for (; *text != 0; ++text)
        field.TypeChar(*text);
}

void InputFieldScene::StartEditing(VornaEngine::UI::InputField& field)
{
    // An event system that is already there is kept, so a test can edit twice.
    if (m_System == nullptr)
        MakeEventSystem();
    // This is only a request; the frame that follows carries it out.
    field.BeginEditing();
    Frame();
}

void InputFieldScene::QueueKey(int32_t keyCode, char16_t character, int32_t modifiers)
{
    InputEvent event;
    event.type = kInputEventKeyDown;
    event.keyCode = uint16_t(keyCode);
    event.character = uint16_t(character);
    event.modifiers = modifiers;
    // Nothing reaches the field until Pump runs, and the keys are then taken in the order they
    // were queued.
    GetInputEventQueue().PushEvent(event);
}

void InputFieldScene::Pump(VornaEngine::UI::InputField& field)
{
    if (!GUIStatesExist())
    {
        CreateGUIStates();
        m_MadeGUIStates = true;
    }
    // Needs m_System, so StartEditing or MakeEventSystem must have run before.
    VornaEngine::UI::EventDispatch::Send<VornaEngine::UI::SelectionUpdateReceiver>(field.GetGameObject().Get(), m_System->SharedEventData());
}
