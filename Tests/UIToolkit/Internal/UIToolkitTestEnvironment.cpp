/*
 * Starts one managed runtime for the whole test program and answers two engine queries with native
 * functions. GoogleTest receives the environment during static initialisation, owns it, and runs
 * its SetUp before the first test. SetUp registers the classes, starts the host with the toolkit
 * and test assemblies, then registers the two calls. The play query reads a file-level flag, so
 * SetUIToolkitTestPlaying changes its answer at once, without a new registration.
 */
#include "Tests/ScriptedClassesForTests.h"
#include "Tests/UIToolkit/Internal/UIToolkitTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
bool s_UIToolkitTestPlaying = false;

float UIToolkitTestUnknownDpi()
{
    return 0.0f;
}

bool UIToolkitTestIsPlaying()
{
    return s_UIToolkitTestPlaying;
}

class UIToolkitInternalEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        EnsureUIToolkitClasses();
        m_Host.Start("UIToolkitInternalTests", {"UIToolkit.dll", "UIToolkitInternalTests.dll"});
        RegisterInternalCall("VornaEngine.Screen::get_dpi", reinterpret_cast<const void*>(&UIToolkitTestUnknownDpi));
        RegisterInternalCall("VornaEngine.Application::get_isPlaying", reinterpret_cast<const void*>(&UIToolkitTestIsPlaying));
    }

    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

testing::Environment* const s_UIToolkitEnvironment = testing::AddGlobalTestEnvironment(new UIToolkitInternalEnvironment);
}

void SetUIToolkitTestPlaying(bool playing)
{
    s_UIToolkitTestPlaying = playing;
}
