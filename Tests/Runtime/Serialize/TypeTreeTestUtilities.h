// Stored forms of type trees, written the way serialized files hold them.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TypeTree.h"

// Appends four bytes in host order, or reversed when swap is set. On a little-endian host 1
// becomes 01 00 00 00, and swapped 00 00 00 01.
inline void AppendU32(std::vector<uint8_t>& out, uint32_t value, bool swap)
{
    if (swap)
        value = SwapEndianBytes(value);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + 4);
}

inline void AppendText(std::vector<uint8_t>& out, const char* text)
{
    // The extra byte is the terminating zero, which marks where the type ends and the name begins:
    // "int" takes four bytes.
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

// One record of the nested form (versions other than 2 and 3), children not included.
inline std::vector<uint8_t> NestedRecord(const char* type, const char* name, uint32_t childCount, bool swap = false)
{
    std::vector<uint8_t> out;
    AppendText(out, type);
    AppendText(out, name);
    // Byte size 4, index 0, array flag 0, version 1 and meta flag 0, in the order of the last
    // branch of WriteNestedNode.
    AppendU32(out, 4, swap);
    AppendU32(out, 0, swap);
    AppendU32(out, 0, swap);
    AppendU32(out, 1, swap);
    AppendU32(out, 0, swap);
    // The count is written as given, so a caller can declare more children than it appends.
    AppendU32(out, childCount, swap);
    return out;
}

// Writes depth first: a node's own record, its child count, then each child's whole subtree before
// the next sibling.
inline void WriteNestedNode(const TypeTreeIterator& node, int32_t version, bool swap, std::vector<uint8_t>& out)
{
    const TypeTreeNode& n = node.GetNode();
    AppendText(out, node.GetTypeName());
    AppendText(out, node.GetName());
    AppendU32(out, uint32_t(n.m_ByteSize), swap);
    // This version has one more word, written as zero, between the byte size and the index.
    if (version == 2)
    {
        AppendU32(out, 0, swap);
        AppendU32(out, uint32_t(n.m_Index), swap);
        AppendU32(out, n.m_IsArray, swap);
        AppendU32(out, n.m_Version, swap);
        AppendU32(out, n.m_MetaFlag, swap);
    }
    else if (version == 3)
    {
        // Neither index nor meta flag goes into this form, so a reader cannot get them back from
        // it.
        AppendU32(out, n.m_IsArray, swap);
        AppendU32(out, n.m_Version, swap);
    }
    else
    {
        AppendU32(out, uint32_t(n.m_Index), swap);
        AppendU32(out, n.m_IsArray, swap);
        AppendU32(out, n.m_Version, swap);
        AppendU32(out, n.m_MetaFlag, swap);
    }
    // The count precedes the children in the stream, hence a separate pass over the siblings.
    uint32_t count = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        ++count;
    AppendU32(out, count, swap);
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        WriteNestedNode(child, version, swap, out);
}

inline std::vector<uint8_t> WriteStoredTypeTree(const TypeTree& tree, int32_t version, bool swap)
{
    std::vector<uint8_t> out;
    // Version 10 is flat but 11 is nested again; from 12 on the form stays flat.
    if (version == 10 || version >= 12)
    {
        AppendU32(out, uint32_t(tree.Nodes().size()), swap);
        AppendU32(out, uint32_t(tree.StringBuffer().size()), swap);
        // The node is a copy, so swapping its fields leaves the caller's tree as it was.
        for (TypeTreeNode node : tree.Nodes())
        {
            if (swap)
            {
                SwapEndianInPlace(node.m_Version);
                SwapEndianInPlace(node.m_TypeStrOffset);
                SwapEndianInPlace(node.m_NameStrOffset);
                SwapEndianInPlace(node.m_ByteSize);
                SwapEndianInPlace(node.m_Index);
                SwapEndianInPlace(node.m_MetaFlag);
            }
            // The record is the node's raw memory, so a change to the layout of TypeTreeNode
            // changes these stored bytes too.
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&node);
            out.insert(out.end(), bytes, bytes + sizeof(node));
        }
        out.insert(out.end(), tree.StringBuffer().begin(), tree.StringBuffer().end());
    }
    else
    {
        WriteNestedNode(tree.Root(), version, swap, out);
    }
    return out;
}
