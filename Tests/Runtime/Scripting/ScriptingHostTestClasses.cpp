/*
 * Registers the test script classes with the managed runtime as classes of the test assembly, so
 * the tests can find them by name and call their methods through it. A class block ties a C++ type
 * to its managed namespace, name and flags and lists the methods a lookup can return.
 */
#include "Tests/Runtime/Scripting/ScriptingHostTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

void ScriptingTests::Rider::Fail()
{
    // The invocation tests check both the exception's class and this text in the log.
    Managed::Raise<System::InvalidOperationException>("rider fell");
}

using namespace Managed;

VORNA_CLASS_BEGIN(ScriptingTests::Rider, "ScriptingTests", "Rider", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(Update);
    VORNA_METHOD(Fail);
    VORNA_METHOD(Ready);
    VORNA_METHOD(Answer);
    VORNA_METHOD(Sum);
    VORNA_METHOD(Single);
    // Static, like ReadID: it is called without a target.
    VORNA_METHOD(Difference);
    VORNA_METHOD(ReadID);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::Transform, "ScriptingTests", "Transform", ScriptingTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::Settings, "ScriptingTests", "Settings", ScriptingTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::Outer, "ScriptingTests", "Outer", ScriptingTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::Inner, "ScriptingTests", "Inner", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_NESTED_IN(ScriptingTests::Outer);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::Deeper, "ScriptingTests", "Deeper", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_NESTED_IN(ScriptingTests::Inner);
// Deeper sits in Inner, not in Outer, so its lookup name is "Outer/Inner/Deeper".
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::Base, "ScriptingTests", "Base", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnlyInBase);
    VORNA_METHOD(Shared);
    VORNA_METHOD(Takes);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::Derived, "ScriptingTests", "Derived", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(Shared);
// Only Shared is listed again: OnlyInBase and Takes are reached through Base.
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ScriptingTests::GenericDerived, "ScriptingTests", "GenericDerived`1", ScriptingTests::TestAssembly,
                  kClassPublic | kClassGenericInstance)
VORNA_CLASS_END
