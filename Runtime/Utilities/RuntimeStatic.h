// A global object created at a chosen moment (at once, when the init/clean-up pairs
// run, or on first access) with its own memory label, and destroyed with the pairs.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Memory/Allocation.h"

class InitCleanupRegistry;

enum RuntimeStaticMode : int32_t
{
    kRuntimeStaticCreateNow = 0,
    kRuntimeStaticCreateAtInit = 1,
    kRuntimeStaticCreateOnAccess = 2,
};

struct RuntimeStaticRecord
{
    void* object;
    MemoryLabel label;
    int32_t alignment;
    char areaName[32];
    char objectName[32];
    void (*create)(RuntimeStaticRecord& record);
    void (*destroy)(RuntimeStaticRecord& record);
};

// Copies the names (cut to 31 characters), then creates at once (mode 0) or registers
// the creating init (mode 1); every mode registers the destroying clean-up, in the
// process's registry unless another is given.
void RegisterRuntimeStatic(RuntimeStaticRecord& record, const char* areaName, const char* objectName,
                           RuntimeStaticMode mode, int32_t order, InitCleanupRegistry* registry = nullptr);

template<typename T>
class RuntimeStatic
{
public:
    RuntimeStatic(MemoryLabel label, const char* areaName, const char* objectName, RuntimeStaticMode mode, int32_t order = 0,
                  InitCleanupRegistry* registry = nullptr)
    {
        m_Record.object = nullptr;
        m_Record.label = label;
        m_Record.alignment = 16;
        m_Record.create = &Create;
        m_Record.destroy = &Destroy;
        RegisterRuntimeStatic(m_Record, areaName, objectName, mode, order, registry);
    }
    RuntimeStatic(const RuntimeStatic&) = delete;
    RuntimeStatic& operator=(const RuntimeStatic&) = delete;

    // The object, created on first access when it is not there yet.
    T& Get()
    {
        if (m_Record.object == nullptr)
            Create(m_Record);
        return *static_cast<T*>(m_Record.object);
    }
    T* operator->() { return &Get(); }
    bool IsCreated() const { return m_Record.object != nullptr; }
    // The object or null, never creating it.
    T* GetIfCreated() const { return static_cast<T*>(m_Record.object); }
    const char* GetAreaName() const { return m_Record.areaName; }
    const char* GetObjectName() const { return m_Record.objectName; }

private:
    static void Create(RuntimeStaticRecord& record)
    {
        void* memory = AllocateWithLabel(sizeof(T), record.label, record.alignment, "", __LINE__);
        record.object = new (memory) T();
    }
    static void Destroy(RuntimeStaticRecord& record)
    {
        DeleteWithLabel(static_cast<T*>(record.object), record.label);
        record.object = nullptr;
    }

    RuntimeStaticRecord m_Record;
};
