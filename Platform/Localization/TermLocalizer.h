// TermLocalizer: the localization kit's term lookup and language switch, over the UI toolkit's
// string table (Localization), so the game and the toolkit share one table and one language.
// None of the game's languages is written right to left.
#pragma once

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

// The kit's assembly, "LocalizationKit.dll".
VORNA_DECLARE_ASSEMBLY(GetLocalizationKitAssembly)

class TermLocalizer : public System::Object
{
    VORNA_CLASS(TermLocalizer, System::Object)
public:
    // The current language's text for a term the table holds; the empty text for any other term.
    static Managed::Ref<System::String> GetTranslation(System::String* term);
    // The same with the right-to-left fix for a right-to-left language (none of the game's is).
    static Managed::Ref<System::String> GetTranslationRtl(System::String* term);
    static Managed::Ref<System::String> GetCurrentLanguage();
    // Nothing for an empty name or the current language; otherwise the table's language of that
    // name becomes current (a name the table lacks changes nothing).
    static void SetCurrentLanguage(System::String* name);
};
