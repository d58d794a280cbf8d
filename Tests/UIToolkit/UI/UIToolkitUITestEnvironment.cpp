// The widget-side tests that need no engine objects run on the started managed runtime with
// the engine side of the internal calls registered (the log among them).
#include <gtest/gtest.h>

#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
class UIToolkitUIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        EnsureScriptingAPIClasses();
        EnsureUIToolkitClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"UIToolkitUITests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
    }

    void TearDown() override { CleanupScriptingRuntime(); }
};

testing::Environment* const s_UIToolkitUIEnvironment = testing::AddGlobalTestEnvironment(new UIToolkitUIEnvironment);
}
