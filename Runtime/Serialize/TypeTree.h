// The stored layout of one class: one node per field statement in pre-order, names kept as
// references into the common-string block (offset | 0x80000000) or into the tree's own buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

struct TypeTreeNode
{
    uint16_t m_Version;
    uint8_t m_Level;
    uint8_t m_IsArray;
    uint32_t m_TypeStrOffset;
    uint32_t m_NameStrOffset;
    int32_t m_ByteSize;
    int32_t m_Index;
    uint32_t m_MetaFlag;
};
static_assert(sizeof(TypeTreeNode) == 24, "type tree nodes are stored byte for byte");
static_assert(offsetof(TypeTreeNode, m_Level) == 2 && offsetof(TypeTreeNode, m_TypeStrOffset) == 4 &&
                  offsetof(TypeTreeNode, m_NameStrOffset) == 8 && offsetof(TypeTreeNode, m_ByteSize) == 12 &&
                  offsetof(TypeTreeNode, m_Index) == 16 && offsetof(TypeTreeNode, m_MetaFlag) == 20,
              "the stored node layout");

enum : uint32_t
{
    kCommonStringBit = 0x80000000u,
};

class TypeTreeIterator;

class TypeTree
{
public:
    explicit TypeTree(MemoryLabel label = kMemTypeTree);

    // Back to a single default root.
    void Reset();

    TypeTreeIterator Root() const;
    TypeTreeIterator AddChildNode(const TypeTreeIterator& parent);
    void SetTypeName(const TypeTreeIterator& node, const char* name);
    void SetFieldName(const TypeTreeIterator& node, const char* name);
    void SetDataOffset(const TypeTreeIterator& node, uint32_t offset);

    // Null when the reference leads outside the common block and the string buffer.
    const char* ResolveString(uint32_t reference) const;

    dynamic_array<TypeTreeNode>& Nodes() { return m_Nodes; }
    const dynamic_array<TypeTreeNode>& Nodes() const { return m_Nodes; }
    dynamic_array<char>& StringBuffer() { return m_StringBuffer; }
    const dynamic_array<char>& StringBuffer() const { return m_StringBuffer; }
    const dynamic_array<uint32_t>& DataOffsets() const { return m_DataOffsets; }

    // A stored tree: nodes in pre-order with consistent levels, every name resolvable.
    bool IsWellFormed() const;

private:
    uint32_t InternString(const char* name);

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<uint32_t> m_DataOffsets;
};

class TypeTreeIterator
{
public:
    TypeTreeIterator() = default;
    TypeTreeIterator(const TypeTree* tree, uint32_t index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    bool operator==(const TypeTreeIterator& other) const { return m_Tree == other.m_Tree && (m_Tree == nullptr || m_Index == other.m_Index); }
    const TypeTree* GetTree() const { return m_Tree; }
    uint32_t GetIndex() const { return m_Index; }

    const TypeTreeNode& GetNode() const { return m_Tree->Nodes()[m_Index]; }
    const char* GetName() const { return m_Tree->ResolveString(GetNode().m_NameStrOffset); }
    const char* GetTypeName() const { return m_Tree->ResolveString(GetNode().m_TypeStrOffset); }
    uint32_t GetDataOffset() const;

    TypeTreeIterator FirstChild() const;
    TypeTreeIterator NextSibling() const;
    TypeTreeIterator Parent() const;
    TypeTreeIterator LastChild() const;
    // Field names separated by '.', each matched in full.
    TypeTreeIterator FindChildByName(const char* path) const;

private:
    const TypeTree* m_Tree = nullptr;
    uint32_t m_Index = 0;
};

// Names equal as the tree compares them: the same pointer into the common block, else equal texts.
bool TypeTreeStringEqual(const char* a, const char* b);

// Byte size, version, both names and the align bit, then the children pairwise.
bool TypeTreesEqual(const TypeTreeIterator& a, const TypeTreeIterator& b);

// The fewest bytes a node's stored data takes (a read checks stored counts with it): its fixed
// size, 4 for an array (its count), else its children's sum.
uint64_t MinimumStoredNodeSize(const TypeTreeIterator& node);

// Reads a stored tree in the form of the file version from [cursor, end); moves the cursor.
bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int32_t fileVersion, bool swap);
