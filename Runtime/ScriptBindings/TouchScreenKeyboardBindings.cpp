// Engine side of VornaEngine.TouchScreenKeyboard's internal calls: each managed keyboard holds
// the address of its request record in its first field; every keyboard steers the shell's one
// controller. Without a record the getters answer "" and false and the setters do nothing.
#include <string>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace TouchScreenKeyboardBindings
{
// The managed argument record, five unsigned 32-bit fields.
struct ConstructorArguments
{
    // Passed on to the shell as it came, while the record keeps a signed copy.
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

// Allocated by the constructor helper and freed by Destroy. After construction the other calls
// test only that a record exists; they do not read its fields.
struct KeyboardRequest
{
    int32_t keyboardType = 0;
    core::string placeholder;
    uint8_t autocorrection = 0;
    uint8_t multiline = 0;
    uint8_t secure = 0;
    uint8_t alert = 0;
};

// A null keyboard gives null instead of raising, so the getters and setters treat it like one
// without a record.
KeyboardRequest* RequestOf(ScriptingObjectPtr self)
{
    return self != nullptr ? static_cast<KeyboardRequest*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
}

void Destroy(ScriptingObjectPtr self)
{
    KeyboardRequest* request = RequestOf(self);
    if (request == nullptr)
        return;
    // Cleared before the record is freed, so the object never holds a dangling address and a
    // second Destroy finds nothing to do.
    SetCachedPtrInScriptingObject(self, nullptr);
    VORNA_DELETE(request, kMemNewDelete);
}

// Both null checks come before anything is freed or allocated, so a refused call leaves an earlier
// record in place.
void TouchScreenKeyboard_InternalConstructorHelper(ScriptingObjectPtr self, ConstructorArguments* arguments, ScriptingStringPtr text,
                                                   ScriptingStringPtr placeholder)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    if (arguments == nullptr)
        RaiseArgumentNullException("arguments");
    // A second construction frees the first record instead of leaking it.
    Destroy(self);
    KeyboardRequest* request = VORNA_NEW(KeyboardRequest, kMemNewDelete)();
    request->keyboardType = int32_t(arguments->keyboardType);
    request->placeholder = ICallString::ToUTF8(placeholder);
    // Compared with 0 rather than narrowed: 256 cut to eight bits would become 0, while the
    // comparison stores 1.
    request->autocorrection = arguments->autocorrection != 0;
    request->multiline = arguments->multiline != 0;
    request->secure = arguments->secure != 0;
    request->alert = arguments->alert != 0;
    // A named local keeps the text's buffer alive while open runs.
    const core::string utf8 = ICallString::ToUTF8(text);
    // Without an open function the record is still made, and the keyboard counts as constructed.
    if (const auto open = GetScriptKeyboardServices().open)
        open(arguments->keyboardType, request->autocorrection, request->multiline, request->secure, request->alert, utf8.c_str(),
             request->placeholder.c_str());
    // Stored last: while open runs, this keyboard still answers as one without a record.
    SetCachedPtrInScriptingObject(self, request);
}

ScriptingStringPtr get_text(ScriptingObjectPtr self)
{
    const auto getText = GetScriptKeyboardServices().getText;
    // The record only opens the gate. The text comes from the shared controller, so two keyboards
    // with records read the same text.
    if (RequestOf(self) == nullptr || getText == nullptr)
        return ScriptingStringNew("");
    const std::string text = getText();
    return ScriptingStringNewWithLength(text.data(), text.size());
}

void set_text(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    const auto setText = GetScriptKeyboardServices().setText;
    // The converted text is a temporary that ends with this statement, so the pointer is good only
    // during the call.
    if (RequestOf(self) != nullptr && setText != nullptr)
        setText(ICallString::ToUTF8(text).c_str());
}

// Takes no keyboard, so it works without any record.
void set_hideInput(bool hidden)
{
    if (const auto setInputHidden = GetScriptKeyboardServices().setInputHidden)
        setInputHidden(hidden);
}

// The order of the tests matters: the shell is asked only when a record exists and the function is
// set.
bool KeyboardQuery(ScriptingObjectPtr self, bool (*query)())
{
    return RequestOf(self) != nullptr && query != nullptr && query();
}

bool get_active(ScriptingObjectPtr self) { return KeyboardQuery(self, GetScriptKeyboardServices().isActive); }
bool get_done(ScriptingObjectPtr self) { return KeyboardQuery(self, GetScriptKeyboardServices().isDone); }
bool get_wasCanceled(ScriptingObjectPtr self) { return KeyboardQuery(self, GetScriptKeyboardServices().wasCanceled); }

void set_active(ScriptingObjectPtr self, bool active)
{
    if (RequestOf(self) == nullptr)
        return;
    // Show and hide are tested separately, so a shell may supply just one of them.
    const auto step = active ? GetScriptKeyboardServices().show : GetScriptKeyboardServices().hide;
    if (step != nullptr)
        step();
}
}

void RegisterTouchScreenKeyboardBindings()
{
    using namespace TouchScreenKeyboardBindings;
// The managed name is built from the function's identifier, so renaming a function here also
// changes the name it is registered under.
#define TOUCH_KEYBOARD_CALL(name) RegisterInternalCall("VornaEngine.TouchScreenKeyboard::" #name, reinterpret_cast<const void*>(&name))
    TOUCH_KEYBOARD_CALL(TouchScreenKeyboard_InternalConstructorHelper);
    TOUCH_KEYBOARD_CALL(Destroy);
    TOUCH_KEYBOARD_CALL(get_text);
    TOUCH_KEYBOARD_CALL(set_text);
    TOUCH_KEYBOARD_CALL(set_hideInput);
    TOUCH_KEYBOARD_CALL(get_active);
    TOUCH_KEYBOARD_CALL(set_active);
    TOUCH_KEYBOARD_CALL(get_done);
    TOUCH_KEYBOARD_CALL(get_wasCanceled);
#undef TOUCH_KEYBOARD_CALL
}
