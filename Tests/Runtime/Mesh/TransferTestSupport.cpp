/*
 * Carries objects to and from memory so that tests can read the same state in several ways.
 * WriteObject yields native bytes and BuildTypeTree their description; ReverseByTypeTree combines
 * the two into bytes of the opposite order, which ReadObjectSwapped takes in. SafeReadInto instead
 * reads bytes with the tree they were stored under and lets the object convert them. Classes have
 * to be brought up before objects of them are used.
 */
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// Walks tree and bytes together with one shared position. It reads from the native buffer and
// reverses in the output, so both must have the same size and outlive the walk.
class ByteReverser
{
public:
    ByteReverser(const std::vector<uint8_t>& native, std::vector<uint8_t>& out) : m_Native(native), m_Out(out) {}

    // Depth first, in stored order. The first mismatch returns false all the way up and leaves the
    // output half reversed.
    bool Walk(const TypeTreeIterator& node)
    {
        const TypeTreeNode& data = node.GetNode();
        if (data.m_IsArray)
        {
            // An array node has two children: its size, then one element description that is
            // walked once per stored element.
            const TypeTreeIterator size = node.FirstChild();
            const TypeTreeIterator element = size.NextSibling();
            int32_t count = 0;
            if (element.IsNull() || !Fits(4))
                return false;
            // Taken from the native bytes, because Leaf is about to reverse the copy in the
            // output.
            std::memcpy(&count, m_Native.data() + m_Position, 4);
            if (!Leaf(4) || count < 0)
                return false;
            for (int32_t i = 0; i < count; ++i)
            {
                if (!Walk(element))
                    return false;
            }
        }
        else if (node.FirstChild().IsNull())
        {
            if (data.m_ByteSize <= 0 || !Leaf(uint32_t(data.m_ByteSize)))
                return false;
        }
        else
        {
            for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            {
                if (!Walk(child))
                    return false;
            }
        }
        // Padding follows the node's whole content: position 13 moves to 16. The padding bytes
        // stay as they are, and the clamp allows data that ends without them.
        if (data.m_MetaFlag & kMetaFlagAlignBytes)
            m_Position = std::min<size_t>((m_Position + 3) & ~size_t(3), m_Native.size());
        return true;
    }

    bool AtEnd() const { return m_Position == m_Native.size(); }

private:
    bool Fits(uint32_t size) const { return m_Position + size <= m_Native.size(); }

    bool Leaf(uint32_t size)
    {
        if (!Fits(size))
            return false;
        std::reverse(m_Out.begin() + ptrdiff_t(m_Position), m_Out.begin() + ptrdiff_t(m_Position + size));
        m_Position += size;
        return true;
    }

    const std::vector<uint8_t>& m_Native;
    std::vector<uint8_t>& m_Out;
    size_t m_Position = 0;
};

dynamic_array<uint8_t> ToDynamic(const std::vector<uint8_t>& bytes)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    return buffer;
}
}

void BringUpClasses(void (*invokeRegistrations)())
{
    InvokeCoreClassRegistrations();
    invokeRegistrations();
    // Last, so that the core classes and the given ones are all registered by the time they are
    // started.
    StartRegisteredClassesForTests();
}

std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToMemory(object, buffer, 0);
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

void ReadObject(Object& object, const std::vector<uint8_t>& bytes)
{
    ReadObjectFromMemory(object, ToDynamic(bytes), 0);
}

void ReadObjectSwapped(Object& object, const std::vector<uint8_t>& bytes)
{
    // A named local, since the reader works on this memory until the transfer is finished.
    const dynamic_array<uint8_t> buffer = ToDynamic(bytes);
    MemoryCacheReader source(buffer);
    SwappedBinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, buffer.size());
    object.TransferReadSwapped(transfer);
}

TypeTree BuildTypeTree(Object& object)
{
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(object, tree, 0);
    return tree;
}

bool ReverseByTypeTree(const TypeTreeIterator& root, const std::vector<uint8_t>& native, std::vector<uint8_t>& reversed)
{
    // Starts as a full copy, so the walker only has to reverse values in place.
    reversed = native;
    ByteReverser reverser(native, reversed);
    // Bytes left over after a complete walk also count as failure.
    return reverser.Walk(root) && reverser.AtEnd();
}

void SafeReadInto(Object& object, const TypeTree& tree, const dynamic_array<uint8_t>& buffer)
{
    MemoryCacheReader source(buffer);
    ConvertingReadTransfer read;
    // The tree describes the stored layout, not the object's own, and has to be set before the
    // object asks for its first field.
    read.SetupReadTypeTree(tree.Root(), 0, buffer.size(), 0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, buffer.size());
    object.TransferSafeRead(read);
}
