#include "UIToolkit/Internal/GrowList.h"

#include "Platform/ManagedRuntime/Assembly.h"

VORNA_ASSEMBLY(GetUIToolkitAssembly, "UIToolkit.dll")

namespace GrowListDetail
{
static Managed::Class& MakeGrowListDefinition(const char* name, Managed::Class* declaring)
{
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
    static Managed::Class& s_Class = MakeGrowListDefinition("Iterator", &ListDefinition());
    return s_Class;
}
}
