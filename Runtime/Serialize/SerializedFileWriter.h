// Writes serialized files in the newest format the reader knows (17): the big-endian header, the
// metadata with the engine version, target platform, types (optionally with their type trees),
// the object table sorted by path ID, script references and external files, then each object's
// data as its class's write transfer produces it, every object starting at a multiple of 8.
//
// Objects are added first and transferred when the file is written, so that a build can place
// all of its objects in their files before any file is written: a reference to an object of
// another file of the same build becomes an external reference to that file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class TypeTree;

// Where the objects of a build are stored: instance ID -> (path name of the file, path ID).
// Path names are what the reader resolves external references with: names relative to the
// data folder ("sharedassets0.assets"), or archive and memory paths.
class SerializedObjectLocations
{
public:
    // False when the instance ID is 0 or already placed.
    bool Add(int32_t instanceID, const core::string& pathName, int64_t pathID);
    // Placed objects first, then objects the persistent manager has read from a file.
    bool Find(int32_t instanceID, core::string& outPathName, int64_t& outPathID) const;

private:
    std::unordered_map<int32_t, std::pair<core::string, int64_t>> m_Locations;
};

class SerializedFileWriter
{
public:
    enum : int32_t
    {
        kFormatVersion = 17,
        kTargetPlatform = 9,
        kObjectAlignment = 8,
        kDataAlignment = 16,
    };

    // The path name is how the other files of the build name this one.
    SerializedFileWriter(const char* pathName, SerializedObjectLocations& locations);
    ~SerializedFileWriter();
    SerializedFileWriter(const SerializedFileWriter&) = delete;
    SerializedFileWriter& operator=(const SerializedFileWriter&) = delete;

    const core::string& GetPathName() const { return m_PathName; }
    // With type trees every stored type carries its layout, so that a reader whose classes have
    // changed converts instead of misreading; without them the engine version must match.
    void SetWriteTypeTrees(bool write) { m_WriteTypeTrees = write; }

    // Places the object at the path ID of this file; a behaviour script object names its script
    // (an object that is placed or loaded too). False, with an error logged, for path ID 0, a
    // path ID already used in this file, or an object already placed.
    bool AddObject(Object& object, int64_t pathID, int32_t scriptInstanceID = 0);
    // Data already in the stored layout, for objects that have no engine class in this program.
    // When the file is written with type trees the tree describing the data must be given.
    bool AddObjectData(int64_t pathID, int32_t classID, const void* data, size_t size, const TypeTree* tree = nullptr);
    // Lists an external file even when nothing refers to it; answers its file ID (1 = first).
    // References to objects of that file use the same entry.
    int32_t AddExternal(const core::string& pathName);

    // Transfers every object and lays the file out. False, with an error logged, when an object
    // was destroyed since it was added or a type tree is missing.
    bool WriteToMemory(dynamic_array<uint8_t>& out);
    bool WriteToFile(const char* fullPath);

private:
    struct Entry;
    class ReferenceMapping;

    bool IsPathIDFree(int64_t pathID) const;
    // The file ID of an external file of the write in progress, listed on first mention.
    int32_t ExternalFileID(const core::string& pathName);

    core::string m_PathName;
    SerializedObjectLocations& m_Locations;
    bool m_WriteTypeTrees = false;
    std::vector<Entry> m_Entries;
    // The path IDs of m_Entries, so adding an object stays constant time in large files.
    std::unordered_set<int64_t> m_PathIDs;
    // The files listed by AddExternal; a write starts from them and adds the files its references name.
    std::vector<core::string> m_ListedExternals;
    std::vector<core::string> m_Externals;
};
