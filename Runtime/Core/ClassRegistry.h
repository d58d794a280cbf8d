// The class registry: per ClassID the class's registration functions and its run-time
// type record, the class tree numbered so that the derived-from test is one subtraction
// and one compare, and name/ClassID queries. ClassIDs are stored in data files and never change.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Utilities/EngineString.h"

class Object;
template<typename T>
class dynamic_array;
enum ObjectCreationMode : int32_t;

enum : int32_t
{
    kClassCount = 327,
};

using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);
using ClassCallback = void (*)();

struct DerivedFromInfo
{
    uint32_t typeIndex;
    uint32_t descendantCount;
};

struct RuntimeTypeRecord
{
    const RuntimeTypeRecord* base = nullptr; // null only for Object
    ObjectFactory factory = nullptr;         // null for Object and for table entries no class has claimed
    const char* name = "";
    int32_t classID = -1;
    int32_t size = 0;
    DerivedFromInfo derivedFromInfo = {0, 0};
    bool isAbstract = false;
};

struct ClassRegistration
{
    ClassCallback registerClass = nullptr;
    ClassCallback initializeClass = nullptr;
    ClassCallback postInitializeClass = nullptr;
    ClassCallback cleanupClass = nullptr;
};

// Records a class's four functions; a second registration of one ClassID logs
// "ClassID: %d is already registered. ClassID's have to be unique" and wins.
void RegisterClassID(int32_t classID, ClassCallback registerClass, ClassCallback initializeClass,
                     ClassCallback postInitializeClass, ClassCallback cleanupClass);
const ClassRegistration* GetClassRegistration(int32_t classID);
// Fills and enters the record; nothing happens when the ClassID already has one.
void RegisterRuntimeType(int32_t classID, RuntimeTypeRecord& record, const RuntimeTypeRecord* base, const char* name,
                         int32_t size, ObjectFactory factory, bool isAbstract);
// Registers the class's record when it is missing: through its registerClass, or, for an engine
// class whose code is not part of the program, as a record of the fixed class table without factory.
void EnsureClassRegistered(int32_t classID);

// The four passes (ascending ClassID). RegisterAllClasses also builds the type ranges.
void RegisterAllClasses();
void InitializeAllClasses();
void PostInitializeAllClasses();
void CleanupAllClasses();

const RuntimeTypeRecord* FindTypeByClassID(int32_t classID);
const char* GetClassNameByID(int32_t classID);
int32_t GetClassIDByName(const char* name);
int32_t GetClassIDByName(const core::string& name);
int32_t GetBaseClassID(int32_t classID);
// Every registered class derived from classID (itself included), ascending.
void FindAllDerivedClasses(int32_t classID, dynamic_array<int32_t>& out, bool onlyNonAbstract);
// Highest ClassID that has a record (-1 when none).
int32_t GetHighestRegisteredClassID();

// The type-range table (indexed by ClassID); read inline by IsDerivedFrom.
struct TypeRangeTable
{
    const DerivedFromInfo* entries = nullptr;
    uint32_t count = 0;
};
extern TypeRangeTable g_TypeRanges;

// A class derives from itself; an unregistered ClassID derives from nothing.
inline bool IsDerivedFrom(int32_t classID, int32_t baseClassID)
{
    const uint32_t a = static_cast<uint32_t>(classID);
    const uint32_t b = static_cast<uint32_t>(baseClassID);
    if (a >= g_TypeRanges.count || b >= g_TypeRanges.count)
        return false;
    const DerivedFromInfo& base = g_TypeRanges.entries[b];
    return g_TypeRanges.entries[a].typeIndex - base.typeIndex < base.descendantCount;
}

// Created and freed by the Object module's init/clean-up pair.
void CreateClassRegistryMaps();
void DestroyClassRegistryMaps();
