/*
 * Turns the begin and end calls of a running field list into tree nodes. Each begin opens a node
 * below the current one and makes it current; each end folds the node's size and alignment into
 * its parent and steps back up. Calls must therefore balance, and a node's own size must be set
 * before it ends. GenerateTypeTree drives this for a whole object.
 */
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"

#include "Runtime/Core/Object.h"

void TypeTreeBuildTransfer::BeginTransfer(const char* name, const char* typeName, const void* fieldAddress, uint32_t metaFlags)
{
    TypeTreeIterator node;
    if (m_Current.IsNull())
    {
        node = m_Tree.Root();
        m_Tree.Nodes()[0].m_MetaFlag = metaFlags;
    }
    else
    {
        // kMetaFlagAnyChildAligns describes the parent's own children and travels upwards only, so
        // it is not handed down: parent 0x8001 with field flags 0x40 gives 0x41.
        const uint32_t inherited = (metaFlags | m_Current.GetNode().m_MetaFlag) & ~uint32_t(kMetaFlagAnyChildAligns);
        node = m_Tree.AddChildNode(m_Current);
        m_Tree.Nodes()[node.GetIndex()].m_MetaFlag = inherited;
    }
    m_Tree.SetTypeName(node, typeName);
    m_Tree.SetFieldName(node, name);
    TypeTreeNode& stored = m_Tree.Nodes()[node.GetIndex()];
    stored.m_ByteSize = 0;
    // An omitted node uses up no number, so later nodes stay consecutive. The index must be
    // settled before SetDataOffset below, which files by it.
    if ((stored.m_MetaFlag & kMetaFlagOmitIndex) && (m_Flags & kTransferOmitFlaggedIndices))
        stored.m_Index = -1;
    else
        stored.m_Index = m_NextIndex++;

    if (fieldAddress != nullptr && m_ObjectAddress != nullptr)
    {
        const uint8_t* field = static_cast<const uint8_t*>(fieldAddress);
        const intptr_t offset = field - m_ObjectAddress;
        const intptr_t managedOffset = m_ManagedAddress != nullptr ? field - m_ManagedAddress : -1;
        // Addresses outside both ranges, such as those of temporary elements, get no offset. The
        // top bit marks the managed range: 16 bytes into it is stored as 0x80000010.
        if (offset >= 0 && offset < intptr_t(m_ObjectSize))
            m_Tree.SetDataOffset(node, uint32_t(offset));
        else if (managedOffset >= 0 && managedOffset < intptr_t(m_ManagedSize))
            m_Tree.SetDataOffset(node, uint32_t(managedOffset) | 0x80000000u);
    }
    m_Current = node;
}

void TypeTreeBuildTransfer::EndTransfer()
{
    const TypeTreeIterator child = m_Current;
    const TypeTreeIterator parent = child.Parent();
    if (parent.IsNull())
    {
        // The root itself ended: nothing is current any more.
        m_Current = TypeTreeIterator();
        return;
    }
    const TypeTreeNode childNode = child.GetNode();
    TypeTreeNode& parentNode = m_Tree.Nodes()[parent.GetIndex()];
    // -1 is sticky: 4 + 4 gives 8, but one variable child makes the parent -1 whatever follows.
    if (parentNode.m_ByteSize != -1 && childNode.m_ByteSize != -1)
        parentNode.m_ByteSize += childNode.m_ByteSize;
    else
        parentNode.m_ByteSize = -1;
    if (childNode.m_MetaFlag & kMetaFlagAnyChildAligns)
        parentNode.m_MetaFlag |= kMetaFlagAnyChildAligns;
    m_Current = parent;
}

void TypeTreeBuildTransfer::BeginArrayTransfer(const char* name, const char* typeName, const void* countAddress, uint32_t metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    CurrentNode().m_IsArray = 1;
    BeginTransfer("size", "int", countAddress, 0);
    SetByteSize(4);
    EndTransfer();
}

void TypeTreeBuildTransfer::EndArrayTransfer()
{
    // Replaces the sum of count and one element, which says nothing about the real length, before
    // EndTransfer passes the size on.
    SetByteSize(-1);
    EndTransfer();
}

void TypeTreeBuildTransfer::Align()
{
    const TypeTreeIterator first = m_Current.FirstChild();
    if (first.IsNull())
        return;
    // Alignment is stored on the last finished child, so call this after that child has ended and
    // while its parent is current.
    const TypeTreeIterator last = first.LastChild();
    m_Tree.Nodes()[last.GetIndex()].m_MetaFlag |= kMetaFlagAlignBytes;
    CurrentNode().m_MetaFlag |= kMetaFlagAnyChildAligns;
}

void TypeTreeBuildTransfer::TransferTypelessDataHeader(int32_t& size, const char* name, uint32_t metaFlags)
{
    BeginArrayTransfer(name, "TypelessData", &size, metaFlags);
    BeginTransfer("data", "UInt8", nullptr, 0);
    SetByteSize(1);
    EndTransfer();
    EndArrayTransfer();
    Align();
}

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    // Needed because the first BeginTransfer reuses node 0 instead of adding a root.
    tree.Reset();
    TypeTreeBuildTransfer transfer(tree, flags);
    const RuntimeTypeRecord* type = FindTypeByClassID(object.GetClassID());
    // Without a class record the range is empty and no data offsets are recorded.
    transfer.SetObjectRange(&object, type != nullptr ? uint32_t(type->size) : 0);
    object.TransferGenerateTypeTree(transfer);
}
