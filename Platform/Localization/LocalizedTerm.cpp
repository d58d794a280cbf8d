#include "Platform/Localization/LocalizedTerm.h"

#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/UI/UILabel.h"

void LocalizedTerm::SetTerm(System::String* primary)
{
    term = primary;
    OnLocalize();
}

void LocalizedTerm::OnLocalize()
{
    if (System::String::ToUTF8(term.Get()).empty() || !Localization::Exists(term.Get()))
        return;
    Managed::Ref<UILabel> label = GetComponent<UILabel>();
    if (VornaEngine::Object::OperatorBool(label.Get()))
        label->SetText(TermLocalizer::GetTranslation(term.Get()).Get());
}

void LocalizedTerm::Start()
{
    OnLocalize();
}

void LocalizedTerm::OnLanguageChanged()
{
    OnLocalize();
}

VORNA_CLASS_BEGIN(LocalizedTerm, "", "LocalizedTerm", GetLocalizationKitAssembly, Managed::kClassPublic)
    VORNA_FIELD(term).Public();
    VORNA_METHOD(SetTerm);
    VORNA_METHOD(OnLocalize);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnLanguageChanged);
VORNA_CLASS_END
