// A pointer and a 64-bit tag changed together by one 128-bit compare-and-swap. The tag
// grows on every change that matters, so a pointer that was taken and put back between
// another thread's read and its swap is not mistaken for the one it read (ABA).
#pragma once

#include <cstdint>

// Nodes of the lock-free containers begin with their link. The link is read and written
// atomically because a thread that lost a race may still read a node another thread
// has already taken and relinked.
struct AtomicStackNode
{
    AtomicStackNode* next;
};

inline AtomicStackNode* LoadNext(const AtomicStackNode* node) { return __atomic_load_n(&node->next, __ATOMIC_RELAXED); }
inline void StoreNext(AtomicStackNode* node, AtomicStackNode* next) { __atomic_store_n(&node->next, next, __ATOMIC_RELAXED); }

// One processor yield hint, used by every spin loop.
inline void CpuYield()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

class alignas(16) TaggedPointer
{
public:
    struct Pair
    {
        void* pointer;
        uint64_t tag;
    };

    TaggedPointer() { Clear(); }

    void Clear() { Store(nullptr, 0); }
    Pair Load() const { return Unpack(__atomic_load_n(&m_Value.whole, __ATOMIC_ACQUIRE)); }
    // A cheaper first guess for a compare-and-swap loop: the two halves read one after
    // the other, the tag first. The pair may never have existed as such, but because
    // every change that matters grows the tag, a swap expecting it succeeds only when
    // the pointer read is still the current one under that tag.
    Pair LoadForSwap() const
    {
        const uint64_t tag = __atomic_load_n(&m_Value.half[1], __ATOMIC_ACQUIRE);
        const uint64_t pointer = __atomic_load_n(&m_Value.half[0], __ATOMIC_ACQUIRE);
        return { reinterpret_cast<void*>(static_cast<uintptr_t>(pointer)), tag };
    }
    void* LoadPointer() const { return Load().pointer; }
    uint64_t LoadTag() const { return Load().tag; }
    // The tag alone when no other thread can change it meanwhile (a job group being set up
    // before it is published, or running while the caller holds one of its unfinished jobs):
    // no ordering of its own, and no locked 128-bit read.
    uint64_t LoadStableTag() const { return __atomic_load_n(&m_Value.half[1], __ATOMIC_RELAXED); }
    void Store(void* pointer, uint64_t tag) { __atomic_store_n(&m_Value.whole, Pack(pointer, tag), __ATOMIC_RELEASE); }

    // Swaps in (null, newTag) and returns the previous pair.
    Pair Exchange(void* pointer, uint64_t tag) { return Unpack(__atomic_exchange_n(&m_Value.whole, Pack(pointer, tag), __ATOMIC_ACQ_REL)); }
    void* Take(uint64_t newTag) { return Exchange(nullptr, newTag).pointer; }

    // On failure `expected` receives the current pair.
    bool CompareExchange(Pair& expected, Pair desired, int successOrder = __ATOMIC_ACQ_REL, int failureOrder = __ATOMIC_ACQUIRE)
    {
        unsigned __int128 old = Pack(expected.pointer, expected.tag);
        const bool swapped =
            __atomic_compare_exchange_n(&m_Value.whole, &old, Pack(desired.pointer, desired.tag), false, successOrder, failureOrder);
        if (!swapped)
            expected = Unpack(old);
        return swapped;
    }

    // If the pair is (pointer, tag) stores (null, tag + 1) and returns pointer, else null.
    void* TakeIfEqual(void* pointer, uint64_t tag)
    {
        Pair expected = { pointer, tag };
        return CompareExchange(expected, { nullptr, tag + 1 }) ? pointer : nullptr;
    }

    // While the tag equals `tag`, links the chain first..last in front of the current
    // pointer, keeping the tag. False once the tag has changed.
    bool ReplacePointerIfTag(AtomicStackNode* first, AtomicStackNode* last, uint64_t tag)
    {
        Pair current = LoadForSwap();
        while (current.tag == tag)
        {
            StoreNext(last, static_cast<AtomicStackNode*>(current.pointer));
            if (CompareExchange(current, { first, tag }, __ATOMIC_RELEASE, __ATOMIC_ACQUIRE))
                return true;
        }
        return false;
    }

private:
    static unsigned __int128 Pack(void* pointer, uint64_t tag)
    {
        return (static_cast<unsigned __int128>(tag) << 64) | reinterpret_cast<uintptr_t>(pointer);
    }
    static Pair Unpack(unsigned __int128 value)
    {
        return { reinterpret_cast<void*>(static_cast<uintptr_t>(value)), static_cast<uint64_t>(value >> 64) };
    }

    // Little-endian: the pointer is the low half, the tag the high half.
    union
    {
        unsigned __int128 whole;
        uint64_t half[2];
    } m_Value;
};
