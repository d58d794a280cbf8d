// The record of managed classes and methods an engine module calls, found by name: filled by
// Fill on first use and again after each new managed domain is created (into the same record
// while it lives), freed when a domain is torn down. Fill assigns every member, leaving null
// what the managed side lacks.
#pragma once

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Scripting/ScriptingLookup.h"

template<class T, void (*Fill)(T&), MemoryLabel kLabel>
class ScriptingDomainTable
{
public:
    static const T& Get()
    {
        if (s_Table != nullptr)
            return *s_Table;
        Build();
        // Registered once: the callbacks outlive the record, which the next use makes again.
        if (!s_CallbacksRegistered)
        {
            RegisterScriptingDomainCallbacks(&Build, &Free);
            s_CallbacksRegistered = true;
        }
        return *s_Table;
    }
    static bool Exists() { return s_Table != nullptr; }

private:
    static void Build()
    {
        if (s_Table == nullptr)
            s_Table = VORNA_NEW(T, kLabel)();
        Fill(*s_Table);
    }
    static void Free()
    {
        VORNA_DELETE(s_Table, kLabel);
        s_Table = nullptr;
    }

    static inline T* s_Table = nullptr;
    static inline bool s_CallbacksRegistered = false;
};
