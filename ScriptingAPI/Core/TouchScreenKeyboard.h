// VornaEngine.TouchScreenKeyboard: opens the on-screen keyboard for a text field and follows it.
// Each object owns one engine request record (its address in the first field, ptr); every
// object reads and steers the shell's one keyboard. Without a record the getters answer "" and
// false and the setters do nothing.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
// VornaEngine.TouchScreenKeyboardType: 0 default ... 7 e-mail address.
enum TouchScreenKeyboardType : int32_t
{
    kTouchScreenKeyboardDefault = 0,
    kTouchScreenKeyboardASCIICapable = 1,
    kTouchScreenKeyboardNumbersAndPunctuation = 2,
    kTouchScreenKeyboardURL = 3,
    kTouchScreenKeyboardNumberPad = 4,
    kTouchScreenKeyboardPhonePad = 5,
    kTouchScreenKeyboardNamePhonePad = 6,
    kTouchScreenKeyboardEmailAddress = 7,
};

// The constructor's argument record, passed by reference.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

class TouchScreenKeyboard : public System::Object
{
    VORNA_CLASS(TouchScreenKeyboard, System::Object)
public:
    void Construct(System::String* text, int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                   System::String* placeholder);
    void Finalize() override;
    void Destroy();

    static Managed::Ref<TouchScreenKeyboard> CreateAndOpen(System::String* text, int32_t keyboardType, bool autocorrection,
                                                           bool multiline, bool secure, bool alert, System::String* placeholder);
    static Managed::Ref<TouchScreenKeyboard> OpenWithPlaceholderDefault(System::String* text, int32_t keyboardType,
                                                                        bool autocorrection, bool multiline, bool secure);
    static Managed::Ref<TouchScreenKeyboard> OpenShort(System::String* text, int32_t keyboardType, bool autocorrection,
                                                       bool multiline);
    // The platform codes with an on-screen keyboard: 8, 11, 21, 23, 26, 30 and 31.
    static bool IsSupportedOnPlatform();
    static bool IsSupportedOnPlatformCode(int32_t code);
    static void SetHideInput(bool hidden);

    Managed::Ref<System::String> GetText();
    void SetText(System::String* text);
    bool GetActive();
    void SetActive(bool active);
    bool GetDone();
    bool GetWasCanceled();
    void* GetNativePtr() const noexcept { return m_Ptr; }

private:
    void* m_Ptr;
};
}
