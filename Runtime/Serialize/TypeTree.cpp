/*
 * Keeps a class layout as one flat pre-order array whose nesting is expressed by node levels, and
 * rebuilds such trees from file metadata. Iterators hold a tree pointer and an index and find
 * relatives by scanning levels, so they survive growth of the array, while references to nodes may
 * not. ReadTypeTree resets the tree, picks the nested or the flat reader by file version, and
 * resets again on failure. The nested reader interns names one by one; the flat reader copies
 * nodes and string buffer whole and then has the result checked.
 */
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Utilities/CommonStringTable.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Name offset 0 resolves to null while the string buffer is empty, so a new tree is not well
// formed until its nodes are named.
TypeTreeNode MakeDefaultNode(uint8_t level)
{
    TypeTreeNode node;
    node.m_Version = 1;
    node.m_Level = level;
    node.m_IsArray = 0;
    node.m_TypeStrOffset = 0;
    node.m_NameStrOffset = 0;
    node.m_ByteSize = -1;
    node.m_Index = -1;
    node.m_MetaFlag = 0;
    return node;
}
}

TypeTree::TypeTree(MemoryLabel label) : m_Nodes(label), m_StringBuffer(label), m_DataOffsets(label)
{
    m_Nodes.push_back(MakeDefaultNode(0));
}

void TypeTree::Reset()
{
    m_Nodes.clear();
    m_StringBuffer.clear();
    m_DataOffsets.clear();
    m_Nodes.push_back(MakeDefaultNode(0));
}

TypeTreeIterator TypeTree::Root() const
{
    return TypeTreeIterator(this, 0);
}

// Appends at the end of the array, so pre-order holds only if the parent is the last node or one
// of its ancestors. Finish one child's subtree before adding the next child.
TypeTreeIterator TypeTree::AddChildNode(const TypeTreeIterator& parent)
{
    m_Nodes.push_back(MakeDefaultNode(static_cast<uint8_t>(parent.GetNode().m_Level + 1)));
    return TypeTreeIterator(this, static_cast<uint32_t>(m_Nodes.size() - 1));
}

// Prefers the common block, then a linear search of the zero-terminated names in the tree's own
// buffer, then appends. With "foo" and "bar" stored, "bar" is found at offset 4 and a new name
// goes to offset 8.
uint32_t TypeTree::InternString(const char* name)
{
    const int32_t common = GetCommonStringOffset(name);
    if (common >= 0)
        return uint32_t(common) | kCommonStringBit;
    const size_t length = std::strlen(name);
    size_t offset = 0;
    while (offset < m_StringBuffer.size())
    {
        const char* existing = m_StringBuffer.data() + offset;
        const size_t existingLength = strnlen(existing, m_StringBuffer.size() - offset);
        if (existingLength == length && std::memcmp(existing, name, length) == 0)
            return static_cast<uint32_t>(offset);
        offset += existingLength + 1;
    }
    const uint32_t result = static_cast<uint32_t>(m_StringBuffer.size());
    m_StringBuffer.insert(m_StringBuffer.end(), name, name + length + 1);
    return result;
}

void TypeTree::SetTypeName(const TypeTreeIterator& node, const char* name)
{
    m_Nodes[node.GetIndex()].m_TypeStrOffset = InternString(name);
}

void TypeTree::SetFieldName(const TypeTreeIterator& node, const char* name)
{
    m_Nodes[node.GetIndex()].m_NameStrOffset = InternString(name);
}

void TypeTree::SetDataOffset(const TypeTreeIterator& node, uint32_t offset)
{
    const int32_t index = node.GetNode().m_Index;
    // Offsets are filed under the node's index, so a node without one has nowhere to keep an
    // offset.
    if (index < 0)
        return;
    // Skipped indices read as "no offset": storing index 3 in an empty table makes four slots, the
    // first three 0xFFFFFFFF.
    if (m_DataOffsets.size() <= size_t(index))
        m_DataOffsets.resize(size_t(index) + 1, 0xFFFFFFFFu);
    m_DataOffsets[size_t(index)] = offset;
}

const char* TypeTree::ResolveString(uint32_t reference) const
{
    // The top bit selects the table: 0x80000005 means offset 5 in the common block, plain 5 means
    // offset 5 in the buffer.
    if (reference & kCommonStringBit)
        return GetCommonStringAtOffset(reference & ~kCommonStringBit);
    if (reference >= m_StringBuffer.size())
        return nullptr;
    const char* text = m_StringBuffer.data() + reference;
    // A name must end inside the buffer.
    if (memchr(text, 0, m_StringBuffer.size() - reference) == nullptr)
        return nullptr;
    return text;
}

bool TypeTree::IsWellFormed() const
{
    if (m_Nodes.empty() || m_Nodes[0].m_Level != 0)
        return false;
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        const TypeTreeNode& node = m_Nodes[i];
        // The level may rise by one at most but drop by any amount, and 0 belongs to the root
        // alone: levels 0,1,2,1 pass, 0,2 fails. The sibling and parent scans depend on this.
        if (i > 0 && (node.m_Level == 0 || node.m_Level > m_Nodes[i - 1].m_Level + 1))
            return false;
        if (ResolveString(node.m_TypeStrOffset) == nullptr || ResolveString(node.m_NameStrOffset) == nullptr)
            return false;
    }
    return true;
}

uint32_t TypeTreeIterator::GetDataOffset() const
{
    const int32_t index = GetNode().m_Index;
    const dynamic_array<uint32_t>& offsets = m_Tree->DataOffsets();
    if (index < 0 || size_t(index) >= offsets.size())
        return 0xFFFFFFFFu;
    return offsets[size_t(index)];
}

TypeTreeIterator TypeTreeIterator::FirstChild() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint32_t next = m_Index + 1;
    // In pre-order a first child can only be the very next node, one level deeper.
    if (next < nodes.size() && nodes[next].m_Level == nodes[m_Index].m_Level + 1)
        return TypeTreeIterator(m_Tree, next);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::NextSibling() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint8_t level = nodes[m_Index].m_Level;
    for (uint32_t i = m_Index + 1; i < nodes.size(); ++i)
    {
        if (nodes[i].m_Level == level)
            return TypeTreeIterator(m_Tree, i);
        // A shallower node ends the parent's subtree; going on would return a child of another
        // parent.
        if (nodes[i].m_Level < level)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Parent() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint8_t level = nodes[m_Index].m_Level;
    for (uint32_t i = m_Index; i-- > 0;)
    {
        // The nearest earlier node one level up is the parent. The sum is an int, so it cannot
        // wrap to 0 and the root gets a null iterator.
        if (nodes[i].m_Level + 1 == level)
            return TypeTreeIterator(m_Tree, i);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::LastChild() const
{
    // Walks the siblings of this node, not its children: call it on a first child to get the last
    // one. Without later siblings it returns itself.
    TypeTreeIterator last = *this;
    for (TypeTreeIterator it = NextSibling(); !it.IsNull(); it = it.NextSibling())
        last = it;
    return last;
}

TypeTreeIterator TypeTreeIterator::FindChildByName(const char* path) const
{
    const char* dot = std::strchr(path, '.');
    const size_t length = dot != nullptr ? size_t(dot - path) : std::strlen(path);
    for (TypeTreeIterator child = FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        const char* name = child.GetName();
        // Comparing the length first keeps "m_Pos" from matching "m_Position". The first match
        // decides: a later sibling of the same name is not tried when the rest of the path is
        // missing below it.
        if (name != nullptr && std::strlen(name) == length && std::memcmp(name, path, length) == 0)
            return dot != nullptr ? child.FindChildByName(dot + 1) : child;
    }
    return TypeTreeIterator();
}

bool TypeTreeStringEqual(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (IsCommonString(a) && IsCommonString(b))
        return a == b;
    return std::strcmp(a, b) == 0;
}

uint64_t MinimumStoredNodeSize(const TypeTreeIterator& node)
{
    const TypeTreeNode& stored = node.GetNode();
    // A fixed size is taken as it stands only when nothing below it aligns; otherwise the children
    // are summed. An int followed by a string gives 4 + 4 = 8, the string counting only its
    // array's element count.
    if (stored.m_ByteSize != -1 && (stored.m_MetaFlag & kMetaFlagAnyChildAligns) == 0)
        return uint64_t(uint32_t(stored.m_ByteSize));
    if (stored.m_IsArray)
        return 4;
    uint64_t total = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        total += MinimumStoredNodeSize(child);
    return total;
}

bool TypeTreesEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& na = a.GetNode();
    const TypeTreeNode& nb = b.GetNode();
    if (na.m_ByteSize != nb.m_ByteSize || na.m_Version != nb.m_Version)
        return false;
    if (!TypeTreeStringEqual(a.GetName(), b.GetName()) || !TypeTreeStringEqual(a.GetTypeName(), b.GetTypeName()))
        return false;
    // Of the meta flags only the align bit is compared, since it changes where the following data
    // starts; flags such as kMetaFlagHideInEditor may differ.
    if ((na.m_MetaFlag & 0x4000) != (nb.m_MetaFlag & 0x4000))
        return false;
    TypeTreeIterator ca = a.FirstChild();
    TypeTreeIterator cb = b.FirstChild();
    while (!ca.IsNull() && !cb.IsNull())
    {
        if (!TypeTreesEqual(ca, cb))
            return false;
        ca = ca.NextSibling();
        cb = cb.NextSibling();
    }
    return ca.IsNull() && cb.IsNull();
}

namespace
{
enum : uint32_t
{
    kMaxChildCount = 5000,
    kMaxDepth = 50,
};

// On failure the cursor stays where it was and the value is left unset.
bool ReadU32(const uint8_t*& cursor, const uint8_t* end, bool swap, uint32_t& value)
{
    if (end - cursor < 4)
        return false;
    std::memcpy(&value, cursor, 4);
    cursor += 4;
    if (swap)
        SwapEndianInPlace(value);
    return true;
}

// The text points into the input and is not copied; it is valid only as long as that memory, which
// suffices because the tree interns it.
bool ReadCString(const uint8_t*& cursor, const uint8_t* end, const char*& text)
{
    const void* zero = memchr(cursor, 0, size_t(end - cursor));
    if (zero == nullptr)
        return false;
    text = reinterpret_cast<const char*>(cursor);
    cursor = static_cast<const uint8_t*>(zero) + 1;
    return true;
}

void ReportInvalidHeader()
{
    ErrorString("Fatal error while reading file. Header is invalid!");
}

// Reads a node, then its children recursively, each appended right after the previous subtree,
// which yields pre-order. A failure leaves a partial tree for ReadTypeTree to discard.
bool ReadNestedNode(TypeTree& tree, const TypeTreeIterator& node, const uint8_t*& cursor, const uint8_t* end,
                    int32_t version, bool swap, uint32_t depth)
{
    // Bounds the recursion on damaged input; levels reach at most 49 and so fit the node's 8-bit
    // level.
    if (depth >= kMaxDepth)
    {
        ReportInvalidHeader();
        return false;
    }
    const char* typeName;
    const char* fieldName;
    if (!ReadCString(cursor, end, typeName) || !ReadCString(cursor, end, fieldName))
        return false;
    // Brings these spellings to the names the build transfer uses, so that comparisons by type
    // name match.
    if (std::strcmp(typeName, "SInt32") == 0)
        typeName = "int";
    else if (std::strcmp(typeName, "UInt32") == 0)
        typeName = "unsigned int";
    tree.SetTypeName(node, typeName);
    tree.SetFieldName(node, fieldName);

    // The defaults stand for what a form lacks: version 3 stores neither index nor meta flags, so
    // the index becomes -1 and the flags 0. Version 2 has one extra value before the index, which
    // is dropped.
    uint32_t byteSize, index = 0xFFFFFFFFu, isArray = 0, nodeVersion = 1, metaFlags = 0, ignored;
    if (!ReadU32(cursor, end, swap, byteSize))
        return false;
    bool ok;
    if (version == 2)
        ok = ReadU32(cursor, end, swap, ignored) && ReadU32(cursor, end, swap, index) && ReadU32(cursor, end, swap, isArray) &&
             ReadU32(cursor, end, swap, nodeVersion) && ReadU32(cursor, end, swap, metaFlags);
    else if (version == 3)
        ok = ReadU32(cursor, end, swap, isArray) && ReadU32(cursor, end, swap, nodeVersion);
    else
        ok = ReadU32(cursor, end, swap, index) && ReadU32(cursor, end, swap, isArray) && ReadU32(cursor, end, swap, nodeVersion) &&
             ReadU32(cursor, end, swap, metaFlags);
    if (!ok)
        return false;
    // This reference must not be used once children are added below, because growing the array can
    // move the nodes.
    TypeTreeNode& stored = tree.Nodes()[node.GetIndex()];
    stored.m_ByteSize = int32_t(byteSize);
    stored.m_Index = int32_t(index);
    stored.m_IsArray = uint8_t(isArray);
    stored.m_Version = uint16_t(nodeVersion);
    stored.m_MetaFlag = metaFlags;

    uint32_t childCount;
    if (!ReadU32(cursor, end, swap, childCount))
        return false;
    if (childCount > kMaxChildCount)
    {
        ReportInvalidHeader();
        return false;
    }
    for (uint32_t i = 0; i < childCount; ++i)
    {
        const TypeTreeIterator child = tree.AddChildNode(node);
        if (!ReadNestedNode(tree, child, cursor, end, version, swap, depth + 1))
            return false;
    }
    return true;
}

bool ReadFlatTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, bool swap)
{
    uint32_t nodeCount, stringSize;
    if (!ReadU32(cursor, end, swap, nodeCount) || !ReadU32(cursor, end, swap, stringSize))
        return false;
    // Computed in 64 bits, as 200,000,000 nodes of 24 bytes already exceed 32 bits. Checking
    // before the resize keeps a bad count from causing a huge allocation.
    const uint64_t needed = uint64_t(nodeCount) * sizeof(TypeTreeNode) + stringSize;
    if (nodeCount == 0 || needed > uint64_t(end - cursor))
        return false;
    dynamic_array<TypeTreeNode>& nodes = tree.Nodes();
    nodes.resize_uninitialized(nodeCount);
    std::memcpy(nodes.data(), cursor, size_t(nodeCount) * sizeof(TypeTreeNode));
    cursor += size_t(nodeCount) * sizeof(TypeTreeNode);
    tree.StringBuffer().assign(reinterpret_cast<const char*>(cursor), reinterpret_cast<const char*>(cursor) + stringSize);
    cursor += stringSize;
    // The level and array flag are single bytes and the strings are bytes, so none of them is
    // swapped.
    if (swap)
    {
        for (TypeTreeNode& node : nodes)
        {
            SwapEndianInPlace(node.m_Version);
            SwapEndianInPlace(node.m_TypeStrOffset);
            SwapEndianInPlace(node.m_NameStrOffset);
            SwapEndianInPlace(node.m_ByteSize);
            SwapEndianInPlace(node.m_Index);
            SwapEndianInPlace(node.m_MetaFlag);
        }
    }
    // Must come after the swap, because levels and name offsets are checked in native byte order.
    return tree.IsWellFormed();
}
}

// Versions 10, 12 and later use the flat form, all others, 11 included, the nested one. On failure
// the tree is back to its default root, but the cursor may have moved.
bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int32_t fileVersion, bool swap)
{
    tree.Reset();
    const bool ok = (fileVersion == 10 || fileVersion >= 12) ? ReadFlatTree(tree, cursor, end, swap)
                                                             : ReadNestedNode(tree, tree.Root(), cursor, end, fileVersion, swap, 0);
    if (!ok)
        tree.Reset();
    return ok;
}
