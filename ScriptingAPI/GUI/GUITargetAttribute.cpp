/*
 * Turns the attribute on a script method into a display mask, walking from the given class up
 * through its parents. The first declaration found with the attribute decides the result.
 */
#include "ScriptingAPI/GUI/GUITargetAttribute.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace guitargets
{
int32_t MaskOf(const Managed::AttributeData& attribute)
{
    if (attribute.arguments.empty())
        return -1;
    // Arguments 0 and 2 give 1 | 4 = 5. Non-integers and indices outside 0 to 30 add no bit, so a
    // list of only those yields 0, not -1; index 31 would reach the sign bit.
    int32_t mask = 0;
    for (const Managed::AttributeArgument& display : attribute.arguments)
        if (display.kind == Managed::AttributeArgument::kInteger && display.integer >= 0 && display.integer < 31)
            mask |= 1 << display.integer;
    return mask;
}
}

int32_t GUITargetAttribute::GetGUITargetAttrValue(System::Type* klass, System::String* methodName)
{
    if (klass == nullptr)
        Managed::ThrowNullReference();
    const std::string name = System::String::ToUTF8(methodName);
    for (const Managed::Class* owner = klass->GetManagedClass(); owner != nullptr; owner = owner->m_Parent)
    {
        const Managed::Method* method = owner->FindMethod(name.c_str(), -1, Managed::kSearchInstanceOnly | Managed::kSearchThisClassOnly);
        // An override without the attribute doesn't end the search either: the loop goes on to the
        // parent's declaration.
        if (method == nullptr)
            continue;
        for (const Managed::AttributeData& attribute : method->GetAttributes())
            if (attribute.type == &StaticClass())
                return guitargets::MaskOf(attribute);
    }
    return -1;
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUITargetAttribute, "VornaEngine", "GUITargetAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(GetGUITargetAttrValue);
VORNA_CLASS_END
