/*
 * Gives the layout tests' components their logging and their runtime metadata. Each compute or
 * apply method appends one line, made of the label, the kind of pass and the axis, to the shared
 * log, so the order of the lines is the order of the calls. Nothing is measured or placed. The
 * size getters are registered once on the common base, and the two source classes differ in how
 * they list the same interface.
 */
#include "Tests/ScriptingAPI/UI/Layout/LayoutTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

namespace UIFrameworkTests
{
void SizeSourceValues::ComputeHorizontalInputs()
{
    Log().push_back(label + ":inputs x");
}

void SizeSourceValues::ComputeVerticalInputs()
{
    Log().push_back(label + ":inputs y");
}

void TestChildDriver::ApplyHorizontalLayout()
{
    Log().push_back(label + ":children x");
}

void TestChildDriver::ApplyVerticalLayout()
{
    Log().push_back(label + ":children y");
}

// Logs "self" where the child driver logs "children", so the two can be told apart on one rect
// even though their methods have the same names.
void TestSelfDriver::ApplyHorizontalLayout()
{
    Log().push_back(label + ":self x");
}

void TestSelfDriver::ApplyVerticalLayout()
{
    Log().push_back(label + ":self y");
}
}

using namespace UIFrameworkTests;
using namespace VornaEngine::UI;

// The base registers the methods but lists no interface, so it is the subclasses that count as
// size sources.
VORNA_CLASS_BEGIN(SizeSourceValues, "UIFrameworkTests", "SizeSourceValues", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(ComputeHorizontalInputs);
    VORNA_METHOD(ComputeVerticalInputs);
    // Registered under property accessor names, which a call through the metadata has to find.
    VORNA_NAMED_METHOD("get_minimumWidth", GetMinimumWidth);
    VORNA_NAMED_METHOD("get_idealWidth", GetIdealWidth);
    VORNA_NAMED_METHOD("get_growWidth", GetGrowWidth);
    VORNA_NAMED_METHOD("get_minimumHeight", GetMinimumHeight);
    VORNA_NAMED_METHOD("get_idealHeight", GetIdealHeight);
    VORNA_NAMED_METHOD("get_growHeight", GetGrowHeight);
    VORNA_NAMED_METHOD("get_sizePriority", GetSizePriority);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestSizeSource, "UIFrameworkTests", "TestSizeSource", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_IMPLEMENTS(ILayoutSizeSource);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MetadataSizeSource, "UIFrameworkTests", "MetadataSizeSource", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(ILayoutSizeSource);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestChildDriver, "UIFrameworkTests", "TestChildDriver", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_CHILD_DRIVER();
    VORNA_METHOD(ApplyHorizontalLayout);
    VORNA_METHOD(ApplyVerticalLayout);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TestSelfDriver, "UIFrameworkTests", "TestSelfDriver", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_UI_SELF_DRIVER();
    VORNA_METHOD(ApplyHorizontalLayout);
    VORNA_METHOD(ApplyVerticalLayout);
VORNA_CLASS_END
