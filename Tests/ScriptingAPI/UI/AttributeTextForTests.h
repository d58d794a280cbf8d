// The text a framework class or member carries in one of its attributes, as tools read it.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedClass.h"

// The first text argument of the attribute of that class: "" without the attribute, noText when
// the attribute has no text argument.
inline std::string AttributeTextOf(const std::vector<Managed::AttributeData>& attributes, const Managed::Class& type, const char* noText)
{
    const Managed::AttributeData* attribute = Managed::FindAttributeOf(attributes, type);
    if (attribute == nullptr)
        return "";
    for (const Managed::AttributeArgument& argument : attribute->arguments)
        if (argument.kind == Managed::AttributeArgument::kText)
            return argument.text;
    return noText;
}
