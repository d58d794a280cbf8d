// What the animation tests share: the started runtime with the engine, animation and script
// classes; clips and game objects with script components that go with the test; a readable
// form of type trees; and binary and converting round trips of plain and blob records.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"

// A record list as the one field of a record, as the clip holds its lists.
template<class List>
struct AnimationListHolder
{
    List list;

    static const char* GetTypeString() { return "AnimationListHolder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(list, "list");
    }
};

// One line per node below the root: depth dots, name, type, meta flags in hex when not 0.
std::string DescribeTypeTree(const TypeTree& tree);
// Of such a description, the lines of the fields directly below the root.
std::string TopLevelFields(const std::string& tree);

template<class T>
std::string TypeTreeOf(T& data, const char* typeName = "Test")
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(data, typeName);
    return DescribeTypeTree(tree);
}

// Reads a record with the binary read kind given, the allocator carried for blob parts.
template<class Transfer, class T>
void ReadRecord(T& data, const std::vector<uint8_t>& bytes, Kinetra::memory::Allocator* allocator = nullptr)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    Transfer transfer(0, kMemTempAlloc);
    if (allocator != nullptr)
        transfer.SetUserData(allocator);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.TransferRoot(data, "Test");
}

// Writes stored with its own type tree and reads it into current through the converting read.
template<class Stored, class Current>
void ConvertRecord(Stored& stored, Current& current, Kinetra::memory::Allocator* allocator = nullptr)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(stored, "Test");
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));
    MemoryCacheReader source(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    if (allocator != nullptr)
        transfer.SetUserData(allocator);
    transfer.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.TransferRoot(current, "Test");
}

// Reads stored back each way a blob record is read, each time into a new Read with an allocator of
// its own for the blob parts: from its bytes, from its byte-swapped bytes, and converted through
// its type tree. check looks at each reading and its allocator, under a trace of its kind.
template<class Read, class Stored, class Check>
void ReadBlobEachWay(Stored& stored, Check check)
{
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));
    const std::vector<uint8_t> swapped = ReversingWriter::Write(stored);
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        Kinetra::memory::ChainedAllocator allocator;
        Read read;
        if (kind == 0)
            ReadRecord<BinaryReadTransfer>(read, bytes, &allocator);
        else if (kind == 1)
            ReadRecord<SwappedBinaryReadTransfer>(read, swapped, &allocator);
        else
            ConvertRecord(stored, read, &allocator);
        check(read, allocator);
    }
}

// A user of motions as a state-machine controller is one (and of avatars as an animator is):
// its link list connects it with what it uses; it notes "name:message" for each motion or
// avatar message it receives.
class MotionUserProbe : public NamedObject
{
    DECLARE_OBJECT_CLASS(MotionUserProbe, NamedObject, 321)
public:
    MotionUserProbe(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Motions(*this) {}

    ObjectLinkList m_Motions;
    static std::vector<std::string>& Messages();
};

class AnimationTest : public testing::Test
{
protected:
    void TearDown() override;

    // A new clip made by code, awake.
    AnimationClip& MakeClip(const char* name = "Clip");
    GameObject& MakeObject(const char* name);
    // A script component of the class (namespace AnimationTests) on the game object.
    GameBehaviour& AddScript(GameObject& gameObject, const char* className);
    MotionUserProbe& MakeUser(const char* name);

    std::vector<int32_t> m_Objects;
    std::vector<int32_t> m_Scripts;
};
