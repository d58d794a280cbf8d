/*
 * Decides whether raw bytes can be read as a mixer constant, so that later code can follow its
 * array pointers and value indices without leaving the block. BlockBounds tests one array at a
 * time by position, alignment and size. IsAudioMixerConstantValid works from the outside in: the
 * block itself, the top-level arrays, then the arrays and indices inside their elements. The order
 * matters, because each stage reads memory that the stage before has shown to be inside the block.
 */
#include "Runtime/Audio/mixer/AudioMixerConstantCheck.h"

#include <cstdint>

namespace
{
// Whether `count` elements behind `pointer` lie inside the block, aligned (none may be null).
class BlockBounds
{
public:
    BlockBounds(const void* block, size_t size) : m_Begin(uintptr_t(block)), m_End(uintptr_t(block) + size) {}

    template<typename T>
    bool Holds(const Kinetra::OffsetPtr<T>& pointer, uint64_t count) const
    {
        // An empty array passes whatever its pointer holds, so it must not be dereferenced when
        // the count is 0.
        if (count == 0)
            return true;
        const uintptr_t field = uintptr_t(&pointer);
        if (field < m_Begin || field + sizeof(pointer) > m_End || pointer.IsNull())
            return false;
        const int64_t offset = pointer.GetOffset();
        // Offsets count from the pointer field itself: a field at byte 8 with offset 24 puts the
        // array at byte 32, and three 4-byte elements then end at 44.
        const int64_t begin = int64_t(field - m_Begin) + offset;
        // The count is compared with the block's capacity before it is multiplied, so a huge count
        // cannot wrap round and pass the end test.
        return begin >= 0 && uint64_t(begin) % alignof(T) == 0 && count <= (m_End - m_Begin) / sizeof(T) &&
            uint64_t(begin) + count * sizeof(T) <= m_End - m_Begin;
    }

private:
    uintptr_t m_Begin;
    uintptr_t m_End;
};

bool IndexOrNone(uint32_t index, uint32_t count)
{
    return index == kAudioMixerNone || index < count;
}

bool NamesEndInNul(const char* names, uint32_t size)
{
    return size == 0 || names[size - 1] == '\0';
}
} // namespace

bool IsAudioMixerConstantValid(const void* block, size_t size)
{
    if (size < sizeof(AudioMixerConstant) || uintptr_t(block) % alignof(AudioMixerConstant) != 0)
        return false;
    const AudioMixerConstant& c = *static_cast<const AudioMixerConstant*>(block);
    const BlockBounds bounds(block, size);
    // The name checks come last because they read the final byte of buffers that Holds must accept
    // first.
    if (c.groupCount == 0 || c.snapshotCount == 0 || !bounds.Holds(c.groups, c.groupCount) ||
        !bounds.Holds(c.groupGUIDs, c.groupCount) || !bounds.Holds(c.effects, c.effectCount) ||
        !bounds.Holds(c.snapshots, c.snapshotCount) || !bounds.Holds(c.groupNameBuffer, c.groupNameBufferSize) ||
        !bounds.Holds(c.effectNameBuffer, c.effectNameBufferSize) ||
        !bounds.Holds(c.exposedParameterIndices, c.exposedParameterCount) ||
        !NamesEndInNul(c.groupNameBuffer.Get(), c.groupNameBufferSize) ||
        !NamesEndInNul(c.effectNameBuffer.Get(), c.effectNameBufferSize))
        return false;

    // All snapshots must share this count, so an index checked once against it fits every
    // snapshot. A count of 0 always fails, as the master group needs a volume and a pitch index.
    const uint32_t values = c.snapshots.Get()[0].valueCount;
    for (uint32_t s = 0; s < c.snapshotCount; ++s)
    {
        const AudioMixerSnapshotConstant& snapshot = c.snapshots.Get()[s];
        if (snapshot.valueCount != values || !bounds.Holds(snapshot.values, values) ||
            !bounds.Holds(snapshot.overrideTypes, snapshot.overrideCount) ||
            !bounds.Holds(snapshot.overrideIndices, snapshot.overrideCount))
            return false;
        for (uint32_t o = 0; o < snapshot.overrideCount; ++o)
            if (snapshot.overrideIndices.Get()[o] >= values)
                return false;
    }
    // The tree is built parent first, so a parent always comes before its children.
    for (uint32_t g = 0; g < c.groupCount; ++g)
    {
        const AudioMixerGroupConstant& group = c.groups.Get()[g];
        // Group 3 may have parent 0, 1 or 2, and only group 0 has -1, so following parents always
        // ends at the master.
        const bool parentValid = g == 0 ? group.parentIndex == -1 : group.parentIndex >= 0 && uint32_t(group.parentIndex) < g;
        if (!parentValid || group.volumeIndex >= values || group.pitchIndex >= values)
            return false;
    }
    for (uint32_t e = 0; e < c.effectCount; ++e)
    {
        const AudioMixerEffectConstant& effect = c.effects.Get()[e];
        // A send or link to no effect is left to the graph, which makes no unit or link for it.
        if (effect.groupIndex >= c.groupCount || !IndexOrNone(effect.wetLevelIndex, values) ||
            !bounds.Holds(effect.parameterIndices, effect.parameterCount))
            return false;
        for (uint32_t p = 0; p < effect.parameterCount; ++p)
            if (effect.parameterIndices.Get()[p] >= values)
                return false;
    }
    for (uint32_t x = 0; x < c.exposedParameterCount; ++x)
        if (c.exposedParameterIndices.Get()[x] >= values)
            return false;
    return true;
}
