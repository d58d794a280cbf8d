// Assemblies: registration units compiled into the program. Each managed class names
// its assembly in its registration block; loading an assembly (by file name, with or
// without ".dll") makes its top-level classes findable by namespace and name. The core
// library is always loaded.
#pragma once

#include <cstdint>
#include <vector>

namespace Managed
{
class Class;

class Assembly
{
public:
    // Enters the assembly into the runtime's list (not yet loaded).
    explicit Assembly(const char* fileName);
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    const char* GetName() const { return m_Name; }
    bool IsLoaded() const { return m_Loaded; }
    // A top-level class of a loaded assembly; null when absent or not loaded.
    const Class* FindClass(const char* nameSpace, const char* name) const;
    // Every class registered so far, in registration order (nested ones included).
    std::vector<const Class*> GetClasses() const;

    void AddClass(const Class& klass);
    void MarkLoaded() { m_Loaded = true; }

private:
    struct Table;
    const char* m_Name;
    bool m_Loaded = false;
    Table* m_Table;
};

Assembly& CoreLibrary();
// Registers every class of the core library (see CoreLibraryClasses.cpp).
void EnsureCoreLibraryClasses();
// Loads the assembly of that file name ("VornaEngine" finds "VornaEngine.dll"); null
// when no such assembly is compiled in.
Assembly* LoadAssembly(const char* name);
// The loaded assemblies in load order, the core library first.
std::vector<Assembly*> GetLoadedAssemblies();
// The class in the core library, else in the loaded assemblies in load order.
const Class* FindClass(const char* nameSpace, const char* name);
}

#define VORNA_DECLARE_ASSEMBLY(Function) ::Managed::Assembly& Function();
#define VORNA_ASSEMBLY(Function, FileName)          \
    ::Managed::Assembly& Function()                 \
    {                                               \
        static ::Managed::Assembly s_Assembly(FileName); \
        return s_Assembly;                          \
    }
