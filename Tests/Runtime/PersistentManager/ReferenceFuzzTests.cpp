// Scene files whose references are mutated (path IDs, file indices, the entries of component
// lists, transform parents and children) loaded, repaired and awakened the way a scene load
// does it. The CI run is a few hundred files; VORNA_REFERENCE_FUZZ_SECONDS=<n> runs the loop for
// n seconds instead (meant for a build with the address sanitizer).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <set>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ManagersForTests.h"
#include "Tests/Runtime/PersistentManager/PersistentManagerTestSupport.h"

namespace
{
// Game objects and components are stored with their own transfers, which this suite's other
// tests run without.
class ReferenceFuzz : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        RegisterCoreTransferFunctions();
    }
    void TearDown() override
    {
        UnregisterCoreTransferFunctions();
        PersistentManagerTest::TearDown();
    }
};

// Path IDs with distinctive bytes, so that the stored references can be found by their pattern.
constexpr int64_t kReferenceFuzzFirstPathID = 0x51A0;

struct ReferenceFuzzSeed
{
    std::vector<uint8_t> bytes;
    std::vector<int64_t> pathIDs;
    // Offsets of every stored (file ID 0, path ID of the file) pair.
    std::vector<size_t> references;
};

GameObject& MakeFuzzGameObject(std::vector<Object*>& made, const char* name, Transform* parent, bool withComponent)
{
    auto& gameObject = *static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.Reset();
    gameObject.SetName(name);
    auto& transform = *static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform.Reset();
    gameObject.AddComponentEntry(transform);
    made.push_back(&gameObject);
    made.push_back(&transform);
    if (withComponent)
    {
        Object* component = Object::Produce(JournalComponent::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        gameObject.AddComponentEntry(*static_cast<Vorna::Component*>(component));
        made.push_back(component);
    }
    if (parent != nullptr)
        transform.SetParent(parent, false);
    return gameObject;
}

// Three game objects in a chain of transforms, two with a second component, and an asset that
// refers to the root; one external file that does not exist.
ReferenceFuzzSeed BuildReferenceFuzzSeed()
{
    std::vector<Object*> made;
    GameObject& root = MakeFuzzGameObject(made, "root", nullptr, true);
    GameObject& child = MakeFuzzGameObject(made, "child", root.GetTransform<Transform>(), false);
    MakeFuzzGameObject(made, "leaf", child.GetTransform<Transform>(), true);
    auto* asset = static_cast<TestAsset*>(Object::Produce(TestAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->m_Reference = PPtr<Object>(&root);
    made.push_back(asset);

    ReferenceFuzzSeed seed;
    SerializedObjectLocations locations;
    SerializedFileWriter writer("fuzz.scene", locations);
    writer.AddExternal("missing.assets");
    // Every object is placed before the file is written, so references between them resolve.
    for (size_t i = 0; i < made.size(); ++i)
    {
        seed.pathIDs.push_back(kReferenceFuzzFirstPathID + int64_t(i));
        EXPECT_TRUE(writer.AddObject(*made[i], seed.pathIDs.back()));
    }
    dynamic_array<uint8_t> file(kMemTempAlloc);
    EXPECT_TRUE(writer.WriteToMemory(file));
    seed.bytes.assign(file.begin(), file.end());

    // The object table holds the path IDs too, but without a zero file ID right before them.
    for (size_t at = 0; at + 12 <= seed.bytes.size(); ++at)
    {
        int32_t fileID;
        int64_t pathID;
        std::memcpy(&fileID, &seed.bytes[at], 4);
        std::memcpy(&pathID, &seed.bytes[at + 4], 8);
        if (fileID == 0 && pathID >= seed.pathIDs.front() && pathID <= seed.pathIDs.back())
            seed.references.push_back(at);
    }

    for (Object* object : made)
    {
        if (object->GetClassID() == Transform::kClassID)
            static_cast<Transform*>(object)->SetParent(nullptr, false);
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        Object::DeleteLocked(*it);
    return seed;
}

void MutateReference(ReferenceFuzzSeed& seed, std::vector<uint8_t>& bytes, std::mt19937& random)
{
    static const int64_t kOddPathIDs[] = {0, -3, -1, 9, (int64_t(1) << 40) + 7, INT64_MIN, INT64_MAX, int64_t(INT32_MAX) + 1};
    static const int32_t kFileIDs[] = {1, 2, -1, 7, INT32_MIN};
    static const int32_t kClassIDs[] = {0, 1, 4, 18, -1, JournalComponent::kClassID, TestAsset::kClassID, 2047};
    const size_t at = seed.references[random() % seed.references.size()];
    int32_t fileID;
    int64_t pathID;
    std::memcpy(&fileID, &bytes[at], 4);
    std::memcpy(&pathID, &bytes[at + 4], 8);
    switch (random() % 6)
    {
        case 0: pathID = seed.pathIDs[random() % seed.pathIDs.size()]; break;
        case 1: pathID = kOddPathIDs[random() % std::size(kOddPathIDs)]; break;
        case 2: fileID = kFileIDs[random() % std::size(kFileIDs)]; break;
        case 3:
        {
            // The ClassID of a component-list entry (or whatever precedes another reference).
            const int32_t classID = kClassIDs[random() % std::size(kClassIDs)];
            if (at >= 4)
                std::memcpy(&bytes[at - 4], &classID, 4);
            break;
        }
        case 4:
        {
            // A whole entry copied over another: duplicates and swapped owners.
            const size_t from = seed.references[random() % seed.references.size()];
            std::memcpy(&fileID, &bytes[from], 4);
            std::memcpy(&pathID, &bytes[from + 4], 8);
            break;
        }
        default:
        {
            // A list count (or a field next to the reference) changed.
            const size_t target = at >= 4 && random() % 2 ? at - 4 - 16 * (random() % 3) : at + 12;
            if (target + 4 <= bytes.size())
            {
                const int32_t count = int32_t(random() % 6) - 1;
                std::memcpy(&bytes[target], &count, 4);
            }
            break;
        }
    }
    std::memcpy(&bytes[at], &fileID, 4);
    std::memcpy(&bytes[at + 4], &pathID, 8);
}

// Touches what a game would: every component, the transform tree both ways, the asset's reference.
void WalkLoadedObject(Object& object)
{
    if (object.GetClassID() == GameObject::kClassID)
    {
        GameObject& gameObject = static_cast<GameObject&>(object);
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            EXPECT_EQ(&gameObject, gameObject.GetComponentAtIndex(i).GetGameObjectPtr());
    }
    else if (object.GetClassID() == Transform::kClassID)
    {
        Transform& transform = static_cast<Transform&>(object);
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            EXPECT_EQ(&transform, transform.GetChild(i).GetParent());
        if (Transform* parent = transform.GetParent())
        {
            EXPECT_EQ(Transform::kClassID, parent->GetClassID());
        }
    }
    else if (object.GetClassID() == TestAsset::kClassID)
        static_cast<TestAsset&>(object).m_Reference.Get();
}

// Loads one scene file as a scene load does; answers how many objects were awakened.
size_t LoadMutatedScene(const std::vector<uint8_t>& bytes, bool preallocate)
{
    const std::string name = UniqueName("reference-fuzz");
    EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), (TestFolder() + "/" + name).c_str()));
    const std::set<int32_t> existing = testmanagers::LiveInstanceIDs();
    PersistentManager& manager = GetPersistentManager();
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    manager.ListLocalIdentifiers(name.c_str(), localIDs);
    std::vector<int32_t> instanceIDs(localIDs.size());
    size_t awakened = 0;
    if (!manager.LoadFileCompletelyThreaded(name.c_str(), localIDs.data(), instanceIDs.data(), int32_t(localIDs.size()), preallocate,
                                            nullptr))
    {
        AwakeFromLoadQueue queue(kMemTempAlloc);
        manager.ExtractFromActivationQueue(instanceIDs.data(), int32_t(instanceIDs.size()), queue);
        queue.RegisterInIDMap();
        queue.Awake(kAwakeFromLoadRecomputeActive, true);
        manager.IntegrateAllThreadedObjects();
        for (int32_t id : instanceIDs)
        {
            if (Object* object = Object::IDToPointer(id))
            {
                WalkLoadedObject(*object);
                ++awakened;
            }
        }
    }
    // Every object the load made goes (the repairs make transforms too).
    testmanagers::DeleteObjectsMadeSince(existing);
    manager.UnloadFile(name.c_str(), true);
    RemoveTestFile(name);
    return awakened;
}

bool SilentReferenceFuzzConsole(int, const char*, va_list)
{
    return false; // not to standard output either
}
}

TEST_F(ReferenceFuzz, MutatedReferencesNeverYieldObjectsOfTheWrongClassOrCrash)
{
    ReferenceFuzzSeed seed = BuildReferenceFuzzSeed();
    // The component lists (5 entries), the owners (5) and the transform links were found.
    ASSERT_GE(seed.references.size(), 12u);
    {
        // The unmutated scene loads whole and without a single repair.
        LogRecorder log;
        ASSERT_EQ(seed.pathIDs.size(), LoadMutatedScene(seed.bytes, true));
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }

    const char* secondsText = std::getenv("VORNA_REFERENCE_FUZZ_SECONDS");
    const double seconds = secondsText != nullptr ? std::atof(secondsText) : 0.0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    SetPrintConsoleHook(&SilentReferenceFuzzConsole);
    std::mt19937 random(2026);
    uint64_t iterations = 0;
    uint64_t awakened = 0;
    while (seconds > 0.0 ? std::chrono::steady_clock::now() < deadline : iterations < 300)
    {
        std::vector<uint8_t> bytes = seed.bytes;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e)
            MutateReference(seed, bytes, random);
        awakened += LoadMutatedScene(bytes, random() % 2 == 0);
        ++iterations;
    }
    SetPrintConsoleHook(nullptr);
    if (seconds > 0.0)
        std::printf("%llu mutated scenes, %llu objects awakened\n", static_cast<unsigned long long>(iterations),
                    static_cast<unsigned long long>(awakened));
    EXPECT_GT(awakened, iterations);
}
