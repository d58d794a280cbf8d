/*
 * Maps full names to native function pointers in one table under a mutex, filled by registration
 * and read when an InternalCall first resolves.
 */
#include "Platform/ManagedRuntime/InternalCalls.h"

#include <cstring>
#include <map>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

namespace Managed
{
namespace
{
struct InternalCallTable
{
    Mutex mutex;
    std::map<core::string, const void*> functions;
};

InternalCallTable& GetInternalCallTable()
{
    // Made on first use and never deleted, so registration from static initialisers works in any
    // order.
    static InternalCallTable* s_Table = new InternalCallTable;
    return *s_Table;
}
}

void RegisterInternalCall(const char* name, const void* function)
{
    if (name == nullptr)
        return;
    InternalCallTable& table = GetInternalCallTable();
    Mutex::AutoLock lock(table.mutex);
    // An InternalCall that has already resolved keeps its cached pointer, so a replacement reaches
    // later resolutions only.
    table.functions[name] = function;
}

const void* ResolveInternalCall(const char* lookupName)
{
    if (lookupName == nullptr)
        return nullptr;
    InternalCallTable& table = GetInternalCallTable();
    Mutex::AutoLock lock(table.mutex);
    auto it = table.functions.find(lookupName);
    if (it != table.functions.end())
        return it->second;
    const char* parenthesis = std::strchr(lookupName, '(');
    if (parenthesis == nullptr)
        return nullptr;
    // Overloads registered with their parameter lists have matched above; this finds a function
    // registered under the bare name.
    it = table.functions.find(core::string(lookupName, parenthesis - lookupName));
    return it != table.functions.end() ? it->second : nullptr;
}

void ThrowMissingInternalCall(const char* lookupName)
{
    RaiseWithMessage(System::MissingMethodException::StaticClass(), lookupName);
}
}
