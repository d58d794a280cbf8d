/*
 * Implements handlers that append their recorder's tag to one shared list, and registers them by
 * name so that tests can look them up and wrap them in delegates.
 */
#include "Tests/Runtime/UI/Scripting/UIScriptingTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace UIScriptingTests
{
VORNA_ASSEMBLY(TestAssembly, "UIScriptingTests.dll")

std::vector<int32_t>& Calls()
{
    static std::vector<int32_t> s_Calls;
    return s_Calls;
}

void Recorder::OnWillRender()
{
    Calls().push_back(m_Tag);
}

void Recorder::OnWillRenderThrowing()
{
    // Noted before the raise, so the list shows that the handler ran.
    Calls().push_back(m_Tag);
    Managed::Raise<System::InvalidOperationException>("a will-render handler failed");
}
}

VORNA_CLASS_BEGIN(UIScriptingTests::Recorder, "UIScriptingTests", "Recorder", UIScriptingTests::TestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnWillRender);
    VORNA_METHOD(OnWillRenderThrowing);
    VORNA_FIELD(m_Tag);
VORNA_CLASS_END
