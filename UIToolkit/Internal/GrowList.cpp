/*
 * Builds the one generic definition that every GrowList<T> names in its Describe, and the one for
 * its Iterator, then instantiates the Describe functions for the engine element types.
 */
#include "UIToolkit/Internal/GrowList.h"

#include "Platform/ManagedRuntime/Assembly.h"
#include "ScriptingAPI/Core/Transform.h"

VORNA_ASSEMBLY(GetUIToolkitAssembly, "UIToolkit.dll")

namespace GrowListDetail
{
static Managed::Class& MakeGrowListDefinition(const char* name, Managed::Class* declaring)
{
    // With no describe callback passed, the fields are set by hand before Complete.
    Managed::Class* klass = new Managed::Class("", name, Managed::kClassPublic | Managed::kClassGenericDefinition, nullptr);
    klass->m_Assembly = &GetUIToolkitAssembly();
    klass->m_Parent = &System::Object::StaticClass();
    klass->m_DeclaringClass = declaring;
    klass->Complete();
    return *klass;
}

Managed::Class& ListDefinition() noexcept
{
    static Managed::Class& s_Class = MakeGrowListDefinition("GrowList`1", nullptr);
    return s_Class;
}

Managed::Class& IteratorDefinition() noexcept
{
    // Evaluating the argument builds the list definition first, so the declaring class exists.
    static Managed::Class& s_Class = MakeGrowListDefinition("Iterator", &ListDefinition());
    return s_Class;
}
}

// The class descriptions of the lists of the engine's common element types (GrowList.h), compiled
// once.
#define VORNA_GROW_LIST_INSTANTIATED_DESCRIPTIONS(T) VORNA_GROW_LIST_DESCRIPTIONS(, T)
// The empty prefix makes these the definitions behind the header's extern declarations; without
// them those lists would not link.
VORNA_GROW_LIST_ENGINE_ELEMENTS(VORNA_GROW_LIST_INSTANTIATED_DESCRIPTIONS)
#undef VORNA_GROW_LIST_INSTANTIATED_DESCRIPTIONS
