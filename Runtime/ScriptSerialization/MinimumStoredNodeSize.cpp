/*
 * Computes the fewest bytes a stored value can take by walking its type-tree node recursively,
 * which gives array reads a bound for their counts.
 */
#include "Runtime/ScriptSerialization/ScriptFieldHandlers.h"

namespace ScriptFieldHandlers
{
uint64_t MinimumStoredNodeSize(const TypeTreeIterator& node)
{
    const TypeTreeNode& stored = node.GetNode();
    if (stored.m_ByteSize != -1 && (stored.m_MetaFlag & kMetaFlagAnyChildAligns) == 0)
        return uint64_t(uint32_t(stored.m_ByteSize));
    // An array may be empty, so its four-byte count is the minimum.
    if (stored.m_IsArray)
        return 4;
    uint64_t total = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        total += MinimumStoredNodeSize(child);
    return total;
}
}
