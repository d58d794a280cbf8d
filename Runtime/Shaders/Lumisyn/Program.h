// The compiled variants of one stage's GPU program: the best variant for a keyword set, cached
// per requested set, created on the device when first chosen and excluded once the device
// proves unable to run it.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Shaders/Lumisyn/ReadWriteSpinLock.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Lumisyn
{
class SubProgram;

enum ProgramStage : int32_t
{
    kProgramStageNone = 0,
    kProgramStageVertex = 1,
    kProgramStageFragment = 2,
    kProgramStageGeometry = 3,
    kProgramStageHull = 4,
    kProgramStageDomain = 5,
    kProgramStageCount = 6,
};

// FindSubProgram's status: 2 when the chosen variant proved unsupported on the device.
enum : int32_t
{
    kSubProgramFound = 0,
    kSubProgramUnsupported = 2,
};

// k AND v counts once per keyword; every keyword the variant has that k lacks costs 16.
int32_t ScoreShaderVariant(const ShaderKeywordSet& requested, const ShaderKeywordSet& variant);

class Program : public ThreadSharedObject
{
public:
    // Made with label Shader; passes hold references (Release(kMemShader)).
    Program(int32_t capacity, int32_t stage);
    ~Program() override;

    // Takes ownership. A variant whose GPU program exists and reports unsupported is destroyed
    // and only its keyword set is kept, as unsupported (except on the null renderer).
    void AddSubProgram(SubProgram* subProgram);
    // The variant for k (possibly none) and the status. With outVariantKeywords an unsupported
    // variant's own set is also excluded (and copied out); without it only k is.
    SubProgram* FindSubProgram(const ShaderKeywordSet& requested, ShaderKeywordSet* outVariantKeywords,
                               int32_t* status);
    // The same with requested's HashKeywords, for a caller asking several programs for one set.
    SubProgram* FindSubProgram(const ShaderKeywordSet& requested, uint32_t requestedHash,
                               ShaderKeywordSet* outVariantKeywords, int32_t* status);
    static uint32_t HashKeywords(const ShaderKeywordSet& set);
    bool HasVariantIn(const dynamic_array<ShaderKeywordSet>& sets);
    // Empties the cache and gives every variant listed to the device's DestroySubProgram; the
    // last variant moves into a freed place.
    void RemoveVariants(const dynamic_array<ShaderKeywordSet>& sets);
    // Under the read lock, released by EndRead.
    const dynamic_array<ShaderKeywordSet>& GetUnsupportedKeywordSets();
    void EndRead() { m_Lock.UnlockRead(); }
    // Adds the set when absent, under the write lock.
    void AddUnsupportedKeywordSet(const ShaderKeywordSet& set);
    void UpdateShadowVariantFlag();

    bool HasSubPrograms() const { return m_HasSubPrograms; }
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    int32_t GetVariantCount() const { return int32_t(m_SubPrograms.size()); }
    SubProgram* GetVariant(int32_t index) const { return m_SubPrograms[index]; }
    // Creates the variant's GPU program under this program's lock.
    void EnsureCreated(SubProgram& subProgram);
    int32_t GetGpuProgramId() const { return m_GpuProgramId; }
    void SetGpuProgramId(int32_t id) { m_GpuProgramId = id; }
    int32_t GetStage() const { return m_Stage; }
    int32_t GetCachedCount() const { return m_CacheCount; }

private:
    struct CacheEntry
    {
        ShaderKeywordSet keywords;
        uint32_t hash;
        SubProgram* subProgram;
    };
    // The best variant not excluded; caller holds the read lock.
    SubProgram* ChooseVariant(const ShaderKeywordSet& requested) const;
    bool IsUnsupported(const ShaderKeywordSet& set) const;
    void AddUnsupportedLocked(const ShaderKeywordSet& set);
    // Caller holds the lock: the entry for the set, or null.
    const CacheEntry* FindCached(const ShaderKeywordSet& set, uint32_t hash) const;
    void InsertCached(const ShaderKeywordSet& set, uint32_t hash, SubProgram* subProgram);
    // Empties the cache and gives its answers a new stamp.
    void ResetCache(size_t bucketCount);
    void DestroyVariant(SubProgram* subProgram);

    dynamic_array<SubProgram*> m_SubPrograms{kMemDynamicArray};
    dynamic_array<ShaderKeywordSet> m_VariantKeywords{kMemDynamicArray};
    dynamic_array<CacheEntry> m_Cache{kMemSTL};
    int32_t m_CacheCount = 0;
    // Unique to this program and the cache's contents since its last reset (never reused), so
    // that each thread can keep the answers it was given without taking the lock again.
    std::atomic<uint64_t> m_CacheStamp{0};
    dynamic_array<ShaderKeywordSet> m_Unsupported{kMemDynamicArray};
    ReadWriteSpinLock m_Lock;
    int32_t m_GpuProgramId = -1;
    int32_t m_Stage;
    bool m_HasSubPrograms = false;
    bool m_HasShadowVariants = false;
};
}
