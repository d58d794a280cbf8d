/*
 * Builds serialized files in memory, opens them and checks the open result, the object table and
 * the values read back. MakeFile gives a valid file with three objects; most tests change one
 * thing in it, build the bytes and hand them to Opened, which keeps both the handle and the
 * result. An open result of 0 is success, and the refusals give -1 or, for a version that is too
 * new, 1. Object contents come from SampleData, so a value read under a path ID can be compared
 * with the seed it was made from. Tests that expect messages create their LogRecorder before the
 * open or read that logs them.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

namespace
{
// The seed changes the integer and the end of the name, so data of two objects never compares
// equal: seed 0 gives the name "hello0" and seed 2 gives "hello2".
Everything SampleData(int seed)
{
    Everything data;
    data.Fill();
    data.integer += seed;
    data.name += std::to_string(seed);
    data.reference.SetInstanceID(0);
    return data;
}

// Little-endian bytes come from the ordinary writer, big-endian ones from the reversing writer.
// The bytes must match the order that the file's own flag declares.
std::vector<uint8_t> ObjectBytes(Everything data, bool bigEndian)
{
    TestObject object;
    object.data = data;
    return bigEndian ? ReversingWriter::Write(object) : ToVector(WriteToBuffer(object));
}

// One type of class 1000 and three objects with samples 0, 1 and 2, listed in ascending path-ID
// order. Tests rely on that order when they take the last object's ID as the highest.
FixtureFile MakeFile(int32_t version, bool bigEndian, bool typeTrees = true)
{
    FixtureFile file;
    file.version = version;
    file.bigEndian = bigEndian;
    file.typeTrees = typeTrees;
    TestObject prototype;
    FixtureType type;
    type.classID = 1000;
    type.tree = BuildTree(prototype, "TestObject");
    file.types.push_back(type);
    for (int i = 0; i < 3; ++i)
    {
        FixtureObject object;
        // The third ID needs more than 32 bits; below version 14 it is replaced by 3.
        object.pathID = i == 2 ? 0x123456789LL : i + 1;
        if (version < 14)
            object.pathID = i + 1;
        // From version 17 the key is an index into the type table, here 0 for the only type.
        // Before that it is the class ID.
        object.typeKey = version >= 17 ? 0 : 1000;
        object.data = ObjectBytes(SampleData(i), bigEndian);
        file.objects.push_back(object);
    }
    return file;
}

// The handle must stay declared before the result: members are initialised in declaration order,
// and the result's initialiser opens the file through the handle.
struct Opened
{
    SerializedFileHandle handle;
    int32_t result;
    explicit Opened(const std::vector<uint8_t>& bytes, uint32_t flags = 0) : result(OpenFixture(handle, bytes, flags)) {}
};
}

TEST(SerializedFile, EveryVersionAndByteOrderOpensAndReads)
{
    // Version 1 is left out because it is refused; HeaderAnswers checks that.
    for (int32_t version : {0, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
    {
        for (bool bigEndian : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "version " << version << (bigEndian ? " big" : " little"));
            const FixtureFile fixture = MakeFile(version, bigEndian);
            Opened opened(fixture.Build());
            ASSERT_EQ(0, opened.result);
            SerializedFile& file = *opened.handle.file;
            // This holds on a little-endian host, where only the big-endian file needs its bytes
            // swapped.
            EXPECT_EQ(bigEndian, file.IsSwapped());
            ASSERT_EQ(3u, file.GetObjects().size());
            EXPECT_EQ(fixture.objects.back().pathID, file.GetHighestPathID());
            EXPECT_EQ(1000, file.GetObjectClassID(2));
            EXPECT_TRUE(file.HasTypeTrees());
            for (int i = 0; i < 3; ++i)
            {
                TestObject object;
                // Starts as true so that a false afterwards can only come from the read.
                bool converted = true;
                const TypeTree* stored = nullptr;
                file.ReadObject(fixture.objects[size_t(i)].pathID, 1, true, &stored, &converted, object);
                // Version 3 trees lose the align flags, so only the fields before the first
                // alignment can be found where they are.
                if (version != 3)
                {
                    EXPECT_TRUE(object.data == SampleData(i)) << i;
                }
                EXPECT_TRUE(object.IsPersistent());
                EXPECT_NE(nullptr, stored);
                // Version 3 trees store no align flags, so they never equal the current layout.
                EXPECT_EQ(version == 3, converted);
            }
        }
    }
}

// The first read of a type builds the class's current tree and compares it with the stored one;
// the answer is kept for the type, so the second object builds no tree. The second half reads
// through a fresh handle, whose type has not been compared yet.
TEST(SerializedFile, LayoutIsComparedOncePerTypeAndDifferentLayoutsConvert)
{
    FixtureFile fixture = MakeFile(17, false);
    Opened same(fixture.Build());
    ASSERT_EQ(0, same.result);
    TestObject first;
    TestObject second;
    same.handle->ReadObject(1, 1, true, nullptr, nullptr, first);
    same.handle->ReadObject(2, 1, true, nullptr, nullptr, second);
    EXPECT_EQ(1, first.treeBuilds);
    EXPECT_EQ(0, second.treeBuilds);

    // The class has gained a field since the data was stored: the converting read runs.
    Opened changed(fixture.Build());
    TestObject grown;
    // Must be set before the read, since it is what makes the current layout differ from the
    // stored one.
    grown.extraBytes = true;
    bool converted = false;
    changed.handle->ReadObject(2, 1, true, nullptr, &converted, grown);
    EXPECT_TRUE(converted);
    // The converting read resets the object once, and the fields that were stored still come back
    // with their values; path ID 2 holds sample 1.
    EXPECT_EQ(1, grown.resets);
    EXPECT_TRUE(grown.data == SampleData(1));
}

// The header words checked here are big-endian even in a little-endian file: metadata size at byte
// 0, file size at 4, version at 8 and data offset at 12, followed by the byte-order flag at 16.
TEST(SerializedFile, HeaderAnswers)
{
    const std::vector<uint8_t> good = MakeFile(17, false).Build();
    // Nineteen bytes still contain all four words and the flag, yet the open must fail.
    EXPECT_EQ(-1, Opened(std::vector<uint8_t>(good.begin(), good.begin() + 19)).result);
    auto withWord = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = uint8_t(value >> 24);
        bytes[at + 1] = uint8_t(value >> 16);
        bytes[at + 2] = uint8_t(value >> 8);
        bytes[at + 3] = uint8_t(value);
        return bytes;
    };
    // A version above 17 has its own answer, 1, so a caller can tell a newer file from a damaged
    // one; version 1 is simply refused.
    EXPECT_EQ(1, Opened(withWord(8, 18)).result);
    EXPECT_EQ(-1, Opened(withWord(8, 1)).result);
    // Adding even a small header size to this value in 32 bits would wrap to a small number, so a
    // careless range check would let it through.
    EXPECT_EQ(-1, Opened(withWord(0, 0xFFFFFFFFu)).result);
    EXPECT_EQ(-1, Opened(withWord(0, uint32_t(good.size()))).result);      // metadata past the file
    EXPECT_EQ(-1, Opened(withWord(4, uint32_t(good.size() + 1))).result);  // file longer than the data
    EXPECT_EQ(-1, Opened(withWord(4, 0)).result);
    EXPECT_EQ(-1, Opened(withWord(12, uint32_t(good.size() + 1))).result);
    std::vector<uint8_t> badOrder = good;
    // Only known flag values are accepted; 2 is not taken as just another nonzero value.
    badOrder[16] = 2;
    EXPECT_EQ(-1, Opened(badOrder).result);
}

// Each case damages one entry of an otherwise valid file, and the open itself must fail, before
// any object is read.
TEST(SerializedFile, DamagedMetadataFailsToOpen)
{
    FixtureFile pastEnd = MakeFile(17, false);
    pastEnd.objects[1].sizeOverride = 100000;
    EXPECT_EQ(-1, Opened(pastEnd.Build()).result);

    FixtureFile wrapping = MakeFile(15, false);
    // With a start this high, 16 more bytes bring a 32-bit sum back to 0, so an end computed in 32
    // bits would seem to lie inside the file.
    wrapping.objects[0].startOverride = 0xFFFFFFF0u;
    EXPECT_EQ(-1, Opened(wrapping.Build()).result);

    FixtureFile badIndex = MakeFile(17, false);
    // The file has one type, so index 0 is the only valid one and 1 is the first past the end.
    badIndex.objects[2].typeKey = 1;
    EXPECT_EQ(-1, Opened(badIndex.Build()).result);

    // Every truncation of the metadata is refused without reading past it.
    for (int32_t version : {9, 14, 17})
    {
        const std::vector<uint8_t> bytes = MakeFile(version, false).Build();
        const uint32_t metadataSize = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
        // A step of 7 is no multiple of the 4-byte field size, so the cuts fall at different
        // places inside fields.
        for (uint32_t size = 0; size < metadataSize; size += 7)
        {
            // Only the declared size shrinks; the bytes behind it stay. The reader must therefore
            // stop at the declared end even though readable data follows.
            std::vector<uint8_t> cut = bytes;
            cut[0] = uint8_t(size >> 24);
            cut[1] = uint8_t(size >> 16);
            cut[2] = uint8_t(size >> 8);
            cut[3] = uint8_t(size);
            EXPECT_EQ(-1, Opened(cut).result) << version << " " << size;
        }
    }
}

TEST(SerializedFile, BuildTargetAndClassIDMessages)
{
    LogRecorder log;
    FixtureFile other = MakeFile(17, false);
    other.targetPlatform = 13;
    EXPECT_EQ(-1, Opened(other.Build()).result);
    EXPECT_EQ(1, log.Count("The file can not be loaded because it was created for another build target that is not compatible with "
                           "this platform.\nPlease make sure to build AssetBundles using the build target platform that it is used "
                           "by.\nFile's Build target is: 13\n"));
    FixtureFile wide = MakeFile(17, false);
    // 70000 does not fit in 16 bits, whose largest value is 65535.
    wide.types[0].classID = 70000;
    EXPECT_EQ(-1, Opened(wide.Build()).result);
    EXPECT_EQ(1, log.Count("Invalid serialized file version. File: \"fixture.assets\" uses new 32-bit ClassIDs and cannot be loaded "
                           "with this version anymore."));
}

// Without type trees the stored layout cannot be compared, so the engine version decides. Text
// with a line break is judged by what follows the break: 2 is accepted and 3 is not, whatever
// stands before. Other text must be the expected version.
TEST(SerializedFile, EngineVersionRuleForFilesWithoutTypeTrees)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{"anything\n2", true}, Case{"anything\n3", false}, Case{"1.0.0f1", true}, Case{"1.0.0f2", false}})
    {
        // A new recorder for each case starts the count at zero, so an accepted case cannot see an
        // earlier message.
        LogRecorder log;
        FixtureFile fixture = MakeFile(15, false, false);
        fixture.engineVersion = c.text;
        EXPECT_EQ(c.accepted ? 0 : -1, Opened(fixture.Build()).result) << c.text;
        const std::string message = std::string("Invalid serialized file version. File: \"fixture.assets\". Expected version: 1.0.0f1. "
                                                "Actual version: ") + c.text + ".";
        EXPECT_EQ(c.accepted ? 0 : 1, log.Count(message)) << c.text;
    }
    // Built-in resources skip the check, and what is read from them gets every hide flag.
    FixtureFile builtin = MakeFile(15, false, false);
    // This version would be refused without the built-in resources flag passed to the open.
    builtin.engineVersion = "0.9";
    Opened opened(builtin.Build(), kTransferBuiltinResources);
    ASSERT_EQ(0, opened.result);
    TestObject object;
    opened.handle->ReadObject(1, 1, true, nullptr, nullptr, object);
    EXPECT_EQ(0x3Fu, object.GetHideFlags());
    EXPECT_TRUE(object.data == SampleData(0));
}

// Version 16 stores a class ID and a script index with each object. Opening replaces certain class
// IDs by others, and every later query gives the replaced ones: 241 is answered as 240, for
// instance.
TEST(SerializedFile, ClassIDPatchesAndScriptReferences)
{
    FixtureFile fixture = MakeFile(16, false);
    const uint16_t ids[] = {241, 243, 245, 1012, 114, 114};
    fixture.objects.clear();
    for (size_t i = 0; i < 6; ++i)
    {
        FixtureObject object;
        object.pathID = int64_t(i + 1);
        object.classID = ids[i];
        // The open accepts four zero bytes as data for any of these classes; no object is read in
        // this test.
        object.data = {0, 0, 0, 0};
        // Objects 5 and 6 take script entries 0 and 1; -1 means no script.
        object.scriptIndex = int16_t(i >= 4 ? i - 4 : -1);
        fixture.objects.push_back(object);
    }
    // File indices count the externals from 1, so these point at path ID 12000 in the GUID
    // external and in the path external. Both turn class 114 into 218.
    fixture.scripts = {ScriptReference{1, 12000}, ScriptReference{2, 12000}};
    FixtureExternal byGUID;
    byGUID.path = "other";
    byGUID.guid[2] = 14;
    FixtureExternal byPath;
    byPath.path = "library/vorna default resources";
    fixture.externals = {byGUID, byPath};
    Opened opened(fixture.Build());
    ASSERT_EQ(0, opened.result);
    const int32_t expected[] = {240, 273, 272, 1011, 218, 218};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], opened.handle->GetObjectClassID(int64_t(i + 1)));
    ScriptReference script;
    int32_t classID;
    MemoryLabel label;
    ASSERT_TRUE(opened.handle->FindObjectEntry(5, classID, script, label));
    // Object 5 was stored with script entry 0, but after its change to class 218 the lookup
    // reports no script.
    EXPECT_EQ(-1, script.fileIndex);
    EXPECT_EQ(kMemBaseObject, label);
    EXPECT_FALSE(opened.handle->FindObjectEntry(99, classID, script, label));
    EXPECT_TRUE(opened.handle->CollectClassIDs().test(240));
    EXPECT_EQ(2u, opened.handle->GetExternals().size());
}

namespace
{
// Layout whose script reference can be found only through the type tree: the integer takes bytes 0
// to 3, the flag byte 4, and the alignment moves the reference to byte 8.
struct ScriptBehaviourData
{
    int32_t enabled = 1;
    bool flag = true;
    PPtr<Object> script;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Transfer(flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(script, "m_Script");
    }
};
}

// Version 9 files get their script references from the data of class 114 objects while opening.
// The reference is located by its field in the type tree, so a tree without that field makes the
// open fail.
TEST(SerializedFile, OldVersionsExtractScriptReferences)
{
    for (bool withScriptField : {true, false})
    {
        LogRecorder log;
        FixtureFile fixture;
        fixture.version = 9;
        ScriptBehaviourData behaviour;
        // The ID 3 comes back below as file index 3 with path ID 0.
        behaviour.script.SetInstanceID(3);
        FixtureType type;
        type.classID = 114;
        if (withScriptField)
        {
            type.tree = BuildTree(behaviour, "GameBehaviour");
        }
        else
        {
            Single<int32_t> plain;
            type.tree = BuildTree(plain, "GameBehaviour");
        }
        fixture.types.push_back(type);
        for (int i = 0; i < 2; ++i)
        {
            FixtureObject object;
            object.pathID = i + 1;
            object.typeKey = 114;
            object.classID = 114;
            // The data is the same in both passes; only the tree that describes it differs.
            object.data = ToVector(WriteToBuffer(behaviour));
            fixture.objects.push_back(object);
        }
        Opened opened(fixture.Build());
        EXPECT_EQ(withScriptField ? 0 : -1, opened.result);
        EXPECT_EQ(withScriptField ? 0 : 1, log.Count("Script extraction failure"));
        if (!withScriptField)
            continue;
        // Both objects name the same script, so they share a single entry.
        ASSERT_EQ(1u, opened.handle->GetScriptReferences().size());
        EXPECT_EQ(3, opened.handle->GetScriptReferences()[0].fileIndex);
        ScriptReference script;
        int32_t classID;
        MemoryLabel label;
        ASSERT_TRUE(opened.handle->FindObjectEntry(2, classID, script, label));
        EXPECT_EQ(3, script.fileIndex);
        EXPECT_EQ(0, script.pathID);
    }
}

// After the swap the table is stored as 0x123456789, 2, 1. Each ID must still be found, and the
// highest is no longer the one stored last.
TEST(SerializedFile, UnsortedObjectTableIsSorted)
{
    FixtureFile fixture = MakeFile(17, false);
    std::swap(fixture.objects[0], fixture.objects[2]);
    Opened opened(fixture.Build());
    ASSERT_EQ(0, opened.result);
    for (const FixtureObject& object : fixture.objects)
        EXPECT_TRUE(opened.handle->HasObject(object.pathID));
    EXPECT_EQ(0x123456789LL, opened.handle->GetHighestPathID());
}

// Lookups try the entry found last before searching; a table that repeats an ID still reads the
// first entry with it, in whatever order the objects are asked for.
TEST(SerializedFile, RepeatedIDReadsItsFirstEntryInAnyLookupOrder)
{
    FixtureFile fixture = MakeFile(17, false);
    fixture.objects[2].pathID = 2; // IDs 1, 2, 2: the second entry with ID 2 holds sample 2
    // A copy of the first object with its own ID and sample makes the table 1, 2, 2, 3, so there
    // is an entry to look up on either side of the repeated pair.
    FixtureObject last = fixture.objects[0];
    last.pathID = 3;
    last.data = ObjectBytes(SampleData(3), false);
    fixture.objects.push_back(last);
    Opened opened(fixture.Build());
    ASSERT_EQ(0, opened.result);
    SerializedFile& file = *opened.handle.file;
    const auto readValue = [&](int64_t pathID) {
        TestObject object;
        file.ReadObject(pathID, 1, true, nullptr, nullptr, object);
        return object.data;
    };
    // The order covers asking again for the same ID, stepping forward, and going back from 3 to 2,
    // where the neighbouring entry is the second one with ID 2 and must not be chosen.
    for (int64_t pathID : {1, 2, 2, 3, 2, 3, 3, 1, 2})
    {
        SCOPED_TRACE(testing::Message() << "path ID " << pathID);
        EXPECT_TRUE(readValue(pathID) == SampleData(pathID == 1 ? 0 : pathID == 2 ? 1 : 3));
    }
    // One ID below the smallest, one above the largest and one negative.
    for (int64_t absent : {0, 4, -2})
        EXPECT_FALSE(file.HasObject(absent));
    EXPECT_TRUE(file.HasObject(2));
}

// Without type trees only the byte count can reveal a difference. The eight extra bytes are
// reported, but the fields before them are still read correctly.
TEST(SerializedFile, SizeMismatchIsReported)
{
    LogRecorder log;
    FixtureFile fixture = MakeFile(17, false, false);
    fixture.objects[0].data.resize(fixture.objects[0].data.size() + 8, 0);
    Opened opened(fixture.Build());
    ASSERT_EQ(0, opened.result);
    TestObject object;
    opened.handle->ReadObject(1, 1, true, nullptr, nullptr, object);
    EXPECT_EQ(1, log.Count("Mismatched serialization in the builtin class"));
    EXPECT_TRUE(object.data == SampleData(0));
    TestObject missing;
    bool converted = true;
    // The address serves only as a marker and is never dereferenced. Reading an absent ID sets
    // converted to false and leaves the stored tree pointer as it was.
    const TypeTree* stored = reinterpret_cast<const TypeTree*>(&fixture);
    opened.handle->ReadObject(77, 1, true, &stored, &converted, missing);
    EXPECT_FALSE(converted);
    EXPECT_EQ(reinterpret_cast<const TypeTree*>(&fixture), stored);
}

TEST(SerializedFile, ScriptBehaviourSizeMismatchMessage)
{
    LogRecorder log;
    FixtureFile fixture = MakeFile(17, false, false);
    // The object's key is the type index 0, so changing the type alone makes this a class 114
    // object.
    fixture.types[0].classID = 114;
    fixture.objects[0].data.resize(fixture.objects[0].data.size() + 4, 0);
    Opened opened(fixture.Build());
    ASSERT_EQ(0, opened.result);
    TestObject behaviour(114);
    opened.handle->ReadObject(1, 1, true, nullptr, nullptr, behaviour);
    // The stored data has already grown by four here, so its size is the expected count and four
    // less is what was read.
    const std::string expected = "A script behaviour (script unknown or not yet loaded) has a different serialization layout when "
                                 "loading. (Read " + std::to_string(fixture.objects[0].data.size() - 4) + " bytes but expected " +
                                 std::to_string(fixture.objects[0].data.size()) +
                                 " bytes)\nDid you #ifdef VORNA_EDITOR a section of your serialized properties in any of your scripts?";
    EXPECT_EQ(1, log.Count(expected));
}
