// Engine side of the game's device utilities (DeviceUtilities of the game's assembly) over the
// platform's stand-in: the review prompt and the bundle's localized strings.
#include <string>

#include "Platform/GameServices/DeviceUtilities.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace deviceutilitiesbindings
{
// Copies by data and size, not up to a terminator, so a zero character inside the text does not
// cut it short.
std::string TextOf(ScriptingStringPtr text)
{
    const core::string utf8 = ICallString::ToUTF8(text);
    return std::string(utf8.data(), utf8.size());
}

void AskForReview(int32_t launchCount, float hoursBetweenPrompts, ScriptingStringPtr title, ScriptingStringPtr message,
                  ScriptingStringPtr storeIdentifier)
{
    // The braces fill the request by position, so this order must follow the field order of the
    // request type: count, hours, title, message, store identifier.
    RequestReviewPrompt({launchCount, hoursBetweenPrompts, TextOf(title), TextOf(message), TextOf(storeIdentifier)});
}

ScriptingStringPtr GetLocalizedString(ScriptingStringPtr key, ScriptingStringPtr defaultText)
{
    const std::string text = GetBundleLocalizedString(TextOf(key), TextOf(defaultText));
    // The managed string is built from pointer and length while the local text is still alive.
    return ScriptingStringNewWithLength(text.data(), text.size());
}
}

void RegisterDeviceUtilitiesBindings()
{
    using namespace deviceutilitiesbindings;
    // The cast drops the signature, so parameter and return types must match the managed
    // declaration by hand.
    RegisterInternalCall("DeviceUtilities::AskForReview", reinterpret_cast<const void*>(&AskForReview));
    RegisterInternalCall("DeviceUtilities::GetLocalizedString", reinterpret_cast<const void*>(&GetLocalizedString));
}
