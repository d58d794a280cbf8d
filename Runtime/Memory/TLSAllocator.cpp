#include "Runtime/Memory/TLSAllocator.h"

#include <atomic>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// The calling thread's stack and the TLS allocator it was attached to: a second
// instance (made by tests) never sees or destroys the stacks of the first.
thread_local BaseAllocator* t_ThreadStack = nullptr;
thread_local const void* t_ThreadStackOwner = nullptr;
std::atomic<int> s_InstanceCount{ 0 };
}

template<typename UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    if (s_InstanceCount.fetch_add(1) > 0)
        LogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, __FILE__, __LINE__, kLogModeError);
}

template<typename UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1);
}

template<typename UnderlyingAllocator>
UnderlyingAllocator* TLSAllocator<UnderlyingAllocator>::GetThreadAllocator() const
{
    return t_ThreadStackOwner == this ? static_cast<UnderlyingAllocator*>(t_ThreadStack) : nullptr;
}

template<typename UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Allocate(uint64_t size, int32_t alignment)
{
    UnderlyingAllocator* stack = GetThreadAllocator();
    return stack != nullptr ? stack->Allocate(size, alignment) : nullptr;
}

template<typename UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    UnderlyingAllocator* stack = GetThreadAllocator();
    return stack != nullptr ? stack->Reallocate(ptr, size, alignment) : nullptr;
}

template<typename UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::Deallocate(void* ptr)
{
    if (UnderlyingAllocator* stack = GetThreadAllocator())
        stack->Deallocate(ptr);
}

template<typename UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::TryDeallocate(void* ptr)
{
    UnderlyingAllocator* stack = GetThreadAllocator();
    return stack != nullptr && stack->TryDeallocate(ptr);
}

template<typename UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::Contains(const void* ptr) const
{
    UnderlyingAllocator* stack = GetThreadAllocator();
    return stack != nullptr && stack->Contains(ptr);
}

template<typename UnderlyingAllocator>
uint64_t TLSAllocator<UnderlyingAllocator>::GetPtrSize(const void* ptr) const
{
    UnderlyingAllocator* stack = GetThreadAllocator();
    return stack != nullptr ? stack->GetPtrSize(ptr) : 0;
}

template<typename UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::IsUsableOnThisThread() const
{
    return GetThreadAllocator() != nullptr;
}

template<typename UnderlyingAllocator>
template<typename Getter>
uint64_t TLSAllocator<UnderlyingAllocator>::SumOverThreads(Getter getter) const
{
    Mutex::AutoLock lock(m_TableMutex);
    uint64_t sum = 0;
    for (const UnderlyingAllocator* stack : m_ThreadTable)
    {
        if (stack != nullptr)
            sum += getter(*stack);
    }
    return sum;
}

template<typename UnderlyingAllocator>
uint64_t TLSAllocator<UnderlyingAllocator>::GetAllocatedMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& stack) { return stack.GetAllocatedMemorySize(); });
}

template<typename UnderlyingAllocator>
uint64_t TLSAllocator<UnderlyingAllocator>::GetReservedMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& stack) { return stack.GetReservedMemorySize(); });
}

template<typename UnderlyingAllocator>
uint64_t TLSAllocator<UnderlyingAllocator>::GetBookkeepingMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& stack) { return stack.GetBookkeepingMemorySize(); });
}

template<typename UnderlyingAllocator>
int64_t TLSAllocator<UnderlyingAllocator>::GetTotalAllocations() const
{
    return static_cast<int64_t>(SumOverThreads([](const UnderlyingAllocator& stack) { return static_cast<uint64_t>(stack.GetTotalAllocations()); }));
}

template<typename UnderlyingAllocator>
int64_t TLSAllocator<UnderlyingAllocator>::GetTotalFrees() const
{
    return static_cast<int64_t>(SumOverThreads([](const UnderlyingAllocator& stack) { return static_cast<uint64_t>(stack.GetTotalFrees()); }));
}

template<typename UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::AttachThreadAllocator(BaseAllocator* allocator)
{
    t_ThreadStack = allocator;
    t_ThreadStackOwner = this;
    Mutex::AutoLock lock(m_TableMutex);
    for (UnderlyingAllocator*& entry : m_ThreadTable)
    {
        if (entry == nullptr)
        {
            entry = static_cast<UnderlyingAllocator*>(allocator);
            break;
        }
    }
}

template<typename UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadCleanup()
{
    UnderlyingAllocator* stack = GetThreadAllocator();
    if (stack == nullptr)
        return;
    t_ThreadStack = nullptr;
    t_ThreadStackOwner = nullptr;
    {
        Mutex::AutoLock lock(m_TableMutex);
        for (UnderlyingAllocator*& entry : m_ThreadTable)
        {
            if (entry == stack)
                entry = nullptr;
        }
    }
    stack->~UnderlyingAllocator();
    FreeWithLabel(stack, kMemManager);
}

template<typename UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::FrameMaintenance(bool cleanup)
{
    if (UnderlyingAllocator* stack = GetThreadAllocator())
        stack->FrameMaintenance(cleanup);
}

template class TLSAllocator<StackAllocator>;
