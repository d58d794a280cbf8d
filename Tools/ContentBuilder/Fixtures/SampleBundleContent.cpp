/*
 * Builds a small asset bundle in memory, wraps it in a compressed archive on disk, and separately
 * gives a scene an object whose script loads that bundle. The serialized file is produced first,
 * because the archive needs its bytes and their count for the data and for the one node that
 * covers them. The writing half works on the data folder alone and the loading half on the scene
 * alone.
 */
#include "Tools/ContentBuilder/Fixtures/SampleBundleContent.h"

#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/BundleLoad.h"

namespace
{
const char kBundleNode[] = "CAB-ridesamples";

// The serialized file of the bundle: the bundle object at path ID 1, its text asset at 2.
bool WriteBundleFile(dynamic_array<uint8_t>& bytes)
{
    AssetBundle& bundle = ProduceContentObject<AssetBundle>();
    TextAsset& notes = ProduceContentObject<TextAsset>();
    bundle.SetName(kSampleBundleName);
    bundle.m_AssetBundleName = kSampleBundleName;
    notes.SetName("Ride Notes");
    notes.SetScriptText(kSampleBundleNotes);
    // Index 0 and size 1 cover exactly the one pointer pushed into the preload table below, so the
    // entry and the table have to change together.
    AssetBundleAssetInfo info;
    info.preloadIndex = 0;
    info.preloadSize = 1;
    info.asset = PPtr<Object>(&notes);
    bundle.m_PreloadTable.push_back(PPtr<Object>(&notes));
    bundle.m_Container.emplace("Assets/Samples/Ride Notes.txt", info);
    bundle.m_MainAsset = info;
    // The node name is both the mounted folder and the file in it. AddSampleBundle gives the
    // archive's node the same name, which keeps the two in step.
    const core::string path = JoinPath(GetArchiveMountPath(kBundleNode), kBundleNode);
    SerializedObjectLocations locations;
    SerializedFileWriter writer(path.c_str(), locations);
    writer.SetWriteTypeTrees(true);
    const bool written = writer.AddObject(bundle, 1) && writer.AddObject(notes, 2) && writer.WriteToMemory(bytes);
    // Neither object is needed once the bytes exist. Both are destroyed on failure too, which is
    // why the result is kept in a variable instead of returned early.
    DestroySingleObject(&notes);
    DestroySingleObject(&bundle);
    return written;
}
}

bool AddSampleBundle(const core::string& dataFolder)
{
    const core::string folder = JoinPath(dataFolder, kStreamingAssetsFolderName);
    const core::string path = JoinPath(folder, kSampleBundleFileName);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ArchiveStorageWriter archive;
    // The blocks info ahead of the data, as bundles made for streaming are.
    const bool written = (IsDirectoryPath(folder.c_str()) || CreateDirectoryAtPath(folder.c_str())) && WriteBundleFile(bytes) &&
                         archive.BeginArchive(path.c_str(), true) && archive.BeginBlock(false, kCompressionLZ4, 1, 131072) &&
                         archive.AddData(bytes.data(), bytes.size()) &&
                         archive.AddNode(kBundleNode, AssetBundle::kSerializedFileNodeFlag, 0, bytes.size()) && archive.EndArchive(nullptr);
    // The chain above stops at its first failing step, so this one message stands for the folder,
    // the serialized file and the archive alike.
    if (!written)
        ErrorString(FormatString("The sample bundle '%s' could not be written.", path.c_str()).c_str());
    return written;
}

bool AddBundleLoad(SceneContent& scene)
{
    GameObject& load = scene.CreateGameObject("Bundle Load", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), load, &BmxSamples::BundleLoad::StaticClass()) == nullptr)
    {
        ErrorString("The bundle load could not be added.");
        return false;
    }
    return scene.AddHierarchy(load);
}
