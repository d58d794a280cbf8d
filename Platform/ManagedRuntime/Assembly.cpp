#include "Platform/ManagedRuntime/Assembly.h"

#include <cstring>
#include <unordered_map>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

namespace Managed
{
namespace
{
struct AssemblyList
{
    Mutex mutex;
    std::vector<Assembly*> all;
    std::vector<Assembly*> loaded;
};

AssemblyList& GetAssemblyList()
{
    static AssemblyList* s_List = new AssemblyList;
    return *s_List;
}

core::string MakeKey(const char* nameSpace, const char* name)
{
    core::string key(nameSpace);
    key += '\x1f';
    key += name;
    return key;
}

bool SameAssemblyName(const char* fileName, const char* asked)
{
    if (std::strcmp(fileName, asked) == 0)
        return true;
    const size_t length = std::strlen(asked);
    return std::strncmp(fileName, asked, length) == 0 && std::strcmp(fileName + length, ".dll") == 0;
}
}

struct Assembly::Table
{
    std::vector<const Class*> classes;
    std::unordered_map<core::string, const Class*> byName;
};

Assembly::Assembly(const char* fileName) : m_Name(fileName), m_Table(new Table)
{
    AssemblyList& list = GetAssemblyList();
    Mutex::AutoLock lock(list.mutex);
    list.all.push_back(this);
}

const Class* Assembly::FindClass(const char* nameSpace, const char* name) const
{
    if (!m_Loaded || nameSpace == nullptr || name == nullptr)
        return nullptr;
    Mutex::AutoLock lock(GetAssemblyList().mutex);
    auto it = m_Table->byName.find(MakeKey(nameSpace, name));
    return it == m_Table->byName.end() ? nullptr : it->second;
}

std::vector<const Class*> Assembly::GetClasses() const
{
    Mutex::AutoLock lock(GetAssemblyList().mutex);
    return m_Table->classes;
}

void Assembly::AddClass(const Class& klass)
{
    Mutex::AutoLock lock(GetAssemblyList().mutex);
    m_Table->classes.push_back(&klass);
    // Nested classes are reached through their declaring class; arrays and generic
    // instances through their element or definition.
    if (klass.GetDeclaringClass() == nullptr && !klass.IsArray() && !klass.IsGenericInstance())
        m_Table->byName.emplace(MakeKey(klass.GetNamespace(), klass.GetName()), &klass);
}

Assembly* LoadAssembly(const char* name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    EnsureCoreLibraryClasses();
    AssemblyList& list = GetAssemblyList();
    Mutex::AutoLock lock(list.mutex);
    for (Assembly* assembly : list.all)
        if (SameAssemblyName(assembly->GetName(), name))
        {
            if (!assembly->IsLoaded())
            {
                assembly->MarkLoaded();
                list.loaded.push_back(assembly);
            }
            return assembly;
        }
    return nullptr;
}

std::vector<Assembly*> GetLoadedAssemblies()
{
    EnsureCoreLibraryClasses();
    AssemblyList& list = GetAssemblyList();
    Mutex::AutoLock lock(list.mutex);
    return list.loaded;
}

const Class* FindClass(const char* nameSpace, const char* name)
{
    for (Assembly* assembly : GetLoadedAssemblies())
        if (const Class* klass = assembly->FindClass(nameSpace, name))
            return klass;
    return nullptr;
}

Assembly& CoreLibrary()
{
    static Assembly* s_Core = [] {
        Assembly* core = new Assembly("corlib.dll");
        core->MarkLoaded();
        AssemblyList& list = GetAssemblyList();
        Mutex::AutoLock lock(list.mutex);
        list.loaded.insert(list.loaded.begin(), core);
        return core;
    }();
    return *s_Core;
}
}
