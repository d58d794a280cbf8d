// The engine classes the build's data may contain, one entry per class in the fixed order of
// the build's class list (the classes of modules the build lacks take their places when those
// modules arrive). The shell, the content builder and their tests record them with
// InvokeClassRegistrations, installed through SetClassRegistrationList, so what the builder
// writes is what the player can read.
#pragma once

#include <cstddef>
#include <cstdint>

struct EngineClassEntry
{
    int32_t classID;
    const char* name;
    void (*registerClass)();
};

// The entries in calling order; the first is Object, the root every other class derives from.
const EngineClassEntry* GetEngineClassEntries(size_t& count);
void InvokeClassRegistrations();
