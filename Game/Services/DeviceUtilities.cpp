/*
 * Wraps two plug-in calls behind the same platform test, so that on any platform but the phone
 * neither call object is created nor called.
 */
#include "Game/Services/DeviceUtilities.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"

using Managed::InternalCall;

void DeviceUtilities::AskForReview(int32_t launchCount, float hoursBetweenPrompts, System::String* title, System::String* message,
                                   System::String* storeIdentifier)
{
    // The test stands before the static on purpose: a function's static is built when control
    // first reaches it, so the plug-in call is set up only on the phone.
    if (VornaEngine::Application::GetPlatform() != kPhonePlatform)
        return;
    static InternalCall<void(int32_t, float, System::String*, System::String*, System::String*)> s_Call(
        "DeviceUtilities::AskForReview(System.Int32,System.Single,System.String,System.String,System.String)");
    s_Call(launchCount, hoursBetweenPrompts, title, message, storeIdentifier);
}

Managed::Ref<System::String> DeviceUtilities::GetLocalizedString(System::String* key, System::String* defaultText)
{
    // Elsewhere the answer is the empty string and not defaultText: asking for a key with the
    // default "Play" gives "", so callers must handle an empty text.
    if (VornaEngine::Application::GetPlatform() != kPhonePlatform)
        return System::String::New("");
    static InternalCall<System::String*(System::String*, System::String*)> s_Call("DeviceUtilities::GetLocalizedString(System.String,System.String)");
    return s_Call(key, defaultText);
}

VORNA_CLASS_BEGIN(DeviceUtilities, "", "DeviceUtilities", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(AskForReview);
    VORNA_METHOD(GetLocalizedString);
VORNA_CLASS_END
