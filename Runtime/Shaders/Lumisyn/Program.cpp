/*
 * Holds the variants of one stage and answers which of them best fits a requested keyword set. A
 * request goes first to a per-thread memo, then to a hash cache under the read lock, and only then
 * to a scoring pass over the variants. A variant is created on the device when first chosen; if
 * the device refuses it, its keywords can be recorded so that a later request passes over it.
 * Removing variants or growing the cache changes the cache stamp, which invalidates the memo
 * entries of every thread at once.
 */
#include "Runtime/Shaders/Lumisyn/Program.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"

namespace shaderprogram
{
constexpr uint64_t kCacheSeed = 0x9747b287u;
constexpr size_t kMinimumBuckets = 32;
// SHADOWS_DEPTH, SHADOWS_SCREEN and SHADOWS_CUBE.
constexpr int32_t kShadowKeywords[] = {5, 6, 7};

// Emptiness is marked in the keywords because any hash value, 0 included, can belong to a real
// set.
ShaderKeywordSet EmptyBucketMarker()
{
    ShaderKeywordSet marker;
    for (uint64_t& word : marker.words)
        word = ~uint64_t(0);
    return marker;
}

// Runs per stage at every draw, so the four words are mixed inline (multiply, rotate, then a
// final avalanche so the low bits that pick a bucket depend on every keyword bit) rather than
// through a general hash call that cost more than the lookup itself.
uint32_t HashKeywordSet(const ShaderKeywordSet& set)
{
    uint64_t hash = kCacheSeed;
    for (uint64_t word : set.words)
    {
        hash ^= word * 0x87c37b91114253d5ull;
        hash = ((hash << 31) | (hash >> 33)) * 0x4cf5ad432745937full;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return uint32_t(hash);
}

// Every cache reset of every program takes the next stamp; 0 marks an empty memo entry.
std::atomic<uint64_t> s_NextCacheStamp{1};

// A thread's last cached answers, one per slot of hash and stamp: a draw asks every stage's
// program for its variant, and a hit here skips the two atomic operations of the read lock.
// An entry stays right while its program's stamp is unchanged, since cached answers only change
// when the cache is reset.
struct CachedAnswerMemo
{
    uint64_t stamp;
    uint64_t words[4];
    Lumisyn::SubProgram* subProgram;
};
constexpr size_t kCachedAnswerMemoSize = 64;
// Being per thread, the entries need no lock. Zeroed entries can't match, since the stamps handed
// out start at 1.
thread_local constinit CachedAnswerMemo t_CachedAnswers[kCachedAnswerMemoSize] = {};

// Mixing in the stamp spreads the same keyword set over different slots for different programs:
// hash 0x45 goes to slot 6 under stamp 3 and to slot 1 under stamp 4. Colliding answers overwrite
// each other, so HoldsAnswer compares the full set.
CachedAnswerMemo& CachedAnswerSlot(uint64_t stamp, uint32_t hash)
{
    return t_CachedAnswers[(uint64_t(hash) ^ stamp) & (kCachedAnswerMemoSize - 1)];
}

bool HoldsAnswer(const CachedAnswerMemo& memo, uint64_t stamp, const ShaderKeywordSet& set)
{
    return memo.stamp == stamp && memo.words[0] == set.words[0] && memo.words[1] == set.words[1] &&
           memo.words[2] == set.words[2] && memo.words[3] == set.words[3];
}

void RememberAnswer(CachedAnswerMemo& memo, uint64_t stamp, const ShaderKeywordSet& set, Lumisyn::SubProgram* subProgram)
{
    memo.stamp = stamp;
    for (size_t i = 0; i < 4; ++i)
        memo.words[i] = set.words[i];
    memo.subProgram = subProgram;
}

bool ContainsSet(const dynamic_array<ShaderKeywordSet>& sets, const ShaderKeywordSet& set)
{
    for (const ShaderKeywordSet& entry : sets)
    {
        if (entry == set)
            return true;
    }
    return false;
}
}

// Each shared keyword adds 1 and each keyword the request lacks costs 16. For a request of A and
// B, a variant with A scores 1, one with none scores 0, and one with A, B and C scores 2 - 16 =
// -14.
int32_t Lumisyn::ScoreShaderVariant(const ShaderKeywordSet& requested, const ShaderKeywordSet& variant)
{
    int32_t matches = 0;
    int32_t extras = 0;
    for (int32_t i = 0; i < 4; ++i)
    {
        matches += __builtin_popcountll(requested.words[i] & variant.words[i]);
        extras += __builtin_popcountll(variant.words[i] & ~requested.words[i]);
    }
    return matches - 16 * extras;
}

Lumisyn::Program::Program(int32_t capacity, int32_t stage) : m_Stage(stage)
{
    if (capacity > 0)
    {
        m_SubPrograms.reserve(size_t(capacity));
        m_VariantKeywords.reserve(size_t(capacity));
    }
    // The table must exist before any lookup, as probing masks with its size minus one.
    ResetCache(shaderprogram::kMinimumBuckets);
}

Lumisyn::Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
        DestroyVariant(subProgram);
}

void Lumisyn::Program::DestroyVariant(SubProgram* subProgram)
{
    if (GfxDevice* device = CurrentGfxDeviceUnchecked())
        device->DestroySubProgram(subProgram);
    else
        DeleteShaderSubProgram(subProgram);
}

// Takes over the sub-program and deletes it here if the device refuses it. One without a GPU
// program can't be judged yet, so it is kept until FindSubProgram creates it. m_SubPrograms and
// m_VariantKeywords must stay parallel.
void Lumisyn::Program::AddSubProgram(SubProgram* subProgram)
{
    m_HasSubPrograms = true;
    if (subProgram->GetGpuProgram() == nullptr || subProgram->IsUsableOnDevice())
    {
        m_SubPrograms.push_back(subProgram);
        m_VariantKeywords.push_back(subProgram->GetKeywords());
        return;
    }
    AddUnsupportedKeywordSet(subProgram->GetKeywords());
    DeleteShaderSubProgram(subProgram);
}

bool Lumisyn::Program::IsUnsupported(const ShaderKeywordSet& set) const
{
    return shaderprogram::ContainsSet(m_Unsupported, set);
}

// The caller holds m_Lock for writing; neither this nor IsUnsupported takes it.
void Lumisyn::Program::AddUnsupportedLocked(const ShaderKeywordSet& set)
{
    if (!IsUnsupported(set))
        m_Unsupported.push_back(set);
}

void Lumisyn::Program::AddUnsupportedKeywordSet(const ShaderKeywordSet& set)
{
    WriteLockScope write(m_Lock);
    AddUnsupportedLocked(set);
}

// Needs m_Lock held by the caller. The first variant not refused is accepted even with a negative
// score, so null means none is left. On a tie the earlier variant wins.
Lumisyn::SubProgram* Lumisyn::Program::ChooseVariant(const ShaderKeywordSet& requested) const
{
    SubProgram* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        if (IsUnsupported(m_VariantKeywords[i]))
            continue;
        const int32_t score = ScoreShaderVariant(requested, m_VariantKeywords[i]);
        if (best == nullptr || score > bestScore)
        {
            best = m_SubPrograms[i];
            bestScore = score;
        }
    }
    return best;
}

// The step grows by one each time, so hash 30 in 32 buckets tries 30, 31, 1, 4. With a
// power-of-two size this reaches every bucket. Returning the entry lets a cached null answer be
// told from a miss.
const Lumisyn::Program::CacheEntry* Lumisyn::Program::FindCached(const ShaderKeywordSet& set, uint32_t hash) const
{
    const ShaderKeywordSet empty = shaderprogram::EmptyBucketMarker();
    const size_t mask = m_Cache.size() - 1;
    size_t bucket = hash & mask;
    for (size_t step = 1; step <= m_Cache.size(); ++step)
    {
        const CacheEntry& entry = m_Cache[bucket];
        if (entry.keywords == empty)
            return nullptr;
        if (entry.hash == hash && entry.keywords == set)
            return &entry;
        bucket = (bucket + step) & mask;
    }
    return nullptr;
}

// The bucket count must be a power of two. The new stamp is what keeps threads from using
// remembered answers after variants are destroyed.
void Lumisyn::Program::ResetCache(size_t bucketCount)
{
    CacheEntry empty;
    empty.keywords = shaderprogram::EmptyBucketMarker();
    empty.hash = 0;
    empty.subProgram = nullptr;
    m_Cache.clear();
    m_Cache.resize(bucketCount, empty);
    m_CacheCount = 0;
    m_CacheStamp.store(shaderprogram::s_NextCacheStamp.fetch_add(1, std::memory_order_relaxed), std::memory_order_release);
}

// The set must not be cached already, as duplicates aren't checked. With 32 buckets the 16th entry
// still fits; the 17th needs 34 and doubles the table to 64.
void Lumisyn::Program::InsertCached(const ShaderKeywordSet& set, uint32_t hash, SubProgram* subProgram)
{
    // At most half full: grow to the smallest power of two that keeps it so.
    const size_t needed = size_t(m_CacheCount + 1) * 2;
    if (needed > m_Cache.size())
    {
        size_t buckets = shaderprogram::kMinimumBuckets;
        while (buckets < needed)
            buckets *= 2;
        dynamic_array<CacheEntry> old(kMemSTL);
        old.swap(m_Cache);
        ResetCache(buckets);
        const ShaderKeywordSet empty = shaderprogram::EmptyBucketMarker();
        for (const CacheEntry& entry : old)
        {
            if (entry.keywords != empty)
                InsertCached(entry.keywords, entry.hash, entry.subProgram);
        }
    }
    const ShaderKeywordSet empty = shaderprogram::EmptyBucketMarker();
    const size_t mask = m_Cache.size() - 1;
    size_t bucket = hash & mask;
    for (size_t step = 1; m_Cache[bucket].keywords != empty; ++step)
        bucket = (bucket + step) & mask;
    m_Cache[bucket] = CacheEntry{set, hash, subProgram};
    ++m_CacheCount;
}

void Lumisyn::Program::EnsureCreated(SubProgram& subProgram)
{
    subProgram.EnsureCreated(m_Lock);
}

// Lets a caller hash a set once and pass the result to FindSubProgram for several programs.
uint32_t Lumisyn::Program::HashKeywords(const ShaderKeywordSet& set)
{
    return shaderprogram::HashKeywordSet(set);
}

Lumisyn::SubProgram* Lumisyn::Program::FindSubProgram(const ShaderKeywordSet& requested,
                                                      ShaderKeywordSet* outVariantKeywords, int32_t* status)
{
    return FindSubProgram(requested, shaderprogram::HashKeywordSet(requested), outVariantKeywords, status);
}

Lumisyn::SubProgram* Lumisyn::Program::FindSubProgram(const ShaderKeywordSet& requested, uint32_t hash,
                                                      ShaderKeywordSet* outVariantKeywords, int32_t* status)
{
    *status = kSubProgramFound;
    if (m_GpuProgramId == -1 && m_SubPrograms.empty())
        return nullptr;
    // The all-ones set marks empty buckets, so it is never cached.
    const bool cacheable = requested != shaderprogram::EmptyBucketMarker();
    // Read before the cache: an answer remembered under it is one the cache gave since.
    const uint64_t stamp = m_CacheStamp.load(std::memory_order_acquire);
    shaderprogram::CachedAnswerMemo& memo = shaderprogram::CachedAnswerSlot(stamp, hash);
    if (cacheable && shaderprogram::HoldsAnswer(memo, stamp, requested))
        return memo.subProgram;
    SubProgram* chosen = nullptr;
    {
        ReadLockScope read(m_Lock);
        if (cacheable)
        {
            if (const CacheEntry* entry = FindCached(requested, hash))
            {
                shaderprogram::RememberAnswer(memo, stamp, requested, entry->subProgram);
                return entry->subProgram;
            }
        }
        chosen = ChooseVariant(requested);
    }
    if (chosen != nullptr)
    {
        EnsureCreated(*chosen);
        if (!chosen->IsUsableOnDevice())
        {
            // Refusals aren't cached. When outVariantKeywords is given, the variant's own set is
            // recorded too, so a repeated request skips it and gets the next best one.
            WriteLockScope write(m_Lock);
            AddUnsupportedLocked(requested);
            if (outVariantKeywords != nullptr)
            {
                AddUnsupportedLocked(chosen->GetKeywords());
                *outVariantKeywords = chosen->GetKeywords();
            }
            *status = kSubProgramUnsupported;
            return chosen;
        }
    }
    if (!cacheable)
        return chosen;
    // Concurrent requests for the same set agree on the first answer stored.
    WriteLockScope write(m_Lock);
    if (const CacheEntry* entry = FindCached(requested, hash))
    {
        shaderprogram::RememberAnswer(memo, stamp, requested, entry->subProgram);
        return entry->subProgram;
    }
    InsertCached(requested, hash, chosen);
    // InsertCached may have grown the table and changed the stamp. This entry then lies under the
    // old stamp and simply goes unused.
    shaderprogram::RememberAnswer(memo, stamp, requested, chosen);
    return chosen;
}

bool Lumisyn::Program::HasVariantIn(const dynamic_array<ShaderKeywordSet>& sets)
{
    ReadLockScope read(m_Lock);
    for (const ShaderKeywordSet& variant : m_VariantKeywords)
    {
        if (shaderprogram::ContainsSet(sets, variant))
            return true;
    }
    return false;
}

void Lumisyn::Program::RemoveVariants(const dynamic_array<ShaderKeywordSet>& sets)
{
    WriteLockScope write(m_Lock);
    // Cached entries may point to variants destroyed below, so the cache is emptied first.
    ResetCache(shaderprogram::kMinimumBuckets);
    for (size_t i = 0; i < m_SubPrograms.size();)
    {
        if (!shaderprogram::ContainsSet(sets, m_VariantKeywords[i]))
        {
            ++i;
            continue;
        }
        DestroyVariant(m_SubPrograms[i]);
        // The last variant fills the gap and i stays put so that it is tested next: removing A
        // from A, B, C leaves C, B. The new order can change which variant wins a tie.
        m_SubPrograms[i] = m_SubPrograms.back();
        m_VariantKeywords[i] = m_VariantKeywords.back();
        m_SubPrograms.pop_back();
        m_VariantKeywords.pop_back();
    }
}

// Returns with the read lock held, so the reference is good until the caller's EndRead. Taking
// this program's write lock before that would deadlock.
const dynamic_array<ShaderKeywordSet>& Lumisyn::Program::GetUnsupportedKeywordSets()
{
    m_Lock.LockRead();
    return m_Unsupported;
}

// Reflects the variants held at the time of the call; RemoveVariants doesn't refresh it.
void Lumisyn::Program::UpdateShadowVariantFlag()
{
    m_HasShadowVariants = false;
    for (const ShaderKeywordSet& variant : m_VariantKeywords)
    {
        for (int32_t keyword : shaderprogram::kShadowKeywords)
            m_HasShadowVariants = m_HasShadowVariants || variant.IsEnabled(keyword);
    }
}
