/*
 * Answers managed questions about a type by passing them to the runtime class behind it, making a
 * new string for each name asked for.
 */
#include "Platform/ManagedRuntime/SystemType.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

VORNA_CLASS_BEGIN(System::Type, "System", "Type", Managed::CoreLibrary, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_Name", GetName);
    VORNA_NAMED_METHOD("get_Namespace", GetNamespace);
    VORNA_NAMED_METHOD("get_FullName", GetFullName);
    VORNA_NAMED_METHOD("IsAssignableFrom", IsAssignableFrom);
VORNA_CLASS_END

namespace System
{
Managed::Ref<String> Type::GetName() const
{
    return String::New(m_Class->GetName());
}

Managed::Ref<String> Type::GetNamespace() const
{
    return String::New(m_Class->GetNamespace());
}

Managed::Ref<String> Type::GetFullName() const
{
    return String::New(m_Class->GetFullName());
}

bool Type::IsAssignableFrom(const Type* other) const
{
    // The question is turned round: the other type's class is asked whether it derives from this
    // one. A null type gives false, not an exception.
    return other != nullptr && other->m_Class->IsSubclassOf(*m_Class);
}
}
