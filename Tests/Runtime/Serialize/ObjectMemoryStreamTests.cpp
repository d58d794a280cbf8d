/*
 * Checks writing an object to a memory buffer and reading it back, copying fields between two
 * objects of one class, and collecting the objects reachable through references. All three work on
 * the same field list, LinkedObject::Transfer, and differ in the transfer kind or flags that visit
 * it. The flags on each reference decide whether it is copied or followed. Counters and recorded
 * modes on the object show which callbacks ran, and LogRecorder shows which messages were logged.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

namespace
{
// An object with an owner link that copies must not touch, and references to follow or not.
class LinkedObject : public Object
{
public:
    explicit LinkedObject(int32_t classID = 1001) : Object(kMemBaseObject, kCreateObjectDefault), m_ClassID(classID)
    {
        // The ID lets a PPtr in another test object lead back to this one, which the collecting
        // test depends on.
        Object::AllocateInstanceID(*this);
    }
    // Takes the object out again before its memory goes, since the tests keep these objects on the
    // stack and their IDs must not lead to a dead one.
    ~LinkedObject() override { Object::UnregisterInstance(*this); }
    int32_t GetClassID() const override { return m_ClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override { awakeModes.push_back(mode); }
    void CheckConsistency() override { ++consistencyChecks; }
    void TransferWrite(BinaryWriteTransfer& t) override { t.TransferRoot(*this, "LinkedObject"); }
    void TransferRead(BinaryReadTransfer& t) override { t.TransferRoot(*this, "LinkedObject"); }
    void TransferRemapReferences(ReferenceRemapTransfer& t) override { t.TransferRoot(*this, "LinkedObject"); }
    void TransferGenerateTypeTree(TypeTreeBuildTransfer& t) override { t.TransferRoot(*this, "LinkedObject"); }
    void TransferReadSwapped(SwappedBinaryReadTransfer& t) override { t.TransferRoot(*this, "LinkedObject"); }
    void TransferSafeRead(ConvertingReadTransfer& t) override { t.TransferRoot(*this, "LinkedObject"); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // With this flag set the owner is left out of the stream altogether, so a reading object
        // keeps the owner it had.
        if ((transfer.GetFlags() & kTransferSkipOwnerReference) == 0)
            transfer.Transfer(owner, "m_Owner", 0x10041);
        // The 0x40 flag marks the children as references to follow. The parent below carries no
        // flag, so the collecting test expects it to be left alone.
        transfer.Transfer(children, "m_Children", 0x40);
        transfer.Transfer(parent, "m_Parent");
        transfer.Transfer(name, "m_Name");
    }

    PPtr<Object> owner;
    dynamic_array<PPtr<Object>> children{kMemTempAlloc};
    PPtr<Object> parent;
    core::string name;
    std::vector<int32_t> awakeModes;
    int consistencyChecks = 0;

private:
    int32_t m_ClassID;
};
}

TEST(ObjectMemoryStream, WriteThenReadRoundTrips)
{
    LogRecorder log;
    LinkedObject source;
    // 290 is not a multiple of 4, so the padding after the characters shows in the size checked
    // below.
    source.name = std::string(290, 'n');
    source.owner.SetInstanceID(-5);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToMemory(source, buffer, 0);
    // In field order: owner 12 bytes (a 4-byte and an 8-byte part), the count of the empty
    // children list 4, parent 12, name length 4, and 290 characters padded to 292.
    EXPECT_EQ(12u + 4u + 12u + 4u + 292u, buffer.size());
    LinkedObject copy;
    ReadObjectFromMemory(copy, buffer, 0);
    EXPECT_EQ(source.name, copy.name);
    EXPECT_EQ(-5, copy.owner.GetInstanceID());
    EXPECT_TRUE(log.Messages().empty());

    // A buffer cut short: zeros, the corruption message (past the range and past the buffer)
    // and the read error.
    buffer.resize(20);
    // In 20 bytes the owner (0 to 12) and the children count (12 to 16) still fit. The parent (16
    // to 28) crosses the end, and the name length at 28 starts beyond it, so it reads as zero and
    // the name ends up empty.
    ReadObjectFromMemory(copy, buffer, 0);
    EXPECT_EQ(1, log.Count("Error while reading serialized data."));
    EXPECT_EQ(2, log.Count(kMemoryStreamCorrupted));
    EXPECT_TRUE(copy.name.empty());
}

TEST(ObjectMemoryStream, ObjectWithoutFieldsLeavesAnEmptyBuffer)
{
    LogRecorder log;
    class Fieldless : public Object
    {
    public:
        Fieldless() : Object(kMemBaseObject, kCreateObjectDefault) {}
        void TransferWrite(BinaryWriteTransfer&) override {}
    } object;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // Starts with a stale byte, so an empty result shows that the write clears what the buffer
    // held before.
    buffer.push_back(1);
    WriteObjectToMemory(object, buffer, 0);
    EXPECT_TRUE(buffer.empty());
    EXPECT_TRUE(log.Messages().empty());
}

TEST(CopyMatchingFields, CopiesFieldsButNotOwnerLinks)
{
    LogRecorder log;
    LinkedObject source;
    source.owner.SetInstanceID(10);
    source.name = "copied";
    source.parent.SetInstanceID(12);
    LinkedObject destination;
    destination.owner.SetInstanceID(20);
    CopyMatchingFields(source, destination);
    EXPECT_EQ("copied", destination.name);
    EXPECT_EQ(12, destination.parent.GetInstanceID());
    EXPECT_EQ(20, destination.owner.GetInstanceID());
    EXPECT_EQ(1, destination.consistencyChecks);
    // One element with the value 0, not an empty list: the copy awakens the destination once, with
    // mode 0.
    EXPECT_EQ(std::vector<int32_t>{0}, destination.awakeModes);

    // A class ID other than the source's 1001 makes the copy stop with a message before any field
    // or callback is touched.
    LinkedObject otherClass(1002);
    otherClass.name = "untouched";
    CopyMatchingFields(source, otherClass);
    EXPECT_EQ("untouched", otherClass.name);
    EXPECT_EQ(1, log.Count("Source and Destination Types do not match"));
    EXPECT_TRUE(otherClass.awakeModes.empty());
}

TEST(CollectReferencedObjects, FollowsOnlyFlaggedReferencesOnce)
{
    LinkedObject root;
    LinkedObject child;
    LinkedObject grandChild;
    LinkedObject unrelatedParent;
    root.children.push_back(PPtr<Object>(child.GetInstanceID()));
    root.parent.SetInstanceID(unrelatedParent.GetInstanceID());  // not flagged: not followed
    child.owner.SetInstanceID(root.GetInstanceID());             // a cycle back to the root
    child.children.push_back(PPtr<Object>(grandChild.GetInstanceID()));
    child.children.push_back(PPtr<Object>(123456));  // nothing behind it
    std::set<int32_t> collected;
    CollectReferencedObjects(root, collected);
    // The root counts as collected too. Returning at all shows that the cycle through the child's
    // owner is cut.
    EXPECT_EQ((std::set<int32_t>{root.GetInstanceID(), child.GetInstanceID(), grandChild.GetInstanceID()}), collected);
}
