/*
 * Creates the class object of the generic definition List`1 on the first call and keeps it for
 * good, with a static registrar holding the getter that makes it.
 */
#include "Platform/ManagedRuntime/GenericList.h"

namespace Managed
{
static const ClassRegistrar s_ListDefinitionRegistrar(&GenericListDefinition);

Class& GenericListDefinition() noexcept
{
    static Class& s_Class = *new Class("System.Collections.Generic", "List`1",
                         kClassPublic | kClassSerializable | kClassGenericDefinition, [](Class& klass) {
                             klass.m_Assembly = &CoreLibrary();
                             klass.m_Parent = &System::Object::StaticClass();
                         });
    return s_Class;
}
}
