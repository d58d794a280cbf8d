#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace BindingTests
{
VORNA_ASSEMBLY(TestAssembly, "ScriptBindingsTests.dll")

std::vector<std::string>& Journal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

namespace
{
std::string NameAndValue(VornaEngine::Object& script, const char* message, System::Object* value)
{
    std::string entry = std::string(message) + " " + script.GetName()->ToUTF8();
    if (System::String* text = Managed::As<System::String>(value))
        entry += " " + text->ToUTF8();
    return entry;
}
}

void Ramp::OnDisable()
{
    Journal().push_back(NameAndValue(*this, "OnDisable", nullptr));
}

void Ramp::OnDestroy()
{
    Journal().push_back(NameAndValue(*this, "OnDestroy", nullptr));
}

void Ramp::OnHit(System::Object* value)
{
    Journal().push_back(NameAndValue(*this, "OnHit", value));
}

void Rail::OnHit(System::Object* value)
{
    Journal().push_back(NameAndValue(*this, "OnHit", value));
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(BindingTests::IGrindable, "BindingTests", "IGrindable", BindingTests::TestAssembly,
                  kClassPublic | kClassInterface | kClassAbstract)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(BindingTests::Ramp, "BindingTests", "Ramp", BindingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(OnHit);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(BindingTests::Kicker, "BindingTests", "Kicker", BindingTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(BindingTests::Rail, "BindingTests", "Rail", BindingTests::TestAssembly, kClassPublic)
    VORNA_IMPLEMENTS(BindingTests::IGrindable);
    VORNA_METHOD(OnHit);
VORNA_CLASS_END
