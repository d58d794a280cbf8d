// System.Type: the managed object that stands for a class (one per class, kept for the
// life of the process).
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;

class Type : public Object
{
    VORNA_CLASS(Type, Object)
public:
    const Managed::Class* GetManagedClass() const { return m_Class; }
    Managed::Ref<String> GetName() const;
    Managed::Ref<String> GetNamespace() const;
    Managed::Ref<String> GetFullName() const;
    bool IsAssignableFrom(const Type* other) const;

    // Class::GetTypeObject makes the one instance.
    const Managed::Class* m_Class;
};
}

namespace Managed
{
template<class T>
struct ClassOf;
// The class behind a System.Type object; null for null.
inline const Class* ClassFromType(const System::Type* type)
{
    return type == nullptr ? nullptr : type->GetManagedClass();
}
}
