// Small shared definitions of the object model: creation modes, awake modes, hide flags,
// and the two macros by which every engine class declares and registers itself.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Memory/Allocation.h"

enum ObjectCreationMode : int32_t
{
    // Registration takes the object mutex.
    kCreateObjectDefault = 0,
    // Created on a loading thread with a known ID; registered when integrated on the main thread.
    kCreateObjectFromLoadingThread = 1,
    // The caller already holds the object mutex.
    kCreateObjectCallerHoldsLock = 2,
};

// Values of Object::AwakeFromLoad the object model passes; loading passes its own too.
using AwakeFromLoadMode = int32_t;
enum : AwakeFromLoadMode
{
    kAwakeFromLoadDefault = 0,
    kAwakeFromLoadRecomputeActive = 3,
    kAwakeFromLoadCreatedByCode = 4,
    kAwakeFromLoadActivation = 8,
};

// Hide flags engine code tests or sets (six bits, stored unchanged).
enum : uint32_t
{
    kHideFlagsDontSave = 4,
    kHideFlagsPrefabGenerated = 8,
    kHideFlagsKeepInUnload = 32,
    kHideFlagsFailedToLoad = 61,
};

// Inside the class body: DECLARE_OBJECT_CLASS(GameObject, EditorExtension, 1)
// The class needs a constructor (MemoryLabel, ObjectCreationMode).
#define DECLARE_OBJECT_CLASS(ClassName, BaseName, ClassIDValue)                  \
public:                                                                          \
    using Super = BaseName;                                                      \
    static constexpr int32_t kClassID = (ClassIDValue);                          \
    static constexpr const char* kClassName = #ClassName;                        \
    static RuntimeTypeRecord s_TypeRecord;                                       \
    /* Records the class's registration functions (InvokeClassRegistrations). */ \
    static void StaticRegisterClassID();                                         \
    int32_t GetClassID() const override { return kClassID; }                     \
                                                                                 \
private:                                                                         \
    static void RegisterClass();                                                 \
    static Object* Factory(MemoryLabel label, ObjectCreationMode mode);          \
                                                                                 \
public:

// In the class's .cpp: IMPLEMENT_OBJECT_CLASS(GameObject, initialize, postInitialize, cleanup),
// each callback a void() function or nullptr. Abstract classes use IMPLEMENT_ABSTRACT_OBJECT_CLASS:
// their factory makes no object.
#define IMPLEMENT_OBJECT_CLASS_COMMON(Class, isAbstract, initialize, postInitialize, cleanup)                     \
    RuntimeTypeRecord Class::s_TypeRecord;                                                                       \
    void Class::RegisterClass()                                                                                  \
    {                                                                                                            \
        EnsureClassRegistered(Super::kClassID);                                                                  \
        RegisterRuntimeType(kClassID, s_TypeRecord, FindTypeByClassID(Super::kClassID), kClassName,              \
                            static_cast<int32_t>(sizeof(Class)), &Factory, isAbstract);                          \
    }                                                                                                            \
    void Class::StaticRegisterClassID() { RegisterClassID(kClassID, &RegisterClass, initialize, postInitialize, cleanup); }

#define IMPLEMENT_OBJECT_CLASS(Class, initialize, postInitialize, cleanup)                               \
    Object* Class::Factory(MemoryLabel label, ObjectCreationMode mode)                                 \
    {                                                                                                  \
        return new (AllocateWithLabel(sizeof(Class), label, 16, __FILE__, __LINE__)) Class(label, mode); \
    }                                                                                                  \
    IMPLEMENT_OBJECT_CLASS_COMMON(Class, false, initialize, postInitialize, cleanup)

#define IMPLEMENT_ABSTRACT_OBJECT_CLASS(Class, initialize, postInitialize, cleanup) \
    Object* Class::Factory(MemoryLabel, ObjectCreationMode) { return nullptr; }     \
    IMPLEMENT_OBJECT_CLASS_COMMON(Class, true, initialize, postInitialize, cleanup)
