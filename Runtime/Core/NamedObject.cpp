/*
 * Registers NamedObject as an abstract class and sets names, treating null as empty and skipping
 * unchanged text.
 */
#include "Runtime/Core/NamedObject.h"

#include <cstring>

IMPLEMENT_ABSTRACT_OBJECT_CLASS(NamedObject, nullptr, nullptr, nullptr)

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.Assign(name, GetMemoryLabel());
}
