/*
 * Writes a serialized file behind a run of filler bytes on disk and opens it with a start offset,
 * so that the reads go through the file system instead of memory. Objects take path IDs from 1 and
 * hold their index as the integer, so a value read back shows which entry and which data were
 * found. The file system and the async read manager must exist before the open and outlive the
 * handle.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileCacherRead.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

// The serialized file starts inside the physical file and spans many 7168-byte blocks; in the
// second case its object table alone spans several blocks and starts and ends inside them, so a
// table read at the wrong place or of the wrong length loses or misplaces objects.
TEST(SerializedFileOnDisk, OpensThroughTheFileCacherAtAnOffset)
{
    struct Case
    {
        int objectCount;
        uint32_t start;
        int readStep;
    };
    // A step of 13 reads path IDs 1, 14, 27 and 40 of the first case; the second case reads all
    // 3000.
    const Case cases[] = {{40, 100, 13}, {3000, 7000, 1}};
    const bool ownFileSystem = !IsFileSystemCreated();
    if (ownFileSystem)
        CreateFileSystem();
    CreateAsyncReadManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.objectCount);
        FixtureFile fixture;
        TestObject prototype;
        FixtureType type;
        type.tree = BuildTree(prototype, "TestObject");
        fixture.types.push_back(type);
        for (int i = 0; i < c.objectCount; ++i)
        {
            TestObject object;
            object.data.Fill();
            object.data.reference.SetInstanceID(0);
            object.data.integer = i;
            FixtureObject entry;
            entry.pathID = i + 1;
            entry.typeKey = 0;
            entry.data = ToVector(WriteToBuffer(object));
            fixture.objects.push_back(entry);
        }
        // A read that ignored the start offset would meet 0xEE bytes where the header should be.
        std::vector<uint8_t> bytes(c.start, 0xEE);
        const std::vector<uint8_t> file = fixture.Build();
        bytes.insert(bytes.end(), file.begin(), file.end());
        const std::string path = "/tmp/vorna-serialize-" + std::to_string(getpid()) + ".assets";
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()));
        {
            // The scope ends the handle's life before the file is removed and the managers are
            // destroyed.
            SerializedFileHandle handle;
            ASSERT_EQ(0, handle->Open(path.c_str(), ResourceImageGroup(), FileCacherRead::kSerializedFileBlockSize, 0, c.start, -1));
            for (int i = 0; i < c.objectCount; i += c.readStep)
            {
                TestObject object;
                ASSERT_TRUE(handle->HasObject(i + 1));
                handle->ReadObject(i + 1, 1, true, nullptr, nullptr, object);
                EXPECT_EQ(i, object.data.integer);
                EXPECT_EQ("hello", object.data.name);
                EXPECT_EQ(100u, object.data.numbers.size());
            }
            EXPECT_FALSE(handle->HasObject(c.objectCount + 1));
        }
        std::remove(path.c_str());
    }
    DestroyAsyncReadManager();
    // A file system that existed before the test is left for its owner.
    if (ownFileSystem)
        DestroyFileSystem();
}
