// The identity of one distinct animated value among all clips of a legacy Animation (path,
// ClassID, attribute, script) and the open-addressing set that numbers them while the
// component rebuilds its bindings: each distinct curve gets one slot of the bound-curve array.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

struct CurveID
{
    // Texts of the clip's curve records, which outlive the lookup.
    core::string_view path;
    int32_t classID = -1;
    core::string_view attribute;
    const Object* script = nullptr;
    // 0 marks an empty bucket, 1 a deleted one; real keys hash to 2 or more.
    uint32_t hash = 0;
    // The slot in the bound-curve array.
    int32_t index = -1;

    CurveID() = default;
    CurveID(core::string_view curvePath, int32_t curveClassID, core::string_view curveAttribute, const Object* curveScript,
            uint32_t curveHash);

    // ELF hash of the path, XOR 4, XOR the ELF hash of the attribute; at least 2.
    static uint32_t CalculateHash(core::string_view path, core::string_view attribute);
    bool operator==(const CurveID& other) const;
};

class CurveIDLookup
{
public:
    // Room for 1024 curves before the first growth.
    CurveIDLookup();

    // The index of the equal key, or a new one: the number of keys before it.
    int32_t InsertCurveID(const CurveID& curve);
    // -1 when absent.
    int32_t FindCurveIndex(const CurveID& curve) const;
    int32_t GetKeyCount() const { return m_KeyCount; }
    size_t GetBucketCount() const { return m_Buckets.size(); }

    // Visits every key in bucket order.
    template<class Function>
    void ForEachKey(Function&& function) const
    {
        for (const CurveID& bucket : m_Buckets)
            if (bucket.hash >= 2)
                function(bucket);
    }

private:
    size_t FindBucket(const CurveID& curve) const;
    void Rehash(size_t bucketCount);

    dynamic_array<CurveID> m_Buckets;
    int32_t m_KeyCount;
};
