// The argument list of one managed call, built on the caller's stack: per position an
// inline value cell, the address the runtime receives (the reference itself for
// reference kinds, the address of the value for value kinds) and the argument's kind.
// References placed here are not held: the caller keeps them alive for the call.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

struct ScriptingArguments
{
    static constexpr int32_t kMaxArguments = 10;

    enum Kind : int32_t
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kStruct = 5,
        kArray = 6,
        kEnum = 7,
        kIntPtr = 8,
        kPointer = 9,
    };

    ScriptingArguments() { Clear(); }
    ScriptingArguments(const ScriptingArguments& other) { *this = other; }
    // Value addresses of the copy point at its own cells.
    ScriptingArguments& operator=(const ScriptingArguments& other);

    // Empty, every address null; a list is reused only after Clear. A position's cell (zeroed
    // first), kind and class are written when an argument takes it: each facade call makes a
    // list, and clearing all of it cost more than a short call.
    void Clear()
    {
        std::memset(m_Arguments, 0, sizeof(m_Arguments));
        m_Count = 0;
    }

    void AddBoolean(bool value) { AddScalar(kBoolean, value); }
    void AddInt(int32_t value) { AddScalar(kInt, value); }
    void AddFloat(float value) { AddScalar(kFloat, value); }
    // A new managed string (floating until the callee references it).
    void AddString(const char* utf8);
    void AddString(const core::string& utf8);
    void AddObject(ScriptingObjectPtr object);
    // The caller's value, passed by address (not copied); valueClass is needed only to box it
    // for ToObjectArray.
    void AddStruct(void* value, ScriptingClassPtr valueClass = nullptr);
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int32_t value) { AddScalar(kEnum, value); }
    void AddIntPtr(intptr_t value) { AddScalar(kIntPtr, value); }
    // The callee receives the address of a cell holding address (to write a result through it).
    void AddPointer(void* address) { AddScalar(kPointer, address); }
    // A copy of a value of at most 16 bytes (kind 5); false, with an error, when it does not fit.
    bool AddValue(ScriptingClassPtr valueClass, const void* value, uint32_t size);

    int32_t GetCount() const { return m_Count; }
    int32_t GetKind(int32_t index) const { return m_Kinds[index]; }
    void** GetArgumentAddresses() { return m_Arguments; }
    const void* GetCell(int32_t index) const { return m_Cells[index]; }
    bool MatchesParameterCount(ScriptingMethodPtr method) const;
    // Drops trailing arguments the method does not take.
    void AdjustToParameterCount(ScriptingMethodPtr method);

    // A new object array holding the objects and boxes of the values; floating.
    ScriptingArrayPtr ToObjectArray() const;

private:
    // False (with an error) when the list is full: adding past the end would overwrite the caller's stack.
    bool Reserve()
    {
        if (m_Count < kMaxArguments)
            return true;
        ReportFull();
        return false;
    }
    static void ReportFull();
    template<class T>
    void AddScalar(Kind kind, T value)
    {
        if (!Reserve())
            return;
        unsigned char* cell = m_Cells[m_Count];
        std::memset(cell, 0, sizeof(m_Cells[0]));
        std::memcpy(cell, &value, sizeof(value));
        m_Arguments[m_Count] = cell;
        m_Kinds[m_Count] = kind;
        ++m_Count;
    }
    void AddCell(Kind kind, ScriptingClassPtr valueClass, const void* value, uint32_t size);
    void AddReference(Kind kind, void* reference, ScriptingClassPtr valueClass);
    // The class a value argument is boxed with.
    ScriptingClassPtr BoxClassOf(int32_t index) const;

    alignas(16) unsigned char m_Cells[kMaxArguments][16];
    void* m_Arguments[kMaxArguments];
    int32_t m_Kinds[kMaxArguments];
    int32_t m_Count;
    // The class of each struct value, for boxing (the scalar kinds box with their own class).
    ScriptingClassPtr m_Classes[kMaxArguments];
};
