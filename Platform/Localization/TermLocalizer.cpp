#include "Platform/Localization/TermLocalizer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/Localization.h"

VORNA_ASSEMBLY(GetLocalizationKitAssembly, "LocalizationKit.dll")

Managed::Ref<System::String> TermLocalizer::GetTranslation(System::String* term)
{
    if (System::String::ToUTF8(term).empty() || !Localization::Exists(term))
        return System::String::New("");
    return Localization::Get(term);
}

Managed::Ref<System::String> TermLocalizer::GetTranslationRtl(System::String* term)
{
    return GetTranslation(term);
}

Managed::Ref<System::String> TermLocalizer::GetCurrentLanguage()
{
    return Localization::get_language();
}

void TermLocalizer::SetCurrentLanguage(System::String* name)
{
    const core::string text = System::String::ToUTF8(name);
    if (text.empty() || text == System::String::ToUTF8(Localization::get_language().Get()))
        return;
    Localization::SelectLanguage(name);
}

VORNA_CLASS_BEGIN(TermLocalizer, "", "TermLocalizer", GetLocalizationKitAssembly, Managed::kClassPublic | Managed::kClassSealed | Managed::kClassAbstract)
    VORNA_METHOD(GetTranslation);
    VORNA_METHOD(GetTranslationRtl);
    VORNA_METHOD(GetCurrentLanguage);
    VORNA_METHOD(SetCurrentLanguage);
VORNA_CLASS_END
