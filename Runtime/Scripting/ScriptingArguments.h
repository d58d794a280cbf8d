// The argument list of one managed call: one address per parameter (the reference itself
// for objects, the address of the stored value for values), with each argument's class
// so that the list can also travel as an object array.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Scripting/ScriptingTypes.h"

struct ScriptingArguments
{
    static constexpr int32_t kMaxArguments = 16;

    void AddObject(ScriptingObjectPtr object);
    void AddInt(int32_t value);
    void AddFloat(float value);
    void AddBoolean(bool value);
    void AddString(const char* utf8);
    // False when the list is full (the argument is then dropped, with an error).
    bool AddValue(ScriptingClassPtr valueClass, const void* value, uint32_t size);

    int32_t GetCount() const { return m_Count; }
    void** GetArgumentAddresses() { return m_Arguments; }
    // A new object array holding the objects and boxes of the values; floating.
    ScriptingArrayPtr ToObjectArray() const;

private:
    bool Reserve();

    void* m_Arguments[kMaxArguments] = {};
    ScriptingClassPtr m_Classes[kMaxArguments] = {};
    alignas(16) unsigned char m_Values[kMaxArguments][16] = {};
    int32_t m_Count = 0;
};
