// The managed recorder of the text scripting tests: its methods become the font's rebuild
// callbacks and note which ran, in order.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Text/Font.h"

namespace TextScriptingTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

std::vector<int32_t>& Calls();

class Recorder : public System::Object
{
    VORNA_CLASS(Recorder, System::Object)
public:
    // Notes the tag (1 when told a font, 0 for null).
    void OnFontRebuilt(VornaEngine::Font* font);
    // Notes the tag x 100.
    void OnOwnRebuild();
    int32_t m_Tag;
};
}
