// Which blocks one C-heap allocator handed out, and the layout of those blocks: the common
// block header (AllocationHeader) with one more word in front, so an unpadded block reads
// [tag][header][user]. The tag is the user address mixed with a secret of this record; it
// answers Contains without a lock and is wiped before the block is released. A block without
// a tag word (a padded one), or whose two words would sit on the page before the user pointer
// (reading there could touch an unmapped page for a foreign pointer), is marked in a
// PointerOwnershipMap under the lock instead.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Memory/AllocationHeader.h"
#include "Runtime/Memory/HeapBlockCache.h"
#include "Runtime/Memory/PointerOwnershipMap.h"
#include "Runtime/Threads/Mutex.h"

class HeapBlockOwnership
{
public:
    static constexpr uint64_t kTagSize = 8;

    HeapBlockOwnership();
    ~HeapBlockOwnership();
    HeapBlockOwnership(const HeapBlockOwnership&) = delete;
    HeapBlockOwnership& operator=(const HeapBlockOwnership&) = delete;

    // Bytes to obtain from the C library for a block of this size and alignment.
    static uint64_t GetRawSize(uint64_t size, int32_t alignment) { return AllocationHeader::GetRawSize(size, alignment) + kTagSize; }
    // Writes the header of a block obtained with GetRawSize; returns the user pointer.
    static void* WriteHeader(void* raw, uint64_t size, int32_t alignment)
    {
        return AllocationHeader::Write(static_cast<char*>(raw) + kTagSize, size, alignment);
    }
    // WriteHeader when the block needs no padding (no call); null with nothing written otherwise.
    static void* WriteHeaderIfUnpadded(void* raw, uint64_t size, int32_t alignment)
    {
        return AllocationHeader::WriteIfUnpadded(static_cast<char*>(raw) + kTagSize, size, alignment);
    }
    // The block obtained from the C library.
    static void* GetRaw(const void* user) { return static_cast<char*>(AllocationHeader::GetRaw(user)) - kTagSize; }

    // The size to ask the C library for; blocks of one cache class are interchangeable.
    static uint64_t GetObtainSize(uint64_t size, int32_t alignment) { return HeapBlockCache::GetObtainSize(GetRawSize(size, alignment)); }
    // A raw block for the size and alignment: one this thread kept, else null (ask the C library
    // for GetObtainSize bytes).
    static void* TakeKeptBlock(uint64_t size, int32_t alignment) { return HeapBlockCache::Take(GetRawSize(size, alignment)); }
    // Keeps the raw block of a released user block for reuse; false when it must go back to the
    // C library. Every block was obtained for at least the raw size of its size at alignment 16.
    static bool KeepReleasedBlock(const void* user) { return HeapBlockCache::Keep(GetRaw(user), GetRawSize(AllocationHeader::GetSize(user), 16)); }
    // KeepReleasedBlock when it needs no call (HeapBlockCache::KeepIfRoom).
    static bool KeepReleasedBlockIfRoom(const void* user) { return HeapBlockCache::KeepIfRoom(GetRaw(user), GetRawSize(AllocationHeader::GetSize(user), 16)); }

    // Records a block whose header is written; false when it cannot be recorded. Marking a
    // block again changes nothing.
    bool Mark(void* user);
    // Mark when the block carries its tag (no lock, no call); false with nothing done otherwise.
    bool MarkIfTagged(void* user);
    // Forgets a block known to be recorded.
    void Unmark(void* user);
    // Forgets the block and answers true when it is recorded; false (nothing changed) otherwise.
    bool UnmarkIfOwned(void* user);
    // UnmarkIfOwned as far as the block's tag decides it, without a lock or a call: kAskMap when
    // only the map knows (nothing changed; UnmarkIfOwned answers).
    enum class TagAnswer
    {
        kOwned,
        kForeign,
        kAskMap
    };
    TagAnswer UnmarkIfTagged(void* user);
    // An allocator's TryDeallocate before its own fast path: a null block is freed, a foreign one
    // refused and one only the map knows handed to `releaseRecorded`. True with `freed` set when
    // that settles the block; false when it was tagged and is now unmarked, the caller's to release.
    template <class ReleaseRecorded>
    bool SettleUntaggedFree(void* user, ReleaseRecorded releaseRecorded, bool& freed);
    bool Contains(const void* user) const;
    // Whether a block with a written header carries its tag (else the map records it).
    static bool CarriesTag(const void* user)
    {
        if ((reinterpret_cast<uintptr_t>(user) & (kPageSize - 1)) < AllocationHeader::kHeaderSize + kTagSize)
            return false;
        return (ReadWord(static_cast<const char*>(user) - AllocationHeader::kHeaderSize) & 1) == 0;
    }

    // Bytes of map nodes held.
    uint64_t GetMapBookkeeping() const;
    // Takes over the other record's blocks (its secret and map); the other is left empty.
    void TakeFrom(HeapBlockOwnership& other);

private:
    static constexpr uintptr_t kPageSize = 4096;

    static char* TagWord(const void* user) { return const_cast<char*>(static_cast<const char*>(user)) - AllocationHeader::kHeaderSize - kTagSize; }
    // Foreign pointers are read too (the whole point is to tell them apart), so the words
    // before one may lie in a sanitizer's red zone; they always lie on the pointer's own page.
    // (A plain load: a sanitizer checks a call to memcpy whatever the caller's attributes.)
    __attribute__((no_sanitize("address", "thread"))) static uint64_t ReadWord(const void* at)
    {
        using AliasedWord = uint64_t __attribute__((may_alias));
        return *static_cast<const AliasedWord*>(at);
    }
    uint64_t TagFor(const void* user) const { return (reinterpret_cast<uintptr_t>(user) * 0x9E3779B97F4A7C15ull) ^ m_Secret; }
    bool MarkInMap(void* user);
    void UnmarkInMap(void* user);
    bool MapContains(const void* user) const;

    uint64_t m_Secret;
    uint64_t m_MapBookkeeping = 0;
    PointerOwnershipMap m_Map;
    mutable Mutex m_Mutex;
};

inline bool HeapBlockOwnership::MarkIfTagged(void* user)
{
    if (!CarriesTag(user))
        return false;
    const uint64_t tag = TagFor(user);
    std::memcpy(TagWord(user), &tag, sizeof(tag));
    return true;
}

inline bool HeapBlockOwnership::Mark(void* user)
{
    return MarkIfTagged(user) || MarkInMap(user);
}

inline void HeapBlockOwnership::Unmark(void* user)
{
    if (CarriesTag(user))
        std::memset(TagWord(user), 0, kTagSize);
    else
        UnmarkInMap(user);
}

inline bool HeapBlockOwnership::Contains(const void* user) const
{
    if ((reinterpret_cast<uintptr_t>(user) & 15) != 0)
        return false;
    if (CarriesTag(user))
        return ReadWord(TagWord(user)) == TagFor(user);
    return MapContains(user);
}

inline HeapBlockOwnership::TagAnswer HeapBlockOwnership::UnmarkIfTagged(void* user)
{
    if ((reinterpret_cast<uintptr_t>(user) & 15) != 0)
        return TagAnswer::kForeign;
    if (!CarriesTag(user))
        return TagAnswer::kAskMap;
    if (ReadWord(TagWord(user)) != TagFor(user))
        return TagAnswer::kForeign;
    std::memset(TagWord(user), 0, kTagSize);
    return TagAnswer::kOwned;
}

template <class ReleaseRecorded>
inline bool HeapBlockOwnership::SettleUntaggedFree(void* user, ReleaseRecorded releaseRecorded, bool& freed)
{
    if (user == nullptr)
    {
        freed = true;
        return true;
    }
    switch (UnmarkIfTagged(user))
    {
        case TagAnswer::kForeign: freed = false; return true;
        case TagAnswer::kAskMap: freed = releaseRecorded(user); return true;
        case TagAnswer::kOwned: break;
    }
    return false;
}

inline bool HeapBlockOwnership::UnmarkIfOwned(void* user)
{
    const TagAnswer answer = UnmarkIfTagged(user);
    if (answer != TagAnswer::kAskMap)
        return answer == TagAnswer::kOwned;
    if (!MapContains(user))
        return false;
    UnmarkInMap(user);
    return true;
}
