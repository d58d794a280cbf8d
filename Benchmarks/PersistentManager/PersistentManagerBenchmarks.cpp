// Loading a file of 100,000 small objects through the persistent manager (objects per second),
// against reading the same bytes into plain objects registered, resolved and awoken in order; and a PPtr dereference of a loaded
// object against a plain id lookup in a map of as many objects with the class check (it once
// read a raw pointer). The "speedup" counter is baseline time / measured time.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/ManagersForTests.h"
#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"

namespace
{
constexpr int32_t kObjectCount = 100000;

class BenchAsset : public EditorExtension
{
    DECLARE_OBJECT_CLASS(BenchAsset, EditorExtension, kStoredAssetClassID)
public:
    BenchAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Reference, "m_Reference");
    }
    int32_t m_Value = 0;
    PPtr<Object> m_Reference;
};

IMPLEMENT_OBJECT_SERIALIZE(BenchAsset, s_BenchAssetTransfer);

struct PlainAsset
{
    int32_t value;
    int32_t fileID;
    int64_t pathID;
};

std::string s_Path;
// The written file goes with the program: each run writes its own (named by process ID).
struct RemoveFileAtExit
{
    ~RemoveFileAtExit()
    {
        if (!s_Path.empty())
            std::remove(s_Path.c_str());
    }
} s_RemoveFileAtExit;

void SetUpOnce()
{
    if (!s_Path.empty())
        return;
    InvokeCoreClassRegistrations();
    BenchAsset::StaticRegisterClassID();
    RegisterAllClasses();
    InitializeAllClasses();
    RegisterObjectTransferFunctions(BenchAsset::kClassID, &s_BenchAssetTransfer);
    if (!IsFileSystemCreated())
        CreateFileSystem();
    StoredFile file;
    file.objects.resize(kObjectCount);
    for (int32_t i = 0; i < kObjectCount; ++i)
    {
        file.objects[size_t(i)].pathID = i + 1;
        file.objects[size_t(i)].value = i;
        file.objects[size_t(i)].referencePathID = (i + 1) % kObjectCount + 1;
    }
    s_Path = "/tmp/vorna-pm-bench-" + std::to_string(getpid()) + ".assets";
    file.WriteTo(s_Path);
}

double LoadThroughManager()
{
    CreateAsyncReadManager();
    CreatePersistentManager();
    const auto start = std::chrono::steady_clock::now();
    GetPersistentManager().LoadAndIntegrateFile(s_Path.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    testmanagers::DeleteLoadedObjects();
    DestroyPersistentManager();
    return seconds;
}

// A plain loaded object: virtual like the engine's, its instance ID and its fields.
struct PlainLoaded
{
    virtual ~PlainLoaded() = default;
    virtual void Awake() { awake = true; }
    int32_t instanceID = 0;
    int32_t value = 0;
    int32_t reference = 0;
    bool awake = false;
};

// The same bytes read whole; the header and the metadata's type list and object table are
// parsed, and every record of the asset class (at the place the table gives) becomes an allocated
// object with an instance ID from its path ID, registered in an ID map and an identifier map; its
// reference is resolved through the identifier map, and the objects are awoken in instance-ID
// order. (It once read the records at their known places without parsing the table, and before
// that only unpacked them into structs.)
double LoadPlain()
{
    const auto start = std::chrono::steady_clock::now();
    const uint64_t size = GetFileSizeOfPath(s_Path.c_str());
    std::vector<uint8_t> bytes(size);
    ReadFromFileAt(s_Path.c_str(), bytes.data(), 0, size);
    std::vector<PlainLoaded*> objects(kObjectCount);
    std::unordered_map<int32_t, PlainLoaded*> idMap;
    std::unordered_map<int64_t, int32_t> identifiers;
    idMap.reserve(kObjectCount);
    identifiers.reserve(kObjectCount);
    // The header's sizes are big-endian; the metadata follows it, native order.
    const auto bigEndian32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
    };
    const size_t dataOffset = bigEndian32(12);
    const uint8_t* const metadata = bytes.data() + 20;
    const uint8_t* cursor = metadata;
    const auto take = [&](auto& value) {
        std::memcpy(&value, cursor, sizeof(value));
        cursor += sizeof(value);
    };
    cursor += std::strlen(reinterpret_cast<const char*>(cursor)) + 1 + 4 + 1; // version, platform, tree flag
    int32_t typeCount = 0;
    take(typeCount);
    std::vector<int32_t> typeClasses(size_t(std::max(typeCount, 0)));
    for (int32_t& classID : typeClasses)
    {
        take(classID);
        cursor += 1 + 2 + (classID == 114 ? 16 : 0) + 16; // stripped flag, script index, hashes
    }
    int32_t tableCount = 0;
    take(tableCount);
    std::vector<int64_t> referencePaths(kObjectCount);
    size_t loaded = 0;
    for (int32_t entry = 0; entry < tableCount && loaded < size_t(kObjectCount); ++entry)
    {
        cursor += ((size_t(cursor - metadata) + 3) & ~size_t(3)) - size_t(cursor - metadata);
        int64_t pathID = 0;
        uint32_t byteStart = 0, byteSize = 0;
        int32_t typeKey = 0;
        take(pathID);
        take(byteStart);
        take(byteSize);
        take(typeKey);
        if (typeKey < 0 || typeKey >= typeCount || typeClasses[size_t(typeKey)] != kStoredAssetClassID || byteSize < sizeof(PlainAsset))
            continue;
        PlainAsset record;
        std::memcpy(&record, bytes.data() + dataOffset + byteStart, sizeof(PlainAsset));
        PlainLoaded* object = new PlainLoaded;
        object->instanceID = int32_t(2 * pathID);
        object->value = record.value;
        referencePaths[loaded] = record.pathID;
        identifiers[pathID] = object->instanceID;
        idMap[object->instanceID] = object;
        objects[loaded++] = object;
    }
    // A table that does not list every asset fails the run (the loops below visit all of them).
    if (loaded != size_t(kObjectCount))
    {
        for (size_t k = 0; k < loaded; ++k)
            delete objects[k];
        return -1.0;
    }
    for (size_t i = 0; i < kObjectCount; ++i)
    {
        const auto found = identifiers.find(referencePaths[i]);
        objects[i]->reference = found != identifiers.end() ? found->second : 0;
    }
    std::vector<PlainLoaded*> awake = objects;
    std::sort(awake.begin(), awake.end(), [](const PlainLoaded* a, const PlainLoaded* b) { return a->instanceID < b->instanceID; });
    for (PlainLoaded* object : awake)
        object->Awake();
    benchmark::DoNotOptimize(objects.data());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (PlainLoaded* object : objects)
        delete object;
    return seconds;
}

void BM_LoadFileOf100kObjects(benchmark::State& state)
{
    SetUpOnce();
    double measured = 0.0;
    double baseline = 0.0;
    for (auto _ : state)
    {
        const double seconds = LoadThroughManager();
        state.SetIterationTime(seconds);
        measured += seconds;
        const double plain = LoadPlain();
        if (plain < 0.0)
        {
            state.SkipWithError("the plain loader does not find every asset in the object table");
            return;
        }
        baseline += plain;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
    state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * kObjectCount / measured);
    state.counters["speedup"] = baseline / measured;
}
BENCHMARK(BM_LoadFileOf100kObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PPtrDereferenceOfALoadedObject(benchmark::State& state)
{
    SetUpOnce();
    CreateAsyncReadManager();
    CreatePersistentManager();
    const int32_t id = GetPersistentManager().GetInstanceIDForPath(s_Path.c_str(), 17);
    Object* raw = PPtr<Object>(id).Get();
    PPtr<BenchAsset> reference(id);
    // The plain reference looks its id up in a plain map of as many objects and checks the
    // class, as a reference by id must (it once read a raw pointer).
    std::unordered_map<int32_t, Object*> plainMap;
    for (int32_t i = 1; i <= int32_t(kObjectCount); ++i)
        plainMap[id + 2 * i] = raw;
    plainMap[id] = raw;
    const int32_t plainID = id;
    int64_t sum = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
            sum += reference->m_Value;
        benchmark::DoNotOptimize(sum);
    }
    ReportSpeedup(
        state,
        [&] {
            for (int i = 0; i < 1000; ++i)
            {
                benchmark::DoNotOptimize(reference);
                sum += reference->m_Value;
            }
        },
        [&] {
            for (int i = 0; i < 1000; ++i)
            {
                int32_t lookup = plainID;
                benchmark::DoNotOptimize(lookup);
                if (lookup == 0)
                    continue;
                const auto found = plainMap.find(lookup);
                Object* object = found != plainMap.end() ? found->second : nullptr;
                if (object == nullptr || !object->IsDerivedFromClassID(BenchAsset::kClassID))
                    continue;
                sum += static_cast<BenchAsset*>(object)->m_Value;
            }
        },
        2000);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
    testmanagers::DeleteLoadedObjects();
    DestroyPersistentManager();
}
BENCHMARK(BM_PPtrDereferenceOfALoadedObject);
}

IMPLEMENT_OBJECT_CLASS(BenchAsset, nullptr, nullptr, nullptr)
