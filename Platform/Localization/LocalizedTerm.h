// LocalizedTerm: the localization kit's text component. It shows the current language's text of
// its term on the toolkit label of its object, at start, on every language change and whenever
// its term is set. A term the table lacks leaves the label's text as it is.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

class LocalizedTerm : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LocalizedTerm, VornaEngine::GameBehaviour)
public:
    // Sets the term and shows its text at once.
    void SetTerm(System::String* primary);
    void OnLocalize();
    void Start();
    void OnLanguageChanged();

    Managed::Ref<System::String> term;
};
