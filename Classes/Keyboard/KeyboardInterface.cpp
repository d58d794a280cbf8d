/*
 * Offers the keyboard controller as free functions and hands them to the scripting side as a
 * table. Opening takes two steps: the parameters and the show-requested state are set at once,
 * while the keyboard itself appears when UpdateKeyboardRequest next runs. Setting parameters or
 * text, marking a request and reading the text create the controller if needed; showing, hiding
 * and the state queries leave a missing one missing.
 */
#include "Classes/Keyboard/KeyboardInterface.h"

#include "Classes/Keyboard/KeyboardDelegate.h"
#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace keyboardinterface
{
bool s_KeyboardRequest = false;
}

void KeyboardSetParams(uint32_t type, int32_t autocorrection, int32_t multiline, int32_t secure, int32_t alert, const char* text,
                       const char* placeholder)
{
    KeyboardParams params;
    params.text = text;
    params.placeholder = placeholder;
    // Types above 7 fall back to 0; as the value is unsigned, a negative one passed in lands there
    // too.
    params.keyboardType = type <= 7 ? int64_t(type) : 0;
    // The value is turned round: 0 becomes 1, and anything else becomes 0.
    params.autocorrectionType = autocorrection == 0 ? 1 : 0;
    params.appearance = alert == 1 ? 1 : 0;
    params.multiline = multiline != 0;
    params.secure = secure != 0;
    KeyboardDelegate::Instance()->SetKeyboardParams(params);
}

// Makes KeyboardIsActive true from the request on, before the editor has the focus.
void KeyboardMarkShowRequested() { KeyboardDelegate::Instance()->SetVisibleState(kKeyboardShowRequested); }

void KeyboardShow()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Show();
}

void KeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

void KeyboardSetText(const char* text) { KeyboardDelegate::Instance()->SetText(text != nullptr ? text : ""); }

std::string KeyboardGetText() { return KeyboardDelegate::Instance()->GetText(); }

bool KeyboardIsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsActive();
}

bool KeyboardIsDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsDone();
}

bool KeyboardWasCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->WasCanceled();
}

void KeyboardSetInputHidden(bool hidden) { KeyboardDelegate::SetInputHiddenRequest(hidden); }

void QueueKeyboardShow()
{
    KeyboardMarkShowRequested();
    keyboardinterface::s_KeyboardRequest = true;
}

void UpdateKeyboardRequest()
{
    // The flag holds one request, so several queued before this call lead to a single show with
    // the latest parameters.
    if (!keyboardinterface::s_KeyboardRequest)
        return;
    KeyboardShow();
    keyboardinterface::s_KeyboardRequest = false;
}

bool IsKeyboardRequestPending() { return keyboardinterface::s_KeyboardRequest; }

void ClearKeyboardRequest() { keyboardinterface::s_KeyboardRequest = false; }

namespace keyboardinterface
{
void OpenFromScripts(uint32_t type, int32_t autocorrection, int32_t multiline, int32_t secure, int32_t alert, const char* text,
                     const char* placeholder)
{
    // The scripts' autocorrection flag is 1 for "allowed"; the C interface takes the engine's 0/1 the same way.
    KeyboardSetParams(type, autocorrection, multiline, secure, alert, text, placeholder);
    // Must follow the parameters: setting them hides an active keyboard, which would overwrite the
    // show-requested state.
    QueueKeyboardShow();
}
}

void InstallKeyboardScriptServices()
{
    // Static because its address is handed over and has to stay valid after the return. The
    // entries are matched by position, so their order must follow the members of
    // ScriptKeyboardServices.
    static const ScriptKeyboardServices s_Services = {&keyboardinterface::OpenFromScripts, &KeyboardShow, &KeyboardHide,
                                                      &KeyboardSetText, &KeyboardGetText, &KeyboardIsActive, &KeyboardIsDone,
                                                      &KeyboardWasCanceled, &KeyboardSetInputHidden};
    SetScriptKeyboardServices(&s_Services);
    // A scene load begins with the keyboard put away (the new scene's scripts open their own).
    CallbackArray<>& sceneLoadBegins = GetEngineCallbackRegistry().sceneLoadBegins;
    // Keeps a repeated install from registering the callback twice. KeyboardHide does nothing
    // while no controller exists, so early scene loads pass through.
    if (!sceneLoadBegins.IsRegistered(&KeyboardHide))
        sceneLoadBegins.Register(&KeyboardHide);
}
