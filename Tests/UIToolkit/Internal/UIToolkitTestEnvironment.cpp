// The toolkit's helper tests run on the started managed runtime with the engine side of the
// internal calls registered, outside play mode; the screen reports no DPI, as a device that
// does not know it.
#include <gtest/gtest.h>

#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
float UIToolkitTestUnknownDpi()
{
    return 0.0f;
}

// No world runs in these tests: the application reports that it is not playing.
bool UIToolkitTestNotPlaying()
{
    return false;
}

class UIToolkitInternalEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        EnsureScriptingAPIClasses();
        EnsureUIToolkitClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"UIToolkitInternalTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        RegisterInternalCall("VornaEngine.Screen::get_dpi", reinterpret_cast<const void*>(&UIToolkitTestUnknownDpi));
        RegisterInternalCall("VornaEngine.Application::get_isPlaying", reinterpret_cast<const void*>(&UIToolkitTestNotPlaying));
    }

    void TearDown() override { CleanupScriptingRuntime(); }
};

testing::Environment* const s_UIToolkitEnvironment = testing::AddGlobalTestEnvironment(new UIToolkitInternalEnvironment);
}
