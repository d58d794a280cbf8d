// What the scripting manager's registry sees of a class's shared script cache
// (GameScriptCache): the class it was built for and its reference count. The cache
// itself lives in a module above this one; the registry holds one reference of each
// cache it keeps and gives it back through Release.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptCacheBase
{
public:
    // The class the cache was built for (its registry key); null when the class was not found.
    virtual ScriptingClassPtr GetRegistryKey() const = 0;
    virtual int32_t GetReferenceCount() const = 0;
    // Drops one reference; the last one destroys the cache.
    virtual void Release() = 0;

protected:
    ~ScriptCacheBase() = default;
};
