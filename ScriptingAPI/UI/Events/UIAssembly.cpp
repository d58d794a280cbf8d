/*
 * Defines the UI assembly and hands out one open generic class per name from a table that lives as
 * long as the program.
 */
#include "ScriptingAPI/UI/Events/UIAssembly.h"

#include <map>
#include <string>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

VORNA_ASSEMBLY(GetUIAssembly, VornaEngine::UI::Texts::kAssemblyName)

namespace VornaEngine::UI
{
Managed::Class& UIGenericDefinition(const char* name)
{
    static std::map<std::string, Managed::Class*> s_Definitions;
    // A new name inserts a null pointer; binding it by reference lets the assignment below fill
    // the table entry itself.
    Managed::Class*& klass = s_Definitions[name];
    if (klass == nullptr)
    {
        klass = new Managed::Class("VornaEngine.UI", name, Managed::kClassPublic | Managed::kClassGenericDefinition, nullptr);
        klass->m_Assembly = &GetUIAssembly();
        klass->m_Parent = &System::Object::StaticClass();
        klass->Complete();
    }
    return *klass;
}
}
