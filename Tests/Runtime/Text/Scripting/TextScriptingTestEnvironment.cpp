// The text classes with the managed runtime over the engine assembly and this program's
// assembly (the recorder whose methods become rebuild callbacks).
#include <gtest/gtest.h>

#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/ScriptHostForTests.h"

namespace
{
class TextScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeTextClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        m_Host.Start("TextScriptingTests", {"TextScriptingTests.dll"});
    }
    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextScriptingEnvironment);
}
