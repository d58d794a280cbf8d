// One scene of the build: its level file ("level<i>") with the scene's game objects and level
// managers, and its shared assets file ("sharedassets<i>.assets") with the preload list first.
// What a scene holds is a list of content functions (BuildScenes.cpp), so that the content of
// later modules joins a scene with one line there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"

class ContentBuild;
class GameObject;
class Object;

class SceneContent
{
public:
    // The name is the scene's as the player knows it (its path's file name without extension).
    SceneContent(ContentBuild& build, int32_t buildIndex, const char* name = "");

    ContentBuild& GetBuild() const { return m_Build; }
    const core::string& GetName() const { return m_Name; }
    const core::string& GetLevelFile() const { return m_LevelFile; }
    const core::string& GetSharedAssetsFile() const { return m_SharedAssetsFile; }

    // A game object with a transform at the local position, under the parent's transform when a
    // parent is given. It is placed in the level file with its components by AddHierarchy.
    GameObject& CreateGameObject(const char* name, GameObject* parent, const Vector3f& localPosition);
    // Places the game object, every component on it and its children's hierarchies in the level
    // file. Components added later to a placed game object are not placed.
    bool AddHierarchy(GameObject& root);
    // An asset of the scene, preloaded with it.
    bool AddSharedAsset(Object& asset);
    // The root placed by AddHierarchy under that name (the first of them), else the first object of
    // that name under a placed root (a camera on a rig); null when none is.
    GameObject* FindRoot(const char* name) const;
    // The scene's level manager in the manager-context slot; null for a slot the scene has none in.
    Object* GetLevelManager(int32_t slot) const;
    // Made by AddBuildScenes before the scene's content, one per level slot that has a class.
    void AddLevelManager(int32_t slot, Object& manager);

private:
    ContentBuild& m_Build;
    core::string m_Name;
    core::string m_LevelFile;
    core::string m_SharedAssetsFile;
    std::vector<GameObject*> m_Roots;
    std::vector<std::pair<int32_t, Object*>> m_LevelManagers;
};

// Places the game object, every component on it and its children's hierarchies in the file (a
// scene's level file, or an assets file for an object stored as an asset).
bool AddGameObjectHierarchy(ContentBuild& build, const char* file, GameObject& root);

// The first object of that name below the game object (depth first, the object itself not
// included); null when none is.
GameObject* FindDescendant(GameObject& object, const char* name);

using SceneContentFunction = bool (*)(SceneContent& scene);

struct BuildScene
{
    // The scene's path as the build settings list it.
    const char* path;
    const SceneContentFunction* contents;
    size_t contentCount;
};

// The game's scenes in build order (GameScenesContent.cpp); scene 0 is the one the player starts with.
const BuildScene* GetBuildScenes(size_t& outCount);
// The start fixture's scenes ("-fixture start"): the engine's sample content with the game's
// shared assets (BuildScenes.cpp).
const BuildScene* GetStartFixtureScenes(size_t& outCount);

// Builds the level and shared assets files of every scene of the list (build index = list
// position), with each scene's level managers.
bool AddBuildScenes(ContentBuild& build, const BuildScene* scenes, size_t count);
