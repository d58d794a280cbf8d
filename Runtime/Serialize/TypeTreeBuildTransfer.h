// Builds a type tree by running a field list: one node per field statement, children inherit
// their parent's meta flags, fixed sizes add up to the parent's unless one of them is variable.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

class Object;

// One instance numbers and fills one tree, which must outlive it. The base's methods are not
// virtual, so field lists must see this concrete type: through a TransferBase reference
// IsGeneratingTypeTree answers false and SetVersion does nothing.
class TypeTreeBuildTransfer : public TransferBase
{
public:
    TypeTreeBuildTransfer(TypeTree& tree, uint32_t flags) : TransferBase(flags, kMemTypeTree), m_Tree(tree) {}

    bool IsGeneratingTypeTree() const { return true; }

    // Set this before the transfer starts, since offsets are computed as each node begins.
    void SetObjectRange(const void* address, uint32_t size)
    {
        m_ObjectAddress = static_cast<const uint8_t*>(address);
        m_ObjectSize = size;
    }
    void SetManagedRange(const void* address, uint32_t size)
    {
        m_ManagedAddress = static_cast<const uint8_t*>(address);
        m_ManagedSize = size;
    }

    void BeginTransfer(const char* name, const char* typeName, const void* fieldAddress, uint32_t metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, const void* countAddress, uint32_t metaFlags);
    void EndArrayTransfer();
    // Call it after the node's children have ended, because each of them adds to the size.
    void SetByteSize(int32_t size) { CurrentNode().m_ByteSize = size; }
    uint32_t GetMetaFlags() const { return m_Current.GetNode().m_MetaFlag; }
    void SetMetaFlags(uint32_t flags) { CurrentNode().m_MetaFlag = flags; }
    void Align();
    void SetVersion(int32_t version) { CurrentNode().m_Version = uint16_t(version); }
    TypeTreeIterator GetCurrentNode() const { return m_Current; }

    template<class T>
    void TransferRoot(T& object, const char* className)
    {
        // Becomes the root only while no node is current; otherwise it would be added as a child.
        BeginTransfer("Base", className, &object, 0);
        object.Transfer(*this);
        EndTransfer();
    }

    // Describes the field by its type, not its contents, so an empty container yields the same
    // nodes as a full one. A string becomes an Array node holding "size" and "data".
    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        BeginTransfer(name, FieldTypeName<T>(), &data, metaFlags);
        if constexpr (PrimitiveField<T>)
        {
            SetByteSize(int32_t(sizeof(T)));
        }
        else if constexpr (StringField<T>)
        {
            // The flag 1 is inherited by the size and character nodes below.
            BeginArrayTransfer("Array", "Array", nullptr, 1);
            char element = 0;
            Transfer(element, "data");
            EndArrayTransfer();
            Align();
        }
        else if constexpr (PPtrField<T>)
        {
            // The two parts add up to a fixed 12 bytes; with null addresses they record no data
            // offsets of their own.
            BeginTransfer("m_FileID", "int", nullptr, 1);
            SetByteSize(4);
            EndTransfer();
            BeginTransfer("m_PathID", "SInt64", nullptr, 1);
            SetByteSize(8);
            EndTransfer();
        }
        else if constexpr (ContainerField<T>)
        {
            BeginArrayTransfer("Array", "Array", nullptr, 0);
            // A default-constructed element stands in for the stored ones, so the layout is known
            // even when there are none; the element type must be default-constructible.
            typename ContainerTraits<T>::Element element{};
            Transfer(element, "data");
            EndArrayTransfer();
        }
        else if constexpr (PairField<T>)
        {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        }
        else
        {
            data.Transfer(*this);
        }
        EndTransfer();
    }

    void TransferTypelessDataHeader(int32_t& size, const char* name, uint32_t metaFlags = 0);
    // Adds nothing, as the header call has already described the bytes.
    void TransferTypelessData(uint32_t, const void*) {}

private:
    // The reference is good only until the next node is added.
    TypeTreeNode& CurrentNode() { return m_Tree.Nodes()[m_Current.GetIndex()]; }

    TypeTree& m_Tree;
    // The innermost open node; null before the root begins and after it ends, when the calls that
    // use the current node are not allowed.
    TypeTreeIterator m_Current;
    const uint8_t* m_ObjectAddress = nullptr;
    uint32_t m_ObjectSize = 0;
    const uint8_t* m_ManagedAddress = nullptr;
    uint32_t m_ManagedSize = 0;
    int32_t m_NextIndex = 0;
};

// Resets the tree and fills it from the object's field list; the object's instance size comes
// from its class record.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags);
