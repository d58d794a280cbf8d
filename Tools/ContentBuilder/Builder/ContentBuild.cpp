/*
 * Gathers objects and raw bytes per output file in memory and writes them to disk only in
 * WriteAll. Placing goes through Find, which makes a file on its first mention, and each file
 * remembers its highest path ID so that Add can number the next object. The writers share one
 * table of object locations, m_Locations, so a reference in one file can be resolved to an object
 * placed in another; place everything before calling WriteAll.
 */
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

#include <algorithm>

#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/Logging.h"

struct ContentBuild::OutputFile
{
    OutputFile(const char* name, SerializedObjectLocations& locations) : writer(name, locations) {}

    SerializedFileWriter writer;
    // Starting at 0 makes the first Add take path ID 1; with objects at 1 and 7, the next Add
    // takes 8.
    int64_t highestPathID = 0;
    // Null until BeginAssetsFile, and that is how AddPreloadedAsset tells an assets file from the
    // others.
    PreloadData* preloadData = nullptr;
};

ContentBuild::ContentBuild() = default;
ContentBuild::~ContentBuild() = default;

ContentBuild::OutputFile& ContentBuild::Find(const char* name)
{
    for (const std::unique_ptr<OutputFile>& file : m_Files)
    {
        if (file->writer.GetPathName() == name)
            return *file;
    }
    // Held by pointer, so the references that Find and File hand out stay valid when the vector
    // grows.
    m_Files.push_back(std::make_unique<OutputFile>(name, m_Locations));
    m_Files.back()->writer.SetWriteTypeTrees(true);
    return *m_Files.back();
}

SerializedFileWriter& ContentBuild::File(const char* name)
{
    return Find(name).writer;
}

bool ContentBuild::Place(const char* file, Object& object, int64_t pathID)
{
    OutputFile& output = Find(file);
    // A behaviour names its script, so each script class gets its own stored type tree.
    int32_t scriptInstanceID = 0;
    if (object.IsDerivedFromClassID(GameBehaviour::kClassID))
        if (GameScript* script = static_cast<GameBehaviour&>(object).GetScript())
            scriptInstanceID = script->GetInstanceID();
    if (!output.writer.AddObject(object, pathID, scriptInstanceID))
        return false;
    // A caller may place an object below the highest ID, which must not lower the mark.
    output.highestPathID = std::max(output.highestPathID, pathID);
    return true;
}

bool ContentBuild::Add(const char* file, Object& object)
{
    return Place(file, object, Find(file).highestPathID + 1);
}

bool ContentBuild::PlaceStoredData(const char* file, Object& object, int64_t pathID, const dynamic_array<uint8_t>& bytes)
{
    OutputFile& output = Find(file);
    if (pathID == 0)
        pathID = output.highestPathID + 1;
    // The writer gets a plain pointer to this tree, so the build keeps the tree; m_Files is
    // declared after m_StoredDataTrees and is therefore destroyed before it.
    m_StoredDataTrees.push_back(std::make_unique<TypeTree>(kMemTypeTree));
    GenerateTypeTree(object, *m_StoredDataTrees.back(), kTransferFromSerializedFile);
    // AddObjectData is given bytes and a class ID but no object, so the object's location is
    // recorded separately for references to it.
    if (!output.writer.AddObjectData(pathID, object.GetClassID(), bytes.data(), bytes.size(), m_StoredDataTrees.back().get()) ||
        !m_Locations.Add(object.GetInstanceID(), file, pathID))
        return false;
    output.highestPathID = std::max(output.highestPathID, pathID);
    return true;
}

PreloadData& ContentBuild::BeginAssetsFile(const char* file)
{
    OutputFile& output = Find(file);
    // A second call returns the list already made. The first must come before any Add to the file,
    // which would take path ID 1 itself.
    if (output.preloadData == nullptr)
    {
        output.preloadData = &ProduceContentObject<PreloadData>();
        Place(file, *output.preloadData, 1);
    }
    return *output.preloadData;
}

bool ContentBuild::AddPreloadedAsset(const char* file, Object& asset)
{
    OutputFile& output = Find(file);
    if (output.preloadData == nullptr)
    {
        ErrorString(FormatString("'%s' is not an assets file with a preload list.", file).c_str());
        return false;
    }
    if (!Add(file, asset))
        return false;
    // Listed only once placed, so the preload list names no asset that failed to get a place.
    output.preloadData->m_Assets.push_back(PPtr<Object>(&asset));
    return true;
}

StreamedResource ContentBuild::AddResourceData(const char* file, const void* data, size_t size)
{
    auto found = std::find_if(m_Resources.begin(), m_Resources.end(), [&](const ResourceFile& r) { return r.name == file; });
    if (found == m_Resources.end())
        found = m_Resources.insert(m_Resources.end(), ResourceFile{file, {}});
    StreamedResource resource;
    resource.m_Source = file;
    // The offset is the size before appending: after a block of 100 bytes, a block of 40 lies at
    // offset 100 and the file grows to 140. No padding is put between blocks.
    resource.m_Offset = found->bytes.size();
    resource.m_Size = size;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    found->bytes.insert(found->bytes.end(), bytes, bytes + size);
    return resource;
}

bool ContentBuild::WriteAll(const core::string& folder)
{
    for (const std::unique_ptr<OutputFile>& file : m_Files)
    {
        const core::string path = JoinPath(folder.c_str(), file->writer.GetPathName().c_str());
        if (!file->writer.WriteToFile(path.c_str()))
            return false;
    }
    for (const ResourceFile& resource : m_Resources)
    {
        const core::string path = JoinPath(folder.c_str(), resource.name.c_str());
        FileAccessor output;
        uint64_t written = 0;
        // A short write or a failed close counts as failure too; files written before it stay in
        // the folder.
        if (!output.OpenPath(path.c_str(), kFileOpenWrite) ||
            !output.Write(resource.bytes.size(), resource.bytes.data(), &written) || written != resource.bytes.size() ||
            !output.Close())
        {
            ErrorString(FormatString("Could not write the resource file '%s'.", path.c_str()).c_str());
            return false;
        }
    }
    return true;
}

Object& ProduceContentObject(int32_t classID)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->AwakeFromLoad(kAwakeFromLoadDefault);
    return *object;
}
