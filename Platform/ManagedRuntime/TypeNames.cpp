/*
 * Turns classes into assembly-qualified names and finds classes again from such names or from a
 * generic definition with its arguments. The name lookup cuts the text at its commas, picks the
 * assembly if one is named, and splits the rest into namespace and name for the class search.
 * Failed lookups give null.
 */
#include "Platform/ManagedRuntime/TypeNames.h"

#include <cstring>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedClass.h"

namespace Managed
{
namespace
{
core::string TypeNameAssemblyBase(const Assembly& assembly)
{
    core::string name = assembly.GetName();
    const size_t length = name.size();
    // Only a name longer than the suffix is cut, so ".dll" alone stays whole instead of becoming
    // empty.
    if (length > 4 && name.compare(length - 4, 4, ".dll") == 0)
        name.resize(length - 4);
    return name;
}

core::string TypeNameTrimmed(const char* begin, const char* end)
{
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    return core::string(begin, size_t(end - begin));
}

const Class* TypeNameFindIn(const Assembly* assembly, const core::string& fullName)
{
    // The last dot divides the two parts: "A.B.C" is class "C" in namespace "A.B". Without a dot
    // the namespace is empty, and a trailing dot leaves no name, which gives null.
    const size_t dot = fullName.rfind('.');
    const core::string nameSpace = dot == core::string::npos ? core::string() : fullName.substr(0, dot);
    const core::string name = dot == core::string::npos ? fullName : fullName.substr(dot + 1);
    if (name.empty())
        return nullptr;
    return assembly != nullptr ? assembly->FindClass(nameSpace.c_str(), name.c_str()) : FindClass(nameSpace.c_str(), name.c_str());
}
}

core::string GetAssemblyQualifiedName(const Class& klass)
{
    core::string name = klass.GetFullName();
    if (const Assembly* assembly = klass.GetAssembly())
    {
        name += ", ";
        name += TypeNameAssemblyBase(*assembly);
    }
    return name;
}

const Class* FindClassByQualifiedName(const char* name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    const char* comma = std::strchr(name, ',');
    const core::string fullName = TypeNameTrimmed(name, comma != nullptr ? comma : name + std::strlen(name));
    if (fullName.empty())
        return nullptr;
    if (comma == nullptr)
        return TypeNameFindIn(nullptr, fullName);
    // Parts after a second comma are ignored: "Game.Player, Main, Version=1" looks for
    // "Game.Player" in "Main".
    const char* assemblyEnd = std::strchr(comma + 1, ',');
    const core::string assemblyName = TypeNameTrimmed(comma + 1, assemblyEnd != nullptr ? assemblyEnd : comma + 1 + std::strlen(comma + 1));
    // The assembly may be named with or without ".dll", in matching case. The first match settles
    // the result, even when it lacks the class.
    for (const Assembly* assembly : GetLoadedAssemblies())
        if (TypeNameAssemblyBase(*assembly) == assemblyName || assemblyName == assembly->GetName())
            return TypeNameFindIn(assembly, fullName);
    return nullptr;
}

const Class* FindGenericInstance(const Class& definition, std::initializer_list<const Class*> arguments)
{
    const Assembly* assembly = definition.GetAssembly();
    if (assembly == nullptr)
        return nullptr;
    for (const Class* klass : assembly->GetClasses())
    {
        // Definitions and arguments are compared by address, which relies on one Class object
        // standing for each type.
        if (!klass->IsGenericInstance() || klass->GetGenericDefinition() != &definition)
            continue;
        const std::vector<const Class*>& own = klass->GetGenericArguments();
        // The sizes are compared first because std::equal reads as many arguments as the class has
        // of its own.
        if (own.size() == arguments.size() && std::equal(own.begin(), own.end(), arguments.begin()))
            return klass;
    }
    return nullptr;
}
}
