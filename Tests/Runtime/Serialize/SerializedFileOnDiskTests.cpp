#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileCacherRead.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

TEST(SerializedFileOnDisk, OpensThroughTheFileCacherAtAnOffset)
{
    const bool ownFileSystem = !IsFileSystemCreated();
    if (ownFileSystem)
        CreateFileSystem();
    CreateAsyncReadManager();
    FixtureFile fixture;
    TestObject prototype;
    FixtureType type;
    type.tree = BuildTree(prototype, "TestObject");
    fixture.types.push_back(type);
    for (int i = 0; i < 40; ++i)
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
    // The serialized file starts 100 bytes into the physical file and spans many 7168-byte blocks.
    std::vector<uint8_t> bytes(100, 0xEE);
    const std::vector<uint8_t> file = fixture.Build();
    bytes.insert(bytes.end(), file.begin(), file.end());
    const std::string path = "/tmp/vorna-serialize-" + std::to_string(getpid()) + ".assets";
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()));
    {
        SerializedFileHandle handle;
        ASSERT_EQ(0, handle->Open(path.c_str(), ResourceImageGroup(), FileCacherRead::kSerializedFileBlockSize, 0, 100, -1));
        for (int i = 0; i < 40; i += 13)
        {
            TestObject object;
            handle->ReadObject(i + 1, 1, true, nullptr, nullptr, object);
            EXPECT_EQ(i, object.data.integer);
            EXPECT_EQ("hello", object.data.name);
            EXPECT_EQ(100u, object.data.numbers.size());
        }
    }
    std::remove(path.c_str());
    DestroyAsyncReadManager();
    if (ownFileSystem)
        DestroyFileSystem();
}
