// vorna-fuzz-seeds <data folder> <corpus folder> [<archived data folder>]: the fuzz targets'
// seed inputs (Tests/Fuzz/Corpus) from real files. The data folder is a content build
// (vorna-content-builder -output): the stored forms of its meshes, animation clips, particle
// systems, shaders, textures, audio clips, avatars and animator controllers are cut out of its
// serialized files as they are (the smallest few of each class), its shaders' source texts become
// the shader-source and glsl-section seeds, its text assets' texts (the
// string tables among them) the text-table seeds and its demo recordings, cut short, the
// recording seeds. The sounds are the sound tests' encodings (WAV, Ogg Vorbis, MPEG audio and a
// tracker module), the images are the engine's PNG and JPEG encodings of a small picture, and the
// serialized files are the serialize tests' files of every version in both byte orders. The
// archives are the smallest files of the data archive of a content build made with -archive
// (the third folder) packed again in each layout the writer makes and in LZMA, and the archive
// tests' hand-built containers; the cooked meshes are the physics tests' grid and hull, the scene a
// small tree of game objects, the procedural materials and textures small ones made here, and the
// movies the video tests' fixtures made small, the avatar a small chain made here. The peer's datagrams and RPC packets are written
// as the network tests exchange them, and the cache's info files by the cache's own writers.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "Platform/PhysX/PxCooking.h"
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RPCPacket.h"
#include "Platform/RakNet/RakNetTypes.h"
#include "Platform/RakNet/UdpPeerDatagrams.h"
#include "Runtime/AssetBundles/CacheInfoFiles.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Utilities/CRC32.h"
#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Procedural/ProceduralClassRegistrations.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Tests/Platform/ProceduralKit/ProceduralKitFixtures.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Tests/Platform/Video/MovieFixture.h"
#include "Runtime/Serialize/ResourceImageGroup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Platform/FMOD/FMODEncodedData.h"
#include "Tests/Runtime/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

namespace
{
constexpr size_t kSeedsPerClass = 6;
constexpr uint32_t kMaxSeedBytes = 64 * 1024;

void WriteSeed(const std::filesystem::path& folder, const std::string& name, const void* bytes, size_t size)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(static_cast<const char*>(bytes), std::streamsize(size));
}

void WriteSeed(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    WriteSeed(folder, name, bytes.data(), bytes.size());
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A shader's or a text asset's stored form begins with its name and then its source or text,
// each a 32-bit length, the characters and padding to 4 bytes.
bool StoredText(const std::vector<uint8_t>& stored, std::string& source)
{
    uint32_t nameLength = 0, sourceLength = 0;
    if (stored.size() < 4)
        return false;
    std::memcpy(&nameLength, stored.data(), 4);
    const size_t at = 4 + ((size_t(nameLength) + 3) & ~size_t(3));
    if (at + 4 > stored.size())
        return false;
    std::memcpy(&sourceLength, stored.data() + at, 4);
    if (at + 4 + sourceLength > stored.size())
        return false;
    source.assign(reinterpret_cast<const char*>(stored.data() + at + 4), sourceLength);
    return true;
}

void CutStoredObjects(const std::filesystem::path& data, const std::filesystem::path& corpus)
{
    // Text assets (49) give their texts to the string-table reader, not their stored forms.
    const std::map<int32_t, const char*> targets = {{43, "mesh"}, {74, "animation-clip"}, {198, "particle-system"}, {48, "shader"},
                                                    {49, "text-table"}, {28, "texture"}, {83, "audio-clip"}, {90, "avatar"},
                                                    {91, "animator-controller"}};
    // The smallest distinct stored forms of each class: size, then bytes.
    std::map<int32_t, std::map<std::pair<size_t, std::vector<uint8_t>>, bool>> found;
    for (const auto& entry : std::filesystem::directory_iterator(data))
    {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.ends_with(".resS") || name.ends_with(".resource"))
            continue;
        const std::vector<uint8_t> bytes = ReadFile(entry.path());
        SerializedFile* file = new SerializedFile();
        if (file->OpenFromReader(std::make_unique<MemoryCacheReader>(bytes.data(), bytes.size()), ResourceImageGroup(), 0, 0, -1) ==
            SerializedFile::kOpenSuccess)
        {
            for (const SerializedObjectEntry& object : file->GetObjects())
            {
                if (targets.count(object.classID) == 0 || object.byteSize > kMaxSeedBytes || uint64_t(object.byteStart) + object.byteSize > bytes.size())
                    continue;
                std::vector<uint8_t> stored(bytes.begin() + object.byteStart, bytes.begin() + object.byteStart + object.byteSize);
                found[object.classID][{stored.size(), std::move(stored)}] = true;
            }
        }
        file->Release();
    }
    for (const auto& [classID, forms] : found)
    {
        size_t index = 0;
        for (auto form = forms.begin(); form != forms.end() && index < kSeedsPerClass; ++form, ++index)
        {
            const std::vector<uint8_t>& stored = form->first.second;
            std::string text;
            if (classID == 49)
            {
                if (StoredText(stored, text))
                    WriteSeed(corpus / targets.at(classID), "content-" + std::to_string(index), text.data(), text.size());
                continue;
            }
            WriteSeed(corpus / targets.at(classID), "content-" + std::to_string(index), stored);
            if (classID == 48 && StoredText(stored, text))
            {
                WriteSeed(corpus / "shader-source", "content-" + std::to_string(index), text.data(), text.size());
                WriteSeed(corpus / "glsl-section", "content-" + std::to_string(index), text.data(), text.size());
            }
        }
    }
}

std::vector<uint8_t> SineWav()
{
    const uint32_t frames = 480, rate = 48000;
    std::vector<uint8_t> wav(44 + frames * 2);
    auto put32 = [&wav](size_t at, uint32_t value) { std::memcpy(&wav[at], &value, 4); };
    auto put16 = [&wav](size_t at, uint16_t value) { std::memcpy(&wav[at], &value, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, uint32_t(wav.size() - 8));
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        put16(44 + i * 2, uint16_t(int16_t(12000.0 * std::sin(2.0 * M_PI * 1000.0 * i / rate))));
    return wav;
}

// A sound resource seed: the section's offset and size, then a file holding the sound between
// the bytes of other resources.
std::vector<uint8_t> SoundResource(const std::vector<uint8_t>& sound)
{
    const uint32_t header[2] = {16, uint32_t(sound.size())};
    std::vector<uint8_t> resource(reinterpret_cast<const uint8_t*>(header), reinterpret_cast<const uint8_t*>(header) + 8);
    resource.insert(resource.end(), 16, 0xA5);
    resource.insert(resource.end(), sound.begin(), sound.end());
    resource.insert(resource.end(), 8, 0x5A);
    return resource;
}

// Small movies as the video tests write them: frames and a tone, frames alone, a tone alone.
void MakeMovies(const std::filesystem::path& corpus)
{
    MovieFixture frames;
    frames.width = 16;
    frames.height = 16;
    frames.colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    frames.sampleRate = 22050;
    MovieFixture silent = frames;
    silent.toneHertz = 0.0;
    MovieFixture tone = frames;
    tone.colours.clear();
    tone.audioSeconds = 0.25;
    std::filesystem::create_directories(corpus / "movie");
    for (const auto& [name, movie] : {std::pair<const char*, MovieFixture>{"frames-and-tone.mp4", frames}, {"frames.mp4", silent},
             {"tone.mp4", tone}})
        if (!WriteMovieFixture((corpus / "movie" / name).string(), movie))
            std::fprintf(stderr, "vorna-fuzz-seeds: the movie %s could not be written\n", name);
}

void MakeSounds(const std::filesystem::path& corpus)
{
    const std::pair<const char*, std::vector<uint8_t>> sounds[] = {{"sine.wav", SineWav()},
                                                                   {"sine.ogg", EncodeSineOgg(0.5f, 2400)},
                                                                   {"sine.mp3", EncodeSineMP3(0.5f, 2400)},
                                                                   {"square.mod", MakeSquareModule()}};
    for (const auto& [name, sound] : sounds)
    {
        WriteSeed(corpus / "sound", name, sound);
        WriteSeed(corpus / "sound-resource", name, SoundResource(sound));
    }
}

void MakeSerializedFiles(const std::filesystem::path& corpus)
{
    size_t index = 0;
    for (const std::vector<uint8_t>& file : FixtureSeedFiles())
        WriteSeed(corpus / "serialized-file", "fixture-" + std::to_string(index++), file);
}

void MakeImages(const std::filesystem::path& corpus)
{
    const int32_t size = 12;
    std::vector<uint8_t> pixels(size * size * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 37 + (i / 48) * 11);
    for (TextureFormat format : {kTexFormatRGBA32, kTexFormatRGB24})
    {
        ImageView image(size, size, int32_t(GetRowBytesForFormat(size, format)), format, pixels.data());
        dynamic_array<uint8_t> png(kMemTempAlloc), jpeg(kMemTempAlloc);
        const std::string name = format == kTexFormatRGBA32 ? "rgba" : "rgb";
        if (EncodeImageToPNG(image, png))
            WriteSeed(corpus / "image-png", name + ".png", png.data(), png.size());
        if (EncodeImageToJPG(image, jpeg, 75))
            WriteSeed(corpus / "image-jpeg", name + ".jpg", jpeg.data(), jpeg.size());
    }
}
// The few smallest files of the content build's archive, packed again in the layouts the
// writer makes.
void MakeArchives(const std::filesystem::path& data, const std::filesystem::path& corpus)
{
    ArchiveStorageReader* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    if (reader->Open((data / "data.vorna3d").c_str(), 0) != 0)
    {
        std::fprintf(stderr, "no data archive in %s (build the content with -archive)\n", data.c_str());
        reader->Release(kMemFile);
        return;
    }
    std::vector<ArchiveNode> nodes(reader->GetNodes().begin(), reader->GetNodes().end());
    std::sort(nodes.begin(), nodes.end(), [](const ArchiveNode& a, const ArchiveNode& b) { return a.size < b.size; });
    nodes.resize(std::min<size_t>(nodes.size(), 4));
    std::vector<std::vector<uint8_t>> contents;
    for (const ArchiveNode& node : nodes)
    {
        std::vector<uint8_t> bytes(size_t(node.size));
        uint64_t got = 0;
        reader->Read(node.offset, node.size, bytes.data(), &got);
        contents.push_back(bytes);
    }
    reader->CloseFile();
    reader->Release(kMemFile);
    std::filesystem::create_directories(corpus / "archive");
    // Stored data in one streamed block, LZ4 in small chunks.
    const std::pair<uint32_t, bool> layouts[] = {{kCompressionNone, true}, {kCompressionLZ4, false}};
    for (const auto& [compression, streamed] : layouts)
    {
        const std::filesystem::path path =
            corpus / "archive" / ("content-" + std::to_string(compression) + (streamed ? "-streamed" : "-chunks") + ".vorna3d");
        ArchiveStorageWriter writer;
        bool ok = writer.BeginArchive(path.c_str(), false) &&
                  writer.BeginBlock(streamed, compression, 1, streamed ? ArchiveStorageWriter::kStreamedChunkSize : 512);
        uint64_t offset = 0;
        for (size_t i = 0; i < nodes.size() && ok; ++i)
        {
            ok = writer.AddData(contents[i].data(), contents[i].size()) &&
                 writer.AddNode(nodes[i].path.c_str(), nodes[i].flags, offset, contents[i].size());
            offset += contents[i].size();
        }
        if (!ok || !writer.EndArchive(nullptr))
            std::fprintf(stderr, "could not pack %s\n", path.c_str());
    }
    // The writer compresses with LZ4 only: the same files in LZMA, one streamed block (as web
    // archives store them) and small chunks, through the archive tests' container builder.
    std::vector<uint8_t> stream;
    std::vector<ArchiveNode> lzmaNodes(nodes.begin(), nodes.end());
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        lzmaNodes[i].offset = stream.size();
        stream.insert(stream.end(), contents[i].begin(), contents[i].end());
    }
    std::vector<TestBlock> chunks;
    for (size_t at = 0; at < stream.size(); at += 4096)
        chunks.push_back({uint16_t(kCompressionLZMA), {stream.begin() + at, stream.begin() + std::min(stream.size(), at + 4096)}});
    WriteSeed(corpus / "archive", "content-1-streamed.vorna3d",
              BuildArchive({{uint16_t(uint32_t(kArchiveBlockStreamed) | kCompressionLZMA), stream}}, lzmaNodes));
    WriteSeed(corpus / "archive", "content-1-chunks.vorna3d", BuildArchive(chunks, lzmaNodes));
    // The archive tests' hand-built containers: every block kind and the older layouts.
    const std::pair<const char*, std::vector<uint8_t>> fixtures[] = {
        {"blocks.vorna3d", BuildArchive({{2, PatternData(3000, 1)}, {0, RandomData(500, 2)}, {uint16_t(0x40 | 1), PatternData(2000, 3)}},
                                        {{0, 3000, 4, "CAB-a"}, {3000, 2500, 0, "CAB-a.resS"}})},
        {"legacy-raw", LegacyWeb("VornaRaw", 3, LegacyDirectory({{"main", 100}, {"x.resS", 50}}))},
        {"legacy-web", LegacyWeb("VornaWeb", 4, std::vector<uint8_t>(64, 7))}};
    for (const auto& [name, bytes] : fixtures)
        WriteSeed(corpus / "archive", name, bytes);
}

// The physics tests' flat grid as a triangle mesh and their cube with inner points as a hull,
// each behind the kind byte the cooked-mesh target reads first.
void MakeCookedMeshes(const std::filesystem::path& corpus)
{
    using namespace physx;
    NovodexAllocator allocator;
    ErrorStream errors;
    PxFoundation* foundation = PxCreateFoundation(kPxPhysicsVersion, allocator, errors);
    PxPhysics* physics = PxCreateBasePhysics(kPxPhysicsVersion, *foundation, PxTolerancesScale());
    PxCooking* cooking = PxCreateCooking(kPxPhysicsVersion, *foundation, PxCookingParams(physics->getTolerancesScale()));
    std::vector<PxVec3> grid, cube;
    std::vector<PxU16> triangles;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
            grid.emplace_back(-2.0f + 2.0f * x, 0.0f, -2.0f + 2.0f * z);
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 2; ++x)
        {
            const PxU16 a = PxU16(z * 3 + x), b = PxU16(a + 1), c = PxU16(a + 3), d = PxU16(a + 4);
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    for (int i = 0; i < 8; ++i)
        cube.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    cube.emplace_back(0.1f, 0.2f, -0.1f);
    PxTriangleMeshDesc triangleDesc;
    triangleDesc.points = {grid.data(), sizeof(PxVec3), PxU32(grid.size())};
    triangleDesc.triangles = {triangles.data(), 3 * sizeof(PxU16), PxU32(triangles.size() / 3)};
    triangleDesc.flags = kPxMesh16BitIndices;
    PxConvexMeshDesc convexDesc;
    convexDesc.points = {cube.data(), sizeof(PxVec3), PxU32(cube.size())};
    convexDesc.flags = kPxConvexComputeHull;
    for (const bool convex : {false, true})
    {
        MemoryStream stream;
        const uint8_t kind = convex ? 1 : 0;
        stream.write(&kind, 1);
        if (convex ? cooking->cookConvexMesh(convexDesc, stream) : cooking->cookTriangleMesh(triangleDesc, stream))
            WriteSeed(corpus / "cooked-mesh", convex ? "cube-hull" : "grid", stream.GetData(), stream.GetLength());
    }
    cooking->release();
    physics->release();
    foundation->release();
}
// The content build's demo recordings (Raw/*.rec) cut to their first samples, behind the rig
// size byte the recording target reads first (the recording's own object count).
void MakeRecordings(const std::filesystem::path& data, const std::filesystem::path& corpus)
{
    constexpr uint32_t kKeptSamples = 40;
    for (const auto& entry : std::filesystem::directory_iterator(data / "Raw"))
    {
        if (entry.path().extension() != ".rec")
            continue;
        const std::vector<uint8_t> file = ReadFile(entry.path());
        uint32_t header[3];
        if (file.size() < sizeof(header))
            continue;
        std::memcpy(header, file.data(), sizeof(header));
        const uint32_t objects = header[0], samples = header[2], kept = std::min(samples, kKeptSamples);
        if (objects > 255 || file.size() != sizeof(header) + size_t(objects) * samples * 14)
            continue;
        std::vector<uint8_t> seed = {uint8_t(objects)};
        header[2] = kept;
        seed.insert(seed.end(), reinterpret_cast<const uint8_t*>(header), reinterpret_cast<const uint8_t*>(header) + sizeof(header));
        for (uint32_t i = 0; i < objects; ++i)
        {
            const auto track = file.begin() + std::ptrdiff_t(sizeof(header) + size_t(i) * samples * 14);
            seed.insert(seed.end(), track, track + std::ptrdiff_t(kept * 14));
        }
        WriteSeed(corpus / "recording", entry.path().stem().string(), seed);
    }
}

// The classes whose stored forms are made here rather than cut from a content build.
void BringUpClasses()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    TextAsset::StaticRegisterClassID();
    InvokeShadersClassRegistrations();
    InvokeGraphicsClassRegistrations();
    InvokeProceduralClassRegistrations();
    InvokeAnimationClassRegistrations();
    StartRegisteredClassesForTests();
}

// A generic avatar of a four-node chain with its reference and default poses, node names and
// paths, and a root-motion bone, as the builder makes one (no content build stores one yet).
void MakeAvatars(const std::filesystem::path& corpus)
{
    Kinetra::memory::ChainedAllocator scratch;
    Kinetra::Skeleton* skeleton = Kinetra::NewSkeleton(4, 0, scratch);
    Kinetra::SkeletonPose* pose = Kinetra::NewPose(*skeleton, scratch);
    const char* const paths[4] = {"Rider", "Rider/Hips", "Rider/Hips/Spine", "Rider/Hips/Spine/Head"};
    auto* names = Kinetra::NewBlobElements<uint32_t>(scratch, 4);
    Avatar::PathTable table;
    for (uint32_t i = 0; i < 4; ++i)
    {
        names[i] = ComputeCRC32(paths[i], std::strlen(paths[i]));
        table.emplace(names[i], paths[i]);
        skeleton->m_ID.Get()[i] = names[i];
        skeleton->m_Node.Get()[i].m_ParentId = int32_t(i) - 1;
        pose->m_X.Get()[i].t = Kinetra::float3(0.0f, 0.25f * float(i), 0.0f);
    }
    Kinetra::AvatarConstant* constant = Kinetra::NewAvatarConstant(skeleton, pose, pose, nullptr, nullptr, 1, Kinetra::xform(), scratch);
    constant->m_SkeletonNameIDArray.Set(names);
    constant->m_SkeletonNameIDCount = 4;
    auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    avatar->Reset();
    avatar->SetName("RiderRig");
    if (avatar->SetConstant(*constant, table))
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToMemory(*avatar, bytes, 0);
        WriteSeed(corpus / "avatar", "chain-with-root-motion", bytes.data(), bytes.size());
    }
    DestroySingleObject(avatar);
}

// Procedural materials and textures (no content build holds any): a material with two outputs
// and inputs of every kind of field, and textures with and without baked pixels.
void MakeProceduralObjects(const std::filesystem::path& corpus)
{
    auto write = [](Object& object, const std::filesystem::path& folder, const char* name) {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToMemory(object, bytes, 0);
        WriteSeed(folder, name, bytes.data(), bytes.size());
    };
    auto* bare = static_cast<ProceduralTexture*>(Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    bare->Reset();
    bare->SetName("output");
    bare->GetOutputDesc().uid = 7;
    bare->GetOutputDesc().format = 1;
    write(*bare, corpus / "procedural-texture", "placeholder");
    auto* baked = static_cast<ProceduralTexture*>(Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    baked->Reset();
    baked->SetName("baked");
    std::vector<uint8_t> pixels(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 5);
    baked->SetBakedData({4, 4, 3, kTexFormatRGBA32}, pixels.data(), pixels.size());
    baked->GetOutputDesc().alphaSource = 2;
    baked->GetOutputDesc().alphaSourceUID = 7;
    write(*baked, corpus / "procedural-texture", "baked");

    auto* material = static_cast<ProceduralMaterial*>(Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    material->SetName("bricks");
    material->GetTextures() = {PPtr<ProceduralTexture>(bare), PPtr<ProceduralTexture>(baked)};
    material->SetFlags(kProceduralAnimated | kProceduralRegenerateAll);
    material->SetLoadingBehavior(kProceduralLoadingCache);
    SubstanceInput tiling;
    tiling.name = "tiling";
    tiling.label = "Tiling";
    tiling.internalType = kSubstanceInteger2;
    tiling.type = kSubstanceInputTypeEnum;
    tiling.componentLabels = {"X", "Y"};
    tiling.enumValues = {{1, "one"}, {2, "two"}};
    tiling.alteredTexturesUID = {7, 9};
    tiling.flags = kSubstanceInputPush | kSubstanceInputClamp;
    SubstanceInput time;
    time.name = "$time";
    material->GetInputs() = {tiling, time};
    write(*material, corpus / "procedural-material", "two-outputs");
    material->GetInputs().clear();
    material->SetPrototypeName("");
    write(*material, corpus / "procedural-material", "no-inputs");

    // The kit's forms behind the byte the package target reads first (0 a package, 1 an assembly).
    auto withKind = [](uint8_t kind, std::vector<uint8_t> bytes) {
        bytes.insert(bytes.begin(), kind);
        return bytes;
    };
    WriteSeed(corpus / "procedural-package", "package-three-graphs",
              withKind(0, kitfixtures::Package({kitfixtures::PaintGraph(), kitfixtures::PatternGraph(), kitfixtures::PhotoGraph()})));
    proceduralkit::Assembly assembly;
    assembly.graphs = {kitfixtures::PaintGraph()};
    assembly.graphs[0].inputs[0].constant = true;
    assembly.graphs[0].inputs[0].constantValue[0] = 2;
    proceduralkit::ShuffleDef shuffle;
    shuffle.uid = 103;
    for (ProceduralShuffleChannel& channel : shuffle.channels.channels)
        channel.sourceUID = kitfixtures::kPaintColor;
    assembly.shuffles = {shuffle};
    assembly.selected = {kitfixtures::kPaintColor, kitfixtures::kPaintMask};
    WriteSeed(corpus / "procedural-package", "assembly-shuffled", withKind(1, proceduralkit::WriteAssembly(assembly)));
    for (Object* object : {static_cast<Object*>(material), static_cast<Object*>(baked), static_cast<Object*>(bare)})
        DestroySingleObject(object);
}

// A scene of game objects in a chain of transforms under two roots, stored as a scene file
// that names one more file (for the references target).
void MakeScenes(const std::filesystem::path& corpus)
{
    RegisterCoreTransferFunctions();
    std::vector<Object*> made;
    auto makeGameObject = [&made](const char* name, Transform* parent) {
        auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        auto* transform = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        gameObject->AddComponentEntry(*transform);
        made.push_back(gameObject);
        made.push_back(transform);
        if (parent != nullptr)
            transform->SetParent(parent, false);
        return transform;
    };
    Transform* root = makeGameObject("root", nullptr);
    makeGameObject("leaf", makeGameObject("child", root));
    makeGameObject("sibling", root);
    makeGameObject("other root", nullptr);
    SerializedObjectLocations locations;
    SerializedFileWriter writer("scene", locations);
    writer.AddExternal("shared.assets");
    bool ok = true;
    for (size_t i = 0; i < made.size(); ++i)
        ok = ok && writer.AddObject(*made[i], int64_t(i + 1));
    dynamic_array<uint8_t> file(kMemTempAlloc);
    if (ok && writer.WriteToMemory(file))
        WriteSeed(corpus / "references", "scene", file.data(), file.size());
    else
        std::fprintf(stderr, "could not write the scene seed\n");
    for (Object* object : made)
        if (object->GetClassID() == Transform::kClassID)
            static_cast<Transform*>(object)->SetParent(nullptr, false);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        Object::DeleteLocked(*it);
    UnregisterCoreTransferFunctions();
}
// A udp-peer record: the sender, the datagram's length (big-endian) and the datagram.
void AppendDatagram(std::vector<uint8_t>& records, uint8_t sender, const RakNet::BitStream& datagram)
{
    const size_t length = datagram.GetNumberOfBytesUsed();
    records.insert(records.end(), {sender, uint8_t(length >> 8), uint8_t(length)});
    records.insert(records.end(), datagram.GetData(), datagram.GetData() + length);
}

RakNet::BitStream DataDatagram(uint8_t reliability, uint32_t sequence, const RakNet::BitStream& payload)
{
    RakNet::BitStream out;
    out.Write(uint8_t(RakNet::kData));
    out.Write(reliability);
    out.Write(sequence);
    out.Write(uint16_t(payload.GetNumberOfBytesUsed()));
    out.WriteBytes(payload.GetData(), payload.GetNumberOfBytesUsed());
    return out;
}

// A session as the network tests run one: a sender connects, sends reliable ordered messages out
// of order, an unreliable sequenced one, an RPC with a timestamp, acknowledges, pings and leaves;
// another is refused for its password. The RPC packets alone are the rpc-packet seeds.
void MakeNetworkSeeds(const std::filesystem::path& corpus)
{
    const uint64_t timestamp = 123456;
    RakNet::BitStream arguments;
    arguments.Write(int32_t(42));
    arguments.Write1();
    RakNet::BitStream rpc, bareRpc, user;
    RakNet::WriteRPCPacket(rpc, "RPCMoveRider", &arguments, &timestamp);
    RakNet::WriteRPCPacket(bareRpc, "Ping", nullptr, nullptr);
    WriteSeed(corpus / "rpc-packet", "timestamped", rpc.GetData(), rpc.GetNumberOfBytesUsed());
    WriteSeed(corpus / "rpc-packet", "bare", bareRpc.GetData(), bareRpc.GetNumberOfBytesUsed());
    user.Write(uint8_t(RakNet::ID_USER_PACKET_ENUM));
    user.Write(uint32_t(7));

    std::vector<uint8_t> records;
    RakNet::BitStream connect;
    connect.Write(uint8_t(RakNet::kConnectRequest));
    connect.Write(uint64_t(0x1122334455667788ull));
    connect.Write(uint16_t(0));
    AppendDatagram(records, 0, connect);
    AppendDatagram(records, 0, DataDatagram(RakNet::RELIABLE_ORDERED, 1, user));
    AppendDatagram(records, 0, DataDatagram(RakNet::RELIABLE_ORDERED, 0, user));
    AppendDatagram(records, 0, DataDatagram(RakNet::UNRELIABLE_SEQUENCED, 5, user));
    AppendDatagram(records, 0, DataDatagram(RakNet::RELIABLE, 2, rpc));
    RakNet::BitStream ack, ping, disconnect, wrongPassword;
    ack.Write(uint8_t(RakNet::kAck));
    ack.Write(uint32_t(0));
    AppendDatagram(records, 0, ack);
    ping.Write(uint8_t(RakNet::kPing));
    ping.Write(uint64_t(1000));
    AppendDatagram(records, 1, ping);
    wrongPassword.Write(uint8_t(RakNet::kConnectRequest));
    wrongPassword.Write(uint64_t(99));
    wrongPassword.Write(uint16_t(3));
    wrongPassword.WriteBytes("abc", 3);
    AppendDatagram(records, 2, wrongPassword);
    disconnect.Write(uint8_t(RakNet::kDisconnect));
    AppendDatagram(records, 0, disconnect);
    WriteSeed(corpus / "udp-peer", "session", records);
}

// An entry's info file with two files and the cache folder's, each behind the byte that names it.
void MakeCacheInfoSeeds(const std::filesystem::path& corpus)
{
    char made[] = "/tmp/vorna-fuzz-seeds-XXXXXX";
    if (mkdtemp(made) == nullptr)
        return;
    const std::filesystem::path folder(made);
    const std::pair<const char*, uint8_t> kinds[] = {{"entry", 0}, {"folder", 1}};
    for (const auto& [name, kind] : kinds)
    {
        if (kind == 0)
            WriteCacheEntryInfoFile(made, {"CAB-ride.resS", "CAB-ride"}, 1700000000);
        else
            WriteCacheFolderInfoFile(made, 1702592000, 1700000000);
        std::vector<uint8_t> seed = {kind};
        const std::vector<uint8_t> file = ReadFile(folder / "__info");
        seed.insert(seed.end(), file.begin(), file.end());
        WriteSeed(corpus / "cache-info", name, seed);
    }
    std::filesystem::remove_all(folder);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: vorna-fuzz-seeds <data folder> <corpus folder> [<archived data folder>]\n");
        return 2;
    }
    Thread::InitMainThreadID();
    InitializeThreadTempAllocator();
    RunInitCleanupPairs();
    CutStoredObjects(argv[1], argv[2]);
    MakeSounds(argv[2]);
    MakeMovies(argv[2]);
    MakeImages(argv[2]);
    MakeSerializedFiles(argv[2]);
    if (argc == 4)
    {
        CreateFileSystem();
        MakeArchives(argv[3], argv[2]);
        DestroyFileSystem();
    }
    MakeCookedMeshes(argv[2]);
    BringUpClasses();
    MakeProceduralObjects(argv[2]);
    MakeAvatars(argv[2]);
    MakeScenes(argv[2]);
    MakeRecordings(argv[1], argv[2]);
    MakeNetworkSeeds(argv[2]);
    MakeCacheInfoSeeds(argv[2]);
    RunCleanupPairs();
    CleanupThreadTempAllocator();
    return 0;
}
