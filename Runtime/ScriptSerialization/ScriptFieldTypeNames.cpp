#include "Runtime/ScriptSerialization/ScriptFieldTypeNames.h"

#include <unordered_set>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
Mutex s_NamesMutex;

std::unordered_set<core::string>& Names()
{
    // Never destroyed: commands of lists freed at exit may still point here.
    static auto* s_Names = new std::unordered_set<core::string>();
    return *s_Names;
}
}

const char* InternReferenceTypeName(const char* className)
{
    core::string name = "PPtr<$";
    name += className != nullptr ? className : "";
    name += '>';
    Mutex::AutoLock lock(s_NamesMutex);
    return Names().insert(std::move(name)).first->c_str();
}
