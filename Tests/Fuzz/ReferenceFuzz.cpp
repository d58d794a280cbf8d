// A scene file loaded through the persistent manager as a scene load does it (its objects listed,
// read on the loading path, taken from the activation queue, registered, awakened and
// integrated), so that every reference it stores is resolved the engine's way: game objects'
// component lists, components' owners, transforms' parents and children, references into other
// files and to objects of the wrong class. Then what a game touches is checked: every component
// of a game object is owned by it, every child of a transform has it as parent, a parent is a
// transform. Every object the load made is destroyed and the file unloaded again. A file that
// cannot be opened is the manager's answer: every input reads, and the digest holds the answer,
// each loaded object's class and the links between them by their place in the file.
#include "Tests/Fuzz/FuzzHarness.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ManagersForTests.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
constexpr const char* kSceneName = "fuzz.scene";

char s_Folder[] = "/tmp/vorna-fuzz-references-XXXXXX";

// The classes, the file system in a folder of this process (removed when the run ends), the
// read manager and the persistent manager, made once; answers where the scene file goes.
std::string BringUpLoading()
{
    BringUpStoredObjectClasses(&InvokeTransformClassRegistrations);
    RegisterCoreTransferFunctions();
    if (mkdtemp(s_Folder) == nullptr)
        std::abort();
    std::atexit([] { rmdir(s_Folder); });
    CreateFileSystem();
    GetFileSystem().SetCurrentDirectory(s_Folder);
    CreateAsyncReadManager();
    CreatePersistentManager();
    return std::string(s_Folder) + "/" + kSceneName;
}

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "loaded scene broken: %s\n", what);
    std::abort();
}

// Where an object stands in the file (-1: not one of the file's objects).
int32_t PlaceOf(const Object* object, const std::map<int32_t, int32_t>& places)
{
    if (object == nullptr)
        return -2;
    const auto found = places.find(object->GetInstanceID());
    return found != places.end() ? found->second : -1;
}

void CheckAndDigest(Object& object, const std::map<int32_t, int32_t>& places, std::string& digest)
{
    AppendToDigest(digest, object.GetClassID());
    if (object.GetClassID() == GameObject::kClassID)
    {
        GameObject& gameObject = static_cast<GameObject&>(object);
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Vorna::Component& component = gameObject.GetComponentAtIndex(i);
            if (component.GetGameObjectPtr() != &gameObject)
                Broken("a component of a game object is owned by another");
            AppendToDigest(digest, gameObject.GetComponentClassIDAtIndex(i));
            AppendToDigest(digest, PlaceOf(&component, places));
        }
    }
    else if (object.GetClassID() == Transform::kClassID)
    {
        Transform& transform = static_cast<Transform&>(object);
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        {
            if (transform.GetChild(i).GetParent() != &transform)
                Broken("a child of a transform has another parent");
            AppendToDigest(digest, PlaceOf(&transform.GetChild(i), places));
        }
        Transform* parent = transform.GetParent();
        if (parent != nullptr && parent->GetClassID() != Transform::kClassID)
            Broken("a transform's parent is no transform");
        AppendToDigest(digest, PlaceOf(parent, places));
    }
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const std::string s_ScenePath = BringUpLoading();
    FILE* file = std::fopen(s_ScenePath.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    const std::set<int32_t> existing = testmanagers::LiveInstanceIDs();

    PersistentManager& manager = GetPersistentManager();
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    manager.ListLocalIdentifiers(kSceneName, localIDs);
    std::vector<int32_t> instanceIDs(localIDs.size());
    const bool refused = manager.LoadFileCompletelyThreaded(kSceneName, localIDs.data(), instanceIDs.data(), int32_t(localIDs.size()),
                                                            true, nullptr);
    AppendToDigest(digest, refused);
    if (!refused)
    {
        AwakeFromLoadQueue queue(kMemTempAlloc);
        manager.ExtractFromActivationQueue(instanceIDs.data(), int32_t(instanceIDs.size()), queue);
        queue.RegisterInIDMap();
        queue.Awake(kAwakeFromLoadRecomputeActive, true);
        manager.IntegrateAllThreadedObjects();
        std::map<int32_t, int32_t> places;
        for (size_t i = 0; i < instanceIDs.size(); ++i)
            places[instanceIDs[i]] = int32_t(i);
        for (size_t i = 0; i < instanceIDs.size(); ++i)
        {
            AppendToDigest(digest, localIDs[i]);
            if (Object* object = Object::IDToPointer(instanceIDs[i]))
                CheckAndDigest(*object, places, digest);
        }
    }
    // Every object the load made goes (the repairs make transforms too).
    testmanagers::DeleteObjectsMadeSince(existing);
    manager.UnloadFile(kSceneName, true);
    std::remove(s_ScenePath.c_str());
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
