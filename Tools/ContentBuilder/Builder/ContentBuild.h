// The files of one content build and where each object goes in them. Objects are placed first
// and written together at the end, so that references between the files become external
// references of the serialized files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Files/StreamedResource.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class TypeTree;
class PreloadData;

class ContentBuild
{
public:
    ContentBuild();
    ~ContentBuild();
    ContentBuild(const ContentBuild&) = delete;
    ContentBuild& operator=(const ContentBuild&) = delete;

    // Files are written in the order of their first mention; every file has type trees.
    SerializedFileWriter& File(const char* name);
    // At the given path ID of the file; false (logged) when the place is taken.
    bool Place(const char* file, Object& object, int64_t pathID);
    // At the next path ID after the highest one used in the file so far.
    bool Add(const char* file, Object& object);
    // Starts an assets file with its preload list at path ID 1; the file's assets are listed in it.
    PreloadData& BeginAssetsFile(const char* file);
    // The object's stored fields written by the caller (bytes in the layout of the object's own
    // type tree, which is stored with them); pathID 0 takes the next free one. References inside
    // the bytes are not remapped.
    bool PlaceStoredData(const char* file, Object& object, int64_t pathID, const dynamic_array<uint8_t>& bytes);
    // Places the asset in an assets file begun with BeginAssetsFile and lists it for preloading.
    bool AddPreloadedAsset(const char* file, Object& asset);

    // Appends raw bytes to a resource file (written with the others) and answers where they lie.
    StreamedResource AddResourceData(const char* file, const void* data, size_t size);

    // Writes every file into the folder, which must exist.
    bool WriteAll(const core::string& folder);

private:
    struct OutputFile;
    struct ResourceFile
    {
        core::string name;
        std::vector<uint8_t> bytes;
    };
    OutputFile& Find(const char* name);

    SerializedObjectLocations m_Locations;
    std::vector<std::unique_ptr<TypeTree>> m_StoredDataTrees;
    std::vector<std::unique_ptr<OutputFile>> m_Files;
    std::vector<ResourceFile> m_Resources;
};

// A new object of the class as code makes one: produced, reset to its defaults and woken. The
// engine's clean-up destroys it with everything else.
Object& ProduceContentObject(int32_t classID);
template<class T>
T& ProduceContentObject()
{
    return static_cast<T&>(ProduceContentObject(T::kClassID));
}
