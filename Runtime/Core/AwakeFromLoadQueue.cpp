#include "Runtime/Core/AwakeFromLoadQueue.h"

#include <algorithm>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/PPtr.h"

namespace
{
enum : int32_t
{
    kGameObjectClassID = 1,
    kAwakeComponentClassID = 2,
    kAwakeTransformClassID = 4,
    kGameManagerClassID = 9,
    kMaterialClassID = 21,
    kTextureClassID = 27,
    kShaderClassID = 48,
    kRigidbody2DClassID = 50,
    kCollider2DClassID = 53,
    kRigidbodyClassID = 54,
    kAnimatorClassID = 95,
    kAwakeGameBehaviourClassID = 114,
    kUnregisteredTerrainClassID = 156,
    kCanvasClassID = 223,
    kAwakeRectTransformClassID = 224,
};

ScriptExecutionOrderCallback s_ExecutionOrder = nullptr;

using Item = AwakeFromLoadQueue::Item;

// Sorts a bucket whose IDs are all even and span at most this many slots an item (two IDs a
// slot) by placing each item straight at its slot: a file's objects got their IDs in turn, two
// apart, so a bucket of them is one run, or one with gaps where other buckets' objects sit.
constexpr uint64_t kPlacedSlotsPerItem = 4;

// The placement: one pass over the items where the radix sort takes two; false, the items left
// as they are, when the IDs do not qualify or two items share one.
bool PlaceInInstanceIDOrder(dynamic_array<Item>& items)
{
    const size_t count = items.size();
    int32_t lowest = items[0].instanceID;
    int32_t highest = lowest;
    uint32_t bits = 0;
    for (const Item& item : items)
    {
        lowest = std::min(lowest, item.instanceID);
        highest = std::max(highest, item.instanceID);
        bits |= uint32_t(item.instanceID);
    }
    const uint64_t slots = (uint64_t(int64_t(highest) - int64_t(lowest)) >> 1) + 1;
    if ((bits & 1) != 0 || slots > kPlacedSlotsPerItem * count)
        return false;
    dynamic_array<Item> placed(items.get_memory_label());
    placed.resize_uninitialized(size_t(slots));
    dynamic_array<uint64_t> filled(items.get_memory_label());
    filled.resize(size_t(slots / 64 + 1), 0u);
    for (const Item& item : items)
    {
        // Modulo 2^32 the difference is exact: the span is below it.
        const size_t slot = size_t((uint32_t(item.instanceID) - uint32_t(lowest)) >> 1);
        uint64_t& word = filled[slot >> 6];
        const uint64_t bit = uint64_t(1) << (slot & 63);
        if ((word & bit) != 0)
            return false;
        word |= bit;
        placed[slot] = item;
    }
    if (slots == count)
    {
        items.swap(placed);
        return true;
    }
    size_t out = 0;
    for (size_t w = 0; w < filled.size(); ++w)
    {
        for (uint64_t word = filled[w]; word != 0; word &= word - 1)
            items[out++] = placed[w * 64 + size_t(__builtin_ctzll(word))];
    }
    return true;
}

// Ascending instance ID. IDs are distinct within a queue, so every correct sort gives the one
// same order; a large bucket (a whole file's objects, in hash order) is placed by ID when its
// IDs lie close together, else takes a radix sort over three 11-bit digits, a few steps an item
// instead of a comparison sort's log n compares.
void SortByInstanceID(dynamic_array<Item>& items)
{
    constexpr size_t kRadixFrom = 256;
    constexpr uint32_t kDigitBits = 11;
    constexpr uint32_t kDigits = 1u << kDigitBits;
    constexpr int32_t kPasses = 3;
    const size_t count = items.size();
    if (count < kRadixFrom)
    {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
        return;
    }
    if (PlaceInInstanceIDOrder(items))
        return;
    // The sign bit flipped: negative IDs come first, as they compare.
    auto digit = [](const Item& item, int32_t pass) {
        return ((uint32_t(item.instanceID) ^ 0x80000000u) >> (uint32_t(pass) * kDigitBits)) & (kDigits - 1);
    };
    dynamic_array<uint32_t> counts(items.get_memory_label());
    counts.resize(size_t(kPasses) * kDigits, 0u);
    for (const Item& item : items)
    {
        for (int32_t pass = 0; pass < kPasses; ++pass)
            ++counts[size_t(pass) * kDigits + digit(item, pass)];
    }
    dynamic_array<Item> scratch(items.get_memory_label());
    scratch.resize_uninitialized(count);
    Item* from = items.data();
    Item* to = scratch.data();
    for (int32_t pass = 0; pass < kPasses; ++pass)
    {
        uint32_t* offsets = counts.data() + size_t(pass) * kDigits;
        // A digit all items share leaves the order as it is.
        if (offsets[digit(from[0], pass)] == count)
            continue;
        uint32_t next = 0;
        for (uint32_t d = 0; d < kDigits; ++d)
        {
            const uint32_t inDigit = offsets[d];
            offsets[d] = next;
            next += inDigit;
        }
        for (size_t i = 0; i < count; ++i)
            to[offsets[digit(from[i], pass)]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data())
        items.swap(scratch);
}

int32_t ExecutionOrderOf(int32_t instanceID)
{
    Object* object = PPtrBase::Dereference(instanceID);
    if (object == nullptr || !IsDerivedFrom(object->GetStoredClassID(), kAwakeGameBehaviourClassID) || s_ExecutionOrder == nullptr)
        return 0;
    return s_ExecutionOrder(*object);
}
}

void SetScriptExecutionOrderCallback(ScriptExecutionOrderCallback callback)
{
    s_ExecutionOrder = callback;
}

AwakeFromLoadQueue::AwakeFromLoadQueue(MemoryLabel label)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket.set_memory_label(label);
}

int32_t AwakeFromLoadQueue::GetBucketOfClass(int32_t classID)
{
    if (classID == kGameObjectClassID)
        return kGameObjectBucket;
    if (classID == kAwakeTransformClassID || classID == kAwakeRectTransformClassID)
        return kTransformBucket;
    if (classID == kAnimatorClassID)
        return 12;
    if (classID == kAwakeGameBehaviourClassID)
        return kScriptBucket;
    if (classID == kUnregisteredTerrainClassID)
        return 6;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 9;
    if (IsDerivedFrom(classID, kCollider2DClassID))
        return 10;
    if (classID == kCanvasClassID)
        return 8;
    if (IsDerivedFrom(classID, kAwakeComponentClassID))
        return 11;
    if (IsDerivedFrom(classID, kGameManagerClassID))
        return kManagerBucket;
    if (classID == kMaterialClassID)
        return 5;
    if (classID == kShaderClassID)
        return 4;
    if (IsDerivedFrom(classID, kTextureClassID))
        return 3;
    return 7;
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    for (int32_t i = 1; i < kBucketCount; ++i)
        m_Buckets[i].reserve(count);
}

void AwakeFromLoadQueue::Add(Object& object)
{
    Add(Item{&object, object.GetInstanceID(), object.GetStoredClassID()});
}

void AwakeFromLoadQueue::Add(const Item& item)
{
    // Objects come in runs of one class (a file's assets, a scene's components): the bucket of
    // the class last added is kept instead of walking the class checks for every object.
    if (!m_HasLastClass || item.classID != m_LastClassID)
    {
        m_LastClassID = item.classID;
        m_LastBucket = GetBucketOfClass(item.classID);
        m_HasLastClass = true;
    }
    m_Buckets[m_LastBucket].push_back(item);
}

void AwakeFromLoadQueue::AwakeBucket(int32_t index, AwakeFromLoadMode mode)
{
    // Index, do not iterate: an awake may add objects to this bucket. The ID map's buckets of
    // a run of objects are in no order, so each is fetched a few objects before it is reached
    // (a hint only: an object destroyed meanwhile is still looked up by ID).
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < m_Buckets[index].size(); ++i)
    {
        if (i + kAhead < m_Buckets[index].size())
            Object::PrefetchIDMapEntry(m_Buckets[index][i + kAhead].instanceID);
        if (Object* object = PPtrBase::Dereference(m_Buckets[index][i].instanceID))
            object->AwakeFromLoad(mode);
    }
}

void AwakeFromLoadQueue::CheckBucketConsistency(int32_t index)
{
    // By ID, as the awake does: a repair may destroy a queued object (a game object's extra
    // transform goes when the transforms are merged).
    for (size_t i = 0; i < m_Buckets[index].size(); ++i)
    {
        if (Object* object = PPtrBase::Dereference(m_Buckets[index][i].instanceID))
            object->CheckConsistency();
    }
}

void AwakeFromLoadQueue::Awake(AwakeFromLoadMode mode, bool checkConsistency)
{
    if (checkConsistency)
    {
        for (const Item& item : m_Buckets[kTransformBucket])
        {
            if (Object* object = PPtrBase::Dereference(item.instanceID))
                RepairTransformLinks(*static_cast<Vorna::Component*>(object));
        }
        for (int32_t index : {kGameObjectBucket, kTransformBucket})
            CheckBucketConsistency(index);
    }
    for (int32_t index = 0; index < kBucketCount; ++index)
    {
        dynamic_array<Item>& bucket = m_Buckets[index];
        if (index == kScriptBucket)
        {
            std::stable_sort(bucket.begin(), bucket.end(), [](const Item& a, const Item& b) {
                const int32_t orderA = ExecutionOrderOf(a.instanceID);
                const int32_t orderB = ExecutionOrderOf(b.instanceID);
                return orderA != orderB ? orderA < orderB : a.instanceID > b.instanceID;
            });
        }
        if (checkConsistency && index != kGameObjectBucket && index != kTransformBucket)
            CheckBucketConsistency(index);
        AwakeBucket(index, mode);
    }
}

void AwakeFromLoadQueue::AwakeInInstanceIDOrder(AwakeFromLoadMode mode)
{
    for (int32_t index = 0; index < kBucketCount; ++index)
    {
        SortByInstanceID(m_Buckets[index]);
        AwakeBucket(index, mode);
    }
}

void AwakeFromLoadQueue::RegisterInIDMap()
{
    InsertInIDMap(true);
}

void AwakeFromLoadQueue::InsertInIDMap()
{
    InsertInIDMap(false);
}

void AwakeFromLoadQueue::InsertInIDMap(bool storeClassIDs)
{
    LockObjectMutex();
    size_t count = 0;
    for (const dynamic_array<Item>& bucket : m_Buckets)
        count += bucket.size();
    Object::ReserveIDMapLocked(count);
    // A bucket holds a file's objects in no memory or ID order: each object (when it is written)
    // and its map bucket are fetched a few items before they are reached.
    constexpr size_t kAhead = 8;
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        const size_t size = bucket.size();
        for (size_t i = 0; i < size; ++i)
        {
            if (i + kAhead < size)
            {
                if (storeClassIDs)
                    __builtin_prefetch(bucket[i + kAhead].object, 1);
                Object::PrefetchIDMapEntry(bucket[i + kAhead].instanceID);
            }
            if (storeClassIDs)
                Object::StoreClassIDAndInsert(*bucket[i].object);
            else
                Object::InsertIntoIDMap(bucket[i].instanceID, *bucket[i].object);
        }
    }
    UnlockObjectMutex();
}

void AwakeFromLoadQueue::Clear()
{
    for (dynamic_array<Item>& bucket : m_Buckets)
    {
        bucket.clear();
        bucket.shrink_to_fit();
    }
}
