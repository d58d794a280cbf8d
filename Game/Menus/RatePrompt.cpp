/*
 * Ask fetches two localized texts, each by key with a default beside it, and hands them to the
 * device's review request along with the limits and the store identifier.
 */
#include "Game/Menus/RatePrompt.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Services/DeviceUtilities.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

void RatePrompt::Ask()
{
    namespace Settings = GameNames::Settings;
    const Managed::Ref<System::String> title = DeviceUtilities::GetLocalizedString(System::String::New(Settings::kRateTitleKey).Get(),
                                                                                   System::String::New(Settings::kRateTitleDefault).Get());
    const Managed::Ref<System::String> message = DeviceUtilities::GetLocalizedString(System::String::New(Settings::kRateMessageKey).Get(),
                                                                                     System::String::New(Settings::kRateMessageDefault).Get());
    // The limits are 10 launches and 3 hours. The title and message stay in named references
    // because the call takes raw pointers, which must remain valid until it returns.
    DeviceUtilities::AskForReview(10, 3.0f, title.Get(), message.Get(), System::String::New(GameNames::Pause::kStoreIdentifier).Get());
}

VORNA_CLASS_BEGIN(RatePrompt, "", "RatePrompt", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Ask);
VORNA_CLASS_END
