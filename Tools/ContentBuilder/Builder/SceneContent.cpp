/*
 * Builds each scene of a list in turn and places its objects in that scene's level file and shared
 * assets file. AddBuildScenes makes a SceneContent for the scene, adds the level managers, then
 * runs the scene's content functions on it. Those create game objects, place whole trees with
 * AddHierarchy and look up earlier ones by name. The SceneContent records roots and managers as
 * plain pointers and lasts for one scene only. The first failure ends the whole build.
 */
#include "Tools/ContentBuilder/Builder/SceneContent.h"

#include <cstring>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

namespace
{
// The per-scene manager slots whose classes this program has.
bool AddLevelManagers(SceneContent& scene)
{
    const ManagerContext& context = GetManagerContext();
    for (int32_t slot = kGlobalManagerCount; slot < kManagerCount; ++slot)
    {
        // A slot with class ID -1 names no class, and a class that is unknown, abstract or has no
        // factory cannot be produced; such slots are skipped without an error.
        const RuntimeTypeRecord* type = context.classIDs[slot] != -1 ? FindTypeByClassID(context.classIDs[slot]) : nullptr;
        if (type == nullptr || type->factory == nullptr || type->isAbstract)
            continue;
        Object& manager = ProduceContentObject(type->classID);
        if (!scene.GetBuild().Add(scene.GetLevelFile().c_str(), manager))
            return false;
        scene.AddLevelManager(slot, manager);
    }
    return true;
}
}

// Build index 2 gives "level2" and "sharedassets2.assets". The assets file is begun here, before
// any content function can add to it.
SceneContent::SceneContent(ContentBuild& build, int32_t buildIndex, const char* name)
    : m_Build(build), m_Name(name), m_LevelFile(FormatString("level%d", buildIndex)),
      m_SharedAssetsFile(FormatString("sharedassets%d.assets", buildIndex))
{
    m_Build.BeginAssetsFile(m_SharedAssetsFile.c_str());
}

// Only creates and positions the object: it reaches the level file, and FindRoot, once
// AddHierarchy is called on its root.
GameObject& SceneContent::CreateGameObject(const char* name, GameObject* parent, const Vector3f& localPosition)
{
    // The leading :: picks the engine's free function; without it the name would mean this method.
    GameObject& gameObject = *::CreateGameObject(name);
    Transform& transform = *gameObject.QueryComponent<Transform>();
    if (parent != nullptr)
        transform.SetParent(parent->QueryComponent<Transform>(), false);
    // Set after the parent, so the position is relative to it.
    transform.SetLocalPosition(localPosition);
    return gameObject;
}

// Places the object, then its components, then each child's tree in the same way, so the order in
// the file follows the hierarchy. On failure, what was already added stays in the build.
bool AddGameObjectHierarchy(ContentBuild& build, const char* file, GameObject& root)
{
    if (!build.Add(file, root))
        return false;
    for (size_t i = 0; i < root.GetComponentCount(); ++i)
    {
        if (!build.Add(file, root.GetComponentAtIndex(i)))
            return false;
    }
    Transform* transform = root.QueryComponent<Transform>();
    for (size_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        if (!AddGameObjectHierarchy(build, file, transform->GetChild(i).GetGameObject()))
            return false;
    }
    return true;
}

bool SceneContent::AddHierarchy(GameObject& root)
{
    if (!AddGameObjectHierarchy(m_Build, m_LevelFile.c_str(), root))
        return false;
    // Listed only once the whole tree is placed, so a root that failed is not found by name later.
    m_Roots.push_back(&root);
    return true;
}

bool SceneContent::AddSharedAsset(Object& asset)
{
    return m_Build.AddPreloadedAsset(m_SharedAssetsFile.c_str(), asset);
}

// Searches below the object, not the object itself, and goes deep first: a match under the first
// child wins over a second child of that name.
GameObject* FindDescendant(GameObject& object, const char* name)
{
    Transform* transform = object.QueryComponent<Transform>();
    for (size_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        GameObject& child = transform->GetChild(i).GetGameObject();
        if (std::strcmp(child.GetName(), name) == 0)
            return &child;
        if (GameObject* found = FindDescendant(child, name))
            return found;
    }
    return nullptr;
}

// Despite its name it can return a deeper object. Roots are all compared first, so a root called
// "Bike" wins over a "Bike" inside an earlier root; null when neither search finds one.
GameObject* SceneContent::FindRoot(const char* name) const
{
    for (GameObject* root : m_Roots)
        if (std::strcmp(root->GetName(), name) == 0)
            return root;
    for (GameObject* root : m_Roots)
        if (GameObject* found = FindDescendant(*root, name))
            return found;
    return nullptr;
}

// Null for a slot that got no manager in this scene, so callers have to test the result.
Object* SceneContent::GetLevelManager(int32_t slot) const
{
    for (const auto& [managerSlot, manager] : m_LevelManagers)
        if (managerSlot == slot)
            return manager;
    return nullptr;
}

void SceneContent::AddLevelManager(int32_t slot, Object& manager)
{
    m_LevelManagers.emplace_back(slot, &manager);
}

bool AddBuildScenes(ContentBuild& build, const BuildScene* scenes, size_t count)
{
    for (size_t index = 0; index < count; ++index)
    {
        const core::string name = SceneNameFromPath(scenes[index].path);
        SceneContent scene(build, int32_t(index), name.c_str());
        // Scripts wake as their scene is built: they see it as the active scene, by its name.
        SceneRecord* active = GetSceneManager().GetActiveScene();
        (active != nullptr ? *active : GetSceneManager().CreateInitialScene()).name = name;
        // Managers come before the content functions, which can then reach them through
        // GetLevelManager.
        if (!AddLevelManagers(scene))
            return false;
        // The functions run in list order, so a later one can find what an earlier one added, but
        // not the reverse.
        for (size_t i = 0; i < scenes[index].contentCount; ++i)
        {
            if (!scenes[index].contents[i](scene))
            {
                ErrorString(FormatString("Building the content of the scene '%s' failed.", scenes[index].path).c_str());
                return false;
            }
        }
    }
    return true;
}
