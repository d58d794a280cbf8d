#include "Platform/ManagedRuntime/ManagedHeap.h"

#include <cstring>
#include <vector>

#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/HeapLock.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ObjectGraph.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

namespace Managed
{
namespace
{
constexpr int32_t kReached = -1;

// The heap's table of live objects: a growable array whose growth is out of line, so entering an
// object (every allocation, under the heap's lock) saves no registers for a call it almost never
// makes. Never shrinks; its storage lives as long as the process.
class ObjectTable
{
public:
    size_t size() const noexcept { return m_Size; }
    System::Object** begin() noexcept { return m_Data; }
    System::Object** end() noexcept { return m_Data + m_Size; }
    System::Object*& operator[](size_t index) noexcept { return m_Data[index]; }
    System::Object* back() const noexcept { return m_Data[m_Size - 1]; }
    void pop_back() noexcept { --m_Size; }
    void push_back(System::Object* object) noexcept
    {
        if (__builtin_expect(m_Size == m_Capacity, 0))
            Grow();
        m_Data[m_Size++] = object;
    }

private:
    __attribute__((noinline)) void Grow() noexcept
    {
        const size_t capacity = m_Capacity == 0 ? 1024 : m_Capacity * 2;
        System::Object** data = new System::Object*[capacity];
        if (m_Size != 0)
            std::memcpy(data, m_Data, m_Size * sizeof(System::Object*));
        delete[] m_Data;
        m_Data = data;
        m_Capacity = capacity;
    }

    System::Object** m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

struct Heap
{
    HeapLock lock;
    ObjectTable objects;
    std::vector<System::Object**> statics;
    std::vector<System::Object*> finalizationQueue;
    // Work lists of the collector, kept between collections so they keep their capacity.
    std::vector<System::Object*> markStack;
    std::vector<System::Object*> garbage;
    std::vector<size_t> garbageSizes;
    bool collecting = false;
    // Objects made since start: tests read it to show a warm path makes none.
    uint64_t created = 0;
};

// Constant-initialized, so it is ready before any static's constructor runs and costs no
// first-use check on every allocation and release; never destroyed: references held by statics
// are released during process exit.
union HeapStorage
{
    constexpr HeapStorage() : heap() {}
    ~HeapStorage() {}
    Heap heap;
};
constinit HeapStorage g_HeapStorage;

Heap& GetHeap()
{
    return g_HeapStorage.heap;
}

// Freed small blocks are kept per thread for the next allocation of the same size, so
// the common allocate-and-release costs no trip to the memory manager. The first block kept arms
// its release at thread exit.
class BlockCache
{
public:
    static constexpr size_t kGranule = 16;
    static constexpr size_t kSizeClasses = 16;
    static constexpr uint32_t kMaxBlocksPerClass = 256;

    // At thread exit: the kept blocks go back to the memory manager; releases after it (by
    // statics during process exit) free directly.
    void Release() noexcept
    {
        for (size_t i = 0; i < kSizeClasses; ++i)
            while (m_Heads[i] != nullptr)
            {
                void* block = m_Heads[i];
                m_Heads[i] = *static_cast<void**>(block);
                FreeWithLabel(block, kMemManaged);
            }
        for (uint32_t& room : m_Room)
            room = 0;
        m_State = kReleased;
    }
    // Blocks are kept only while the cache is armed, so an empty head also covers the others.
    void* Take(size_t total) noexcept
    {
        const size_t index = total / kGranule - 1;
        if (index >= kSizeClasses || m_Heads[index] == nullptr)
            return nullptr;
        void* block = m_Heads[index];
        m_Heads[index] = *static_cast<void**>(block);
        ++m_Room[index];
        return block;
    }
    // A total of 0 (a size that cannot be told) wraps to an index past the classes.
    bool Keep(void* block, size_t total) noexcept
    {
        const size_t index = total / kGranule - 1;
        if (index >= kSizeClasses)
            return false;
        if (__builtin_expect(m_Room[index] == 0, 0) && !ArmIfUnarmed())
            return false;
        *static_cast<void**>(block) = m_Heads[index];
        m_Heads[index] = block;
        --m_Room[index];
        return true;
    }

private:
    enum State : uint8_t
    {
        kUnarmed,
        kArmed,
        kReleased,
    };
    // False when the class has no room because it is full or the cache is released.
    bool ArmIfUnarmed() noexcept;

    void* m_Heads[kSizeClasses] = {};
    // Blocks each class may still keep: none until the cache is armed and after its release, so
    // one test covers the state as well.
    uint32_t m_Room[kSizeClasses] = {};
    State m_State = kUnarmed;
};

// Modes of a thread's heap state.
enum ThreadHeapMode : uint8_t
{
    // A release on this thread is destroying objects: the ones its destruction lets go are
    // queued and freed one after the other instead of recursing (long chains would exhaust the
    // stack).
    kModeDestroying = 0x1,
    // The thread's exit released its state: releases after it (by statics during process exit)
    // free at once.
    kModeGone = 0x2,
};

// What the heap keeps per thread, in one trivially destructible block: reaching it costs no
// first-use check, and the common release tests one mode byte for all its rare cases.
struct ThreadHeapState
{
    BlockCache blocks;
    std::vector<System::Object*>* pending = nullptr;
    uint8_t mode = 0;
};
thread_local ThreadHeapState t_HeapState;

// Releases this thread's heap state when the thread ends; its first use registers that (the first
// block kept or freed, the first destruction queued).
struct ThreadHeapStateRelease
{
    ~ThreadHeapStateRelease()
    {
        if (!armed)
            return;
        t_HeapState.blocks.Release();
        delete t_HeapState.pending;
        t_HeapState.pending = nullptr;
        t_HeapState.mode |= kModeGone;
    }
    bool armed = false;
};
thread_local ThreadHeapStateRelease t_HeapStateRelease;

void ArmThreadHeapStateRelease() noexcept
{
    if (!(t_HeapState.mode & kModeGone))
        t_HeapStateRelease.armed = true;
}

__attribute__((noinline)) bool BlockCache::ArmIfUnarmed() noexcept
{
    if (m_State != kUnarmed)
        return false;
    ArmThreadHeapStateRelease();
    for (uint32_t& room : m_Room)
        room = kMaxBlocksPerClass;
    m_State = kArmed;
    return true;
}

// Boxes of plain values (no references inside) dropped on the main thread wait here, still entered
// in the heap's table, for that thread's next box of their class: a boxed result made and dropped
// each call then costs no trip through the heap's lock and table. Only the main thread touches the
// slots; a collection there gives every waiting box back to the heap first, and one elsewhere
// frees no plain box (it may be waiting here, or being taken back: a plain box is never part of a
// cycle, so one held only by garbage still goes when that garbage lets it go).
class SpareBoxes
{
public:
    static constexpr uint32_t kSlots = 8;
    static constexpr uint32_t kBoxesPerSlot = 16;

    static bool IsPlainBoxClass(const Class& klass) noexcept { return klass.IsValueType() && klass.GetReferenceOffsets().empty(); }

    System::Object* Take(const Class& klass) noexcept
    {
        // The thread first: the slots are the main thread's alone.
        if (!Thread::CurrentThreadIsMainThread())
            return nullptr;
        Slot& slot = SlotOf(klass);
        if (slot.klass != &klass || slot.count == 0)
            return nullptr;
        // Single writer: plain loads and stores keep the counts readable from other threads.
        m_Waiting.store(m_Waiting.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        m_Reused.store(m_Reused.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return slot.boxes[--slot.count];
    }
    bool Keep(System::Object* box) noexcept
    {
        if (!Thread::CurrentThreadIsMainThread())
            return false;
        const Class& klass = box->GetClass();
        Slot& slot = SlotOf(klass);
        if ((slot.count != 0 && slot.klass != &klass) || slot.count == kBoxesPerSlot)
            return false;
        slot.klass = &klass;
        slot.boxes[slot.count++] = box;
        m_Waiting.store(m_Waiting.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return true;
    }
    // Main thread, under the heap's lock: each waiting box leaves the table and its storage is freed.
    void GiveBack(Heap& heap) noexcept;

    uint32_t GetWaitingCount() const noexcept { return m_Waiting.load(std::memory_order_relaxed); }
    uint64_t GetReusedCount() const noexcept { return m_Reused.load(std::memory_order_relaxed); }

private:
    struct Slot
    {
        const Class* klass;
        uint32_t count;
        System::Object* boxes[kBoxesPerSlot];
    };
    Slot& SlotOf(const Class& klass) noexcept
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(&klass);
        return m_Slots[((address >> 4) ^ (address >> 9)) % kSlots];
    }

    Slot m_Slots[kSlots] = {};
    std::atomic<uint32_t> m_Waiting{0};
    std::atomic<uint64_t> m_Reused{0};
};

// Trivially destructible: boxes released during process exit may still arrive.
SpareBoxes g_SpareBoxes;

// Storage is 16-byte aligned and a multiple of 16 bytes; the small sizes most objects have (a
// box, a short string, a small class: the prefix and one to three 16-byte granules) are cleared
// in place, without a call.
inline bool IsClearedInPlace(size_t total)
{
    return total - 32 <= 64 - 32;
}
inline void ClearInPlace(void* memory, size_t total)
{
    using Chunk = long long __attribute__((vector_size(16)));
    Chunk* chunks = static_cast<Chunk*>(memory);
    chunks[0] = Chunk{};
    chunks[1] = Chunk{};
    if (total > 32)
        chunks[2] = Chunk{};
    if (total > 48)
        chunks[3] = Chunk{};
}
inline void ZeroStorage(void* memory, size_t total)
{
    if (IsClearedInPlace(total))
        ClearInPlace(memory, total);
    else
        std::memset(memory, 0, total);
}

size_t StorageSize(size_t objectSize)
{
    return sizeof(ObjectPrefix) + ((objectSize + 15) & ~size_t(15));
}

// The storage size of a live object; 0 when it cannot be told (strings, sized by
// their UTF-8 source). Inline: every release of a last reference asks it.
__attribute__((always_inline)) inline size_t StorageSizeOf(const System::Object* object)
{
    const Class& klass = object->GetClass();
    if (klass.IsArray())
        return StorageSize(32 + *reinterpret_cast<const uint64_t*>(reinterpret_cast<const unsigned char*>(object) + 24) *
                                    klass.GetElementClass()->GetArrayElementSize());
    if (klass.IsValueType())
        return StorageSize(16 + klass.GetValueSize());
    static const Class& s_StringClass = System::String::StaticClass();
    if (&klass == &s_StringClass)
        return 0;
    return StorageSize(klass.GetInstanceSize());
}

// Out of line: the memory manager's free costs far more. Arms the thread's release, so that a
// thread whose blocks all go back directly still marks its exit for later releases.
__attribute__((noinline)) void FreeBlock(void* block) noexcept
{
    ArmThreadHeapStateRelease();
    FreeWithLabel(block, kMemManaged);
}

void FreeStorage(System::Object* object, size_t total)
{
    void* block = &PrefixOf(object);
    if (!t_HeapState.blocks.Keep(block, total))
        FreeBlock(block);
}

void Unregister(Heap& heap, System::Object* object)
{
    ObjectPrefix& prefix = PrefixOf(object);
    System::Object* last = heap.objects.back();
    heap.objects[prefix.slot] = last;
    PrefixOf(last).slot = prefix.slot;
    heap.objects.pop_back();
}

void SpareBoxes::GiveBack(Heap& heap) noexcept
{
    for (Slot& slot : m_Slots)
    {
        for (uint32_t i = 0; i < slot.count; ++i)
        {
            System::Object* box = slot.boxes[i];
            Unregister(heap, box);
            const size_t total = StorageSizeOf(box);
            box->~Object();
            FreeStorage(box, total);
        }
        slot.count = 0;
    }
    m_Waiting.store(0, std::memory_order_relaxed);
}

__attribute__((always_inline)) inline void DestroyAndFreeInline(System::Object* object)
{
    if (object->GetStateBits() & kStateHasWeakHandle)
        ClearWeakHandlesOf(object);
    {
        Heap& heap = GetHeap();
        HeapLock::AutoLock lock(heap.lock);
        Unregister(heap, object);
    }
    const size_t total = StorageSizeOf(object);
    object->~Object();
    FreeStorage(object, total);
}

// Out of line for the rare paths; the common last release has it inline (DestroyQueued).
__attribute__((noinline)) void DestroyAndFree(System::Object* object)
{
    DestroyAndFreeInline(object);
}

// The rare paths of the last release are out of line, so the common one saves few registers.
// After this thread's state is gone (releases by statics at process exit) objects are freed at
// once; during another destruction they are queued.
__attribute__((noinline)) void DestroyOrQueue(System::Object* object)
{
    ThreadHeapState& self = t_HeapState;
    if (self.mode & kModeGone)
    {
        DestroyAndFree(object);
        return;
    }
    if (self.pending == nullptr)
    {
        ArmThreadHeapStateRelease();
        self.pending = new std::vector<System::Object*>();
    }
    self.pending->push_back(object);
}

__attribute__((noinline)) void DestroyPending()
{
    ThreadHeapState& self = t_HeapState;
    while (self.pending != nullptr && !self.pending->empty())
    {
        System::Object* next = self.pending->back();
        self.pending->pop_back();
        DestroyAndFree(next);
    }
}

// Inline in the last release: every temporary (a boxed result, a short-lived string) ends here.
__attribute__((always_inline)) inline void DestroyQueued(System::Object* object)
{
    ThreadHeapState& self = t_HeapState;
    if (__builtin_expect(self.mode != 0, 0))
    {
        DestroyOrQueue(object);
        return;
    }
    self.mode = kModeDestroying;
    DestroyAndFreeInline(object);
    if (self.pending != nullptr && !self.pending->empty())
        DestroyPending();
    self.mode = 0;
}

// Far above any count the fields can take away: an object the collection must keep as a root.
constexpr int32_t kKeptRoot = INT32_MAX / 2;

// Trial deletion: each object's scratch becomes its count minus the references from
// registered fields and statics (and, for the liveness pass, from strong handles). For a
// collection, an object at count zero that was held is being destroyed by its last releaser (on
// another thread, or queued on this one): that release frees it, so it stays a root, and what it
// references stays until it lets go.
void ComputeOutsideCounts(Heap& heap, bool forLiveness)
{
    for (System::Object* object : heap.objects)
    {
        const uint32_t count = object->GetReferenceCount();
        PrefixOf(object).scratch = static_cast<int32_t>(count);
        if (__builtin_expect(count == 0, 0) && !forLiveness && (object->GetStateBits() & kStateHeld))
            PrefixOf(object).scratch = kKeptRoot;
    }
    for (System::Object* object : heap.objects)
        ForEachReference(object, [](System::Object* target) { PrefixOf(target).scratch--; });
    for (System::Object** cell : heap.statics)
        if (*cell != nullptr)
            PrefixOf(*cell).scratch--;
    if (forLiveness)
        ForEachStrongHandleTargetRaw([](System::Object* target, void*) { PrefixOf(target).scratch--; }, nullptr);
}

void MarkFrom(std::vector<System::Object*>& stack)
{
    while (!stack.empty())
    {
        System::Object* object = stack.back();
        stack.pop_back();
        ForEachReference(object, [&](System::Object* target) {
            if (PrefixOf(target).scratch != kReached)
            {
                PrefixOf(target).scratch = kReached;
                stack.push_back(target);
            }
        });
    }
}

void Reach(System::Object* object, std::vector<System::Object*>& stack)
{
    if (PrefixOf(object).scratch != kReached)
    {
        PrefixOf(object).scratch = kReached;
        stack.push_back(object);
    }
}
}

namespace
{
// Zeroed storage: its prefix names the class; returns the object's address.
__attribute__((always_inline)) inline void* WithPrefix(void* memory, const Class& klass) noexcept
{
    ObjectPrefix* prefix = static_cast<ObjectPrefix*>(memory);
    prefix->klass = &klass;
    return prefix + 1;
}

// Out of line, so the common allocation (a kept block cleared in place) makes no call and saves
// no registers: larger blocks, and the memory manager when none is kept.
__attribute__((noinline)) void* AllocateAndPrepareStorage(const Class& klass, size_t total)
{
    void* memory = t_HeapState.blocks.Take(total);
    if (memory == nullptr)
        memory = AllocateWithLabelEx(total, 16, kMemManaged, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        Raise<System::OutOfMemoryException>();
    ZeroStorage(memory, total);
    return WithPrefix(memory, klass);
}
}

void* AllocateUnenteredObjectStorage(const Class& klass, size_t size)
{
    const size_t total = StorageSize(size);
    if (IsClearedInPlace(total))
        if (void* memory = t_HeapState.blocks.Take(total))
        {
            ClearInPlace(memory, total);
            return WithPrefix(memory, klass);
        }
    return AllocateAndPrepareStorage(klass, total);
}

namespace
{
__attribute__((always_inline)) inline void Enter(System::Object* object) noexcept
{
    Heap& heap = GetHeap();
    HeapLock::AutoLock lock(heap.lock);
    PrefixOf(object).slot = static_cast<uint32_t>(heap.objects.size());
    heap.objects.push_back(object);
    ++heap.created;
}
}

void EnterObject(System::Object* object) noexcept
{
    Enter(object);
}

void EnterObjectAndRunDefaultConstructor(const Class& klass, System::Object* object)
{
    Enter(object);
    klass.RunDefaultConstructor(object);
}

void EnterBareObject(System::Object* object) noexcept
{
    if (!Thread::CurrentThreadIsMainThread())
        object->SetStateBits(System::Object::kHeldState);
    Enter(object);
}

System::Object* TakeSpareBox(const Class& valueClass) noexcept
{
    return g_SpareBoxes.Take(valueClass);
}

void FreeObjectStorage(void* storage) noexcept
{
    FreeWithLabel(&PrefixOf(static_cast<System::Object*>(storage)), kMemManaged);
}

size_t GetObjectCount()
{
    Heap& heap = GetHeap();
    HeapLock::AutoLock lock(heap.lock);
    return heap.objects.size() - g_SpareBoxes.GetWaitingCount();
}

uint64_t GetCreatedObjectCount()
{
    Heap& heap = GetHeap();
    HeapLock::AutoLock lock(heap.lock);
    return heap.created + g_SpareBoxes.GetReusedCount();
}

void RegisterStaticReference(System::Object** cell)
{
    Heap& heap = GetHeap();
    HeapLock::AutoLock lock(heap.lock);
    heap.statics.push_back(cell);
}

void UnregisterStaticReference(System::Object** cell)
{
    Heap& heap = GetHeap();
    HeapLock::AutoLock lock(heap.lock);
    for (size_t i = 0; i < heap.statics.size(); ++i)
        if (heap.statics[i] == cell)
        {
            heap.statics[i] = heap.statics.back();
            heap.statics.pop_back();
            return;
        }
}

// Out of line: kept from the common last release's register saves.
__attribute__((noinline)) void QueueForFinalizer(System::Object* object) noexcept
{
    object->AddReference();
    Heap& heap = GetHeap();
    HeapLock::AutoLock lock(heap.lock);
    heap.finalizationQueue.push_back(object);
}

__attribute__((always_inline)) inline void HandleLastReference(System::Object* object) noexcept
{
    const uint32_t state = object->GetStateBits();
    // The collector is freeing it (a release from another garbage object's destructor).
    if (state & kStateDying)
        return;
    if ((object->GetClass().GetFlags() & kClassHasFinalizer) && !(state & kStateFinalized))
    {
        QueueForFinalizer(object);
        return;
    }
    // A dropped plain box stays as it is (its destructor has nothing to do) for the next box.
    if ((state & ~uint32_t(kStateHeld)) == 0 && SpareBoxes::IsPlainBoxClass(object->GetClass()) && g_SpareBoxes.Keep(object))
        return;
    DestroyQueued(object);
}

void CollectGarbage()
{
    Heap& heap = GetHeap();
    {
        HeapLock::AutoLock lock(heap.lock);
        // A collection asked for from a destructor of this one has nothing more to find.
        if (heap.collecting)
            return;
        heap.collecting = true;
        const bool mainThread = Thread::CurrentThreadIsMainThread();
        if (mainThread)
            g_SpareBoxes.GiveBack(heap);
        ComputeOutsideCounts(heap, false);

        std::vector<System::Object*>& stack = heap.markStack;
        std::vector<System::Object*>& garbage = heap.garbage;
        std::vector<size_t>& sizes = heap.garbageSizes;
        stack.clear();
        garbage.clear();
        sizes.clear();
        for (System::Object* object : heap.objects)
            if (PrefixOf(object).scratch > 0)
                Reach(object, stack);
        for (System::Object** cell : heap.statics)
            if (*cell != nullptr)
                Reach(*cell, stack);
        MarkFrom(stack);

        // Unreached objects that still need their finalizer survive this collection,
        // with everything they reach; the finalization queue holds them.
        for (System::Object* object : heap.objects)
            if (PrefixOf(object).scratch != kReached && (object->GetClass().GetFlags() & kClassHasFinalizer) &&
                !(object->GetStateBits() & kStateFinalized))
            {
                object->AddReference();
                heap.finalizationQueue.push_back(object);
                Reach(object, stack);
            }
        MarkFrom(stack);

        for (System::Object* object : heap.objects)
            if (PrefixOf(object).scratch != kReached && (mainThread || !SpareBoxes::IsPlainBoxClass(object->GetClass())))
                garbage.push_back(object);
        for (System::Object* object : garbage)
        {
            object->SetStateBits(kStateDying);
            Unregister(heap, object);
        }

        // References between dying objects are dropped before any destructor runs: a
        // destructor releasing a peer whose destructor already ran would call into an
        // object that no longer exists. Destructors then release only live objects, which
        // are freed as usual when they lose their last reference.
        for (System::Object* object : garbage)
            ForEachReferenceSlot(object, [](System::Object** slot) {
                if (*slot != nullptr && ((*slot)->GetStateBits() & kStateDying))
                    *slot = nullptr;
            });
        for (System::Object* object : garbage)
            if (object->GetStateBits() & kStateHasWeakHandle)
                ClearWeakHandlesOf(object);
        ThreadHeapState& self = t_HeapState;
        const uint8_t wasMode = self.mode;
        self.mode |= kModeDestroying;
        for (System::Object* object : garbage)
        {
            sizes.push_back(StorageSizeOf(object));
            object->~Object();
        }
        for (size_t i = 0; i < garbage.size(); ++i)
            FreeStorage(garbage[i], sizes[i]);
        self.mode = wasMode;
        heap.collecting = false;
    }
    ThreadHeapState& self = t_HeapState;
    if (!(self.mode & kModeDestroying))
        while (self.pending != nullptr && !self.pending->empty())
        {
            System::Object* next = self.pending->back();
            self.pending->pop_back();
            DestroyQueued(next);
        }
    RunPendingFinalizers();
}

void RunPendingFinalizers()
{
    if (!Thread::CurrentThreadIsMainThread())
        return;
    Heap& heap = GetHeap();
    for (;;)
    {
        std::vector<System::Object*> queue;
        {
            HeapLock::AutoLock lock(heap.lock);
            queue.swap(heap.finalizationQueue);
        }
        if (queue.empty())
            return;
        for (System::Object* object : queue)
        {
            object->SetStateBits(kStateFinalized);
            try
            {
                object->Finalize();
            }
            catch (const std::exception& e)
            {
                ErrorStringMsg("Exception in finalizer of %s: %s", object->GetClass().GetFullName().c_str(), e.what());
            }
            object->RemoveReference();
        }
    }
}

struct LivenessState
{
    const Class* filter;
    LivenessCallback callback;
    void* userData;
    LivenessLockCallback onEnd;
    std::vector<System::Object*> marked;
    std::vector<System::Object*> stack;
    System::Object* batch[64];
    int32_t batchCount = 0;

    void Flush()
    {
        if (batchCount > 0)
            callback(batch, batchCount, userData);
        batchCount = 0;
    }
    void Mark(System::Object* object)
    {
        if (object->GetStateBits() & kStateLivenessMark)
            return;
        object->SetStateBits(kStateLivenessMark);
        marked.push_back(object);
        stack.push_back(object);
        if (filter == nullptr || object->GetClass().IsSubclassOf(*filter))
        {
            batch[batchCount++] = object;
            if (batchCount == 64)
                Flush();
        }
    }
    void Drain()
    {
        while (!stack.empty())
        {
            System::Object* object = stack.back();
            stack.pop_back();
            ForEachReference(object, [this](System::Object* target) { Mark(target); });
        }
        Flush();
    }
};

LivenessState* LivenessBegin(const Class* filter, int32_t capacity, LivenessCallback callback, void* userData,
                             LivenessLockCallback onEnd, LivenessLockCallback onBegin)
{
    if (callback == nullptr)
    {
        ErrorString("Liveness pass started without a callback");
        return nullptr;
    }
    if (onBegin != nullptr)
        onBegin();
    GetHeap().lock.Lock();
    LivenessState* state = new LivenessState();
    state->filter = filter;
    state->callback = callback;
    state->userData = userData;
    state->onEnd = onEnd;
    const size_t reserve = capacity < 0 ? 0 : (capacity > 1000 ? 1000 : static_cast<size_t>(capacity));
    state->marked.reserve(reserve);
    state->stack.reserve(reserve);
    return state;
}

void LivenessFromStatics(LivenessState* state)
{
    if (state == nullptr)
        return;
    Heap& heap = GetHeap();
    ComputeOutsideCounts(heap, true);
    for (System::Object** cell : heap.statics)
        if (*cell != nullptr)
            state->Mark(*cell);
    for (System::Object* object : heap.objects)
        if (PrefixOf(object).scratch > 0)
            state->Mark(object);
    state->Drain();
}

void LivenessFromRoot(LivenessState* state, System::Object* root)
{
    if (state == nullptr || root == nullptr)
        return;
    state->Mark(root);
    state->Drain();
}

void LivenessEnd(LivenessState* state)
{
    if (state == nullptr)
        return;
    for (System::Object* object : state->marked)
        object->ClearStateBits(kStateLivenessMark);
    LivenessLockCallback onEnd = state->onEnd;
    delete state;
    GetHeap().lock.Unlock();
    if (onEnd != nullptr)
        onEnd();
}
}

void System::Object::OnFirstReference() const noexcept
{
    m_State.fetch_or(kHeldState, std::memory_order_relaxed);
}

void System::Object::OnLastReference() const noexcept
{
    Managed::HandleLastReference(const_cast<Object*>(this));
}
