// Objects that become live together (loaded, cloned, activated) are woken in a fixed class
// order: managers, game objects, transforms, ..., script components last.
#pragma once

#include <cstdint>

#include "Runtime/Core/ObjectDefines.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

class AwakeFromLoadQueue
{
public:
    enum : int32_t
    {
        kBucketCount = 14,
        kManagerBucket = 0,
        kGameObjectBucket = 1,
        kTransformBucket = 2,
        kScriptBucket = 13,
    };

    struct Item
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    explicit AwakeFromLoadQueue(MemoryLabel label);

    static int32_t GetBucketOfClass(int32_t classID);

    // A capacity hint for buckets 1-13.
    void Reserve(size_t count);
    void Add(Object& object);
    // Adds an object whose instance ID and stored ClassID the caller holds, without reading it:
    // for a batch of objects scattered in memory.
    void Add(const Item& item);
    // Wakes bucket by bucket, in addition order (script components by their scripts'
    // execution order, larger instance ID first on ties); objects are found again by ID.
    void Awake(AwakeFromLoadMode mode, bool checkConsistency);
    // Wakes bucket by bucket, each sorted by ascending instance ID.
    void AwakeInInstanceIDOrder(AwakeFromLoadMode mode);
    // Under the object mutex: stores each object's ClassID and inserts it into the ID map.
    void RegisterInIDMap();
    // RegisterInIDMap for objects whose ClassID is stored already (produced with their instance
    // ID), by the items' instance IDs: the objects themselves are not read.
    void InsertInIDMap();
    void Clear();

    const dynamic_array<Item>& GetBucket(int32_t index) const { return m_Buckets[index]; }

private:
    void AwakeBucket(int32_t index, AwakeFromLoadMode mode);
    void InsertInIDMap(bool storeClassIDs);
    void CheckBucketConsistency(int32_t index);

    dynamic_array<Item> m_Buckets[kBucketCount];
    // The bucket of the class last added.
    bool m_HasLastClass = false;
    int32_t m_LastClassID = 0;
    int32_t m_LastBucket = 0;
};

// The execution order of a script component's script, 0 when unknown; set by the script host.
using ScriptExecutionOrderCallback = int32_t (*)(Object& scriptComponent);
void SetScriptExecutionOrderCallback(ScriptExecutionOrderCallback callback);
