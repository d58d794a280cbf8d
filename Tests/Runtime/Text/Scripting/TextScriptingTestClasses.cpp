/*
 * Notes each callback as a number in one list shared by all recorders, so a test can compare the
 * whole order of calls at once. The macros at the end register the methods, which the tests look
 * up by name.
 */
#include "Tests/Runtime/Text/Scripting/TextScriptingTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

namespace TextScriptingTests
{
VORNA_ASSEMBLY(TestAssembly, "TextScriptingTests.dll")

std::vector<int32_t>& Calls()
{
    // Lives until the program ends, so a test has to clear it before counting on its contents.
    static std::vector<int32_t> s_Calls;
    return s_Calls;
}

void Recorder::OnFontRebuilt(VornaEngine::Font* font)
{
    Calls().push_back(m_Tag * 10 + (font != nullptr ? 1 : 0));
}

void Recorder::OnOwnRebuild()
{
    Calls().push_back(m_Tag * 100);
}
}

VORNA_CLASS_BEGIN(TextScriptingTests::Recorder, "TextScriptingTests", "Recorder", TextScriptingTests::TestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnFontRebuilt);
    VORNA_METHOD(OnOwnRebuild);
    VORNA_FIELD(m_Tag);
VORNA_CLASS_END
