// The level dressing with resources the test puts into a resource container: a valid theme
// clones its light object and its prefab, sets its skybox and gives both jump renderers its two
// materials; the lightmap switcher places its set's props at the set's position and enters the
// set's lightmap only when the resource there is a 2D texture.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/World/Level/LevelThemeSwitcher.h"
#include "Game/World/Lighting/LightmapSwitcher.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
// The fixture puts its own resource manager, lightmap settings and render settings into the
// engine's manager slots. The tests fill the first and read the results from the other two, and
// TearDown puts the former managers back.
class LevelResourcesTest : public WorldTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorna-resources-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/CloudMirror.vprefs");
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        m_Resources = Produce<ResourceManager>();
        m_Lightmaps = Produce<LightmapSettings>();
        m_Render = Produce<RenderSettings>();
        // The checks stand before the swap, so a manager that could not be made never enters the
        // context. TearDown still runs after such a failure, hence its null checks.
        ASSERT_NE(m_Resources, nullptr);
        ASSERT_NE(m_Lightmaps, nullptr);
        ASSERT_NE(m_Render, nullptr);
        for (auto [slot, manager] : {std::pair<int32_t, Object*>{kResourceManagerSlot, m_Resources}, {kLightmapSettingsSlot, m_Lightmaps},
                                     {kRenderSettingsSlot, m_Render}})
        {
            // The former manager has to be read before its slot is overwritten.
            m_Previous.emplace_back(slot, GetManagerFromContext(slot));
            SetManagerInContext(slot, manager);
        }
    }
    void TearDown() override
    {
        // The former managers return before the test's own are destroyed, so no slot points to a
        // destroyed object.
        for (auto [slot, manager] : m_Previous)
            SetManagerInContext(slot, manager);
        for (Object* made : {static_cast<Object*>(m_Resources), static_cast<Object*>(m_Lightmaps), static_cast<Object*>(m_Render)})
            if (made != nullptr)
                DestroyObjectHighLevel(made);
        // Assets are remembered by id and not by pointer: one that is already gone gives null here
        // and is skipped.
        for (int32_t id : m_Assets)
            if (Object* asset = Object::IDToPointer(id))
                DestroyObjectHighLevel(asset);
        // The clones are made by the code under test and not through MakeObject, so they are
        // destroyed here. A clone listed twice, after two searches for the same name, is skipped
        // the second time.
        for (Managed::Ref<VornaEngine::GameObject>& clone : m_Clones)
            if (VornaEngine::Object::OperatorBool(clone.Get()))
                VornaEngine::Object::DestroyImmediateDefault(clone.Get());
        // The flags are deleted while the mirror still points into the test's folder. After the
        // path is put back, the deletion would reach the former store.
        VornaEngine::CloudKeyValueStore::DeleteAll();
        GameDataManager::s_Instance = nullptr;
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        WorldTest::TearDown();
    }

    // The cast is unchecked and relies on T::kClassID naming the class T itself.
    template<class T>
    static T* Produce()
    {
        return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // An engine object entered under the path (the container keys are lower case).
    template<class T>
    T& AddResource(const char* path)
    {
        T* asset = Produce<T>();
        m_Assets.push_back(asset->GetInstanceID());
        // The container refers to the asset by its instance id, so the asset must stay alive until
        // the test has looked it up.
        m_Resources->m_Container.emplace(KeyOf(path), PPtr<Object>(asset->GetInstanceID()));
        return *asset;
    }
    // "Themes/Desert" is entered as "themes/desert"; under the mixed-case path a lookup by
    // lower-case key would not find it.
    static core::string KeyOf(const char* path)
    {
        core::string key(path);
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }

    // A prefab resource: a game object with only its transform.
    ::GameObject& AddPrefab(const char* path, const char* name)
    {
        // The prefab is an ordinary scene object from MakeObject, so it is not added to m_Assets.
        VornaEngine::GameObject& prefab = MakeObject(name);
        auto& native = *static_cast<::GameObject*>(prefab.GetCachedPtr());
        m_Resources->m_Container.emplace(KeyOf(path), PPtr<Object>(native.GetInstanceID()));
        return native;
    }

    // Every live game object of the scene named so, except the one given.
    std::vector<Managed::Ref<VornaEngine::GameObject>> ClonesOf(const char* name, ::GameObject* except)
    {
        std::vector<Managed::Ref<VornaEngine::GameObject>> found;
        Managed::Ref<System::Array> all = VornaEngine::Object::FindObjectsOfType<VornaEngine::GameObject>();
        for (int32_t i = 0; all && i < all->GetLength(); ++i)
        {
            auto* object = static_cast<VornaEngine::GameObject*>(all->GetRef(i));
            // Instantiating appends "(Clone)" to the name, so "DesertProps" matches only
            // "DesertProps(Clone)". Destroyed objects are passed over before their name is read.
            if (VornaEngine::Object::OperatorBool(object) && object->GetCachedPtr() != except && System::String::ToUTF8(object->GetName().Get()) == std::string(name) + "(Clone)")
                found.emplace_back(object);
        }
        // Each search also hands what it found to TearDown, so a test that makes clones has to
        // search for them to have them removed.
        m_Clones.insert(m_Clones.end(), found.begin(), found.end());
        return found;
    }

    std::string m_Folder;
    std::string m_PreviousMirror;
    ResourceManager* m_Resources = nullptr;
    LightmapSettings* m_Lightmaps = nullptr;
    RenderSettings* m_Render = nullptr;
    // Pairs of slot and former manager, filled by SetUp just before each swap.
    std::vector<std::pair<int32_t, Object*>> m_Previous;
    std::vector<int32_t> m_Assets;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Clones;
};
}

TEST_F(LevelResourcesTest, AValidThemeClonesItsLightAndPrefabSetsItsSkyAndDressesBothJumps)
{
    ::GameObject& prefab = AddPrefab("Themes/Desert", "DesertProps");
    VornaEngine::GameObject& light = MakeObject("DesertLight");
    std::vector<Managed::Ref<VornaEngine::MeshRenderer>> renderers;
    for (const char* name : {"JumpA", "JumpB"})
        renderers.push_back(MakeObject(name).AddComponentOfType<VornaEngine::MeshRenderer>());
    Managed::Ref<VornaEngine::Material> sky = MakeMaterial();
    Managed::Ref<VornaEngine::Material> first = MakeMaterial();
    Managed::Ref<VornaEngine::Material> second = MakeMaterial();
    LevelThemeSwitcher& switcher = *MakeObject("Theme").AddComponentOfType<LevelThemeSwitcher>();
    // The component is disabled so that only the call below runs Start. A second run would make a
    // second clone of each object and break the counts.
    switcher.SetEnabled(false);
    // Theme 2 reads the fields that end in 2; the slots of the other themes are left unset.
    switcher.theme = 2;
    switcher.prefabPath2 = System::String::New("Themes/Desert");
    switcher.lightObject2 = &light;
    switcher.skybox2 = sky;
    switcher.jumpMaterialA2 = first;
    switcher.jumpMaterialB2 = second;
    switcher.rendererA = renderers[0];
    switcher.rendererB = renderers[1];
    switcher.Start();
    EXPECT_EQ(ClonesOf("DesertProps", &prefab).size(), 1u);
    // The light is cloned from a scene object given directly, while the props come from a resource
    // path. The original light has no "(Clone)" in its name, so it needs no exception.
    EXPECT_EQ(ClonesOf("DesertLight", nullptr).size(), 1u);
    EXPECT_EQ(m_Render->GetSkyboxMaterialInstanceID(), static_cast<Object*>(sky->GetCachedPtr())->GetInstanceID());
    for (Managed::Ref<VornaEngine::MeshRenderer>& renderer : renderers)
    {
        Managed::Ref<System::Array> materials = renderer->GetSharedMaterials();
        // The length is asserted first because the two reads below index the array. The order
        // counts: material A is first and B second.
        ASSERT_EQ(materials->GetLength(), 2);
        EXPECT_EQ(materials->GetRef(0), first.Get());
        EXPECT_EQ(materials->GetRef(1), second.Get());
    }
}

TEST_F(LevelResourcesTest, TheLightmapSwitcherPlacesItsSetsPropsAndEntersOnlyA2DTexture)
{
    namespace Names = GameNames::Themes;
    // Flag K5 alone chooses set 2.
    VornaEngine::CloudKeyValueStore::SetInt(System::String::New(Names::kCloudFlags[4]).Get(), 1);
    ::GameObject& prefab = AddPrefab(Names::kLightmapObjectPaths[1], "Set2Props");
    ::Texture2D& lightmap = AddResource<::Texture2D>(Names::kLightmapTexturePaths[1]);
    // The path arrays are indexed from 0, so index 1 belongs to set 2 and index 2 to set 3.
    AddResource<::RenderTexture>(Names::kLightmapTexturePaths[2]);
    LightmapSwitcher& switcher = *MakeObject("Lightmaps").AddComponentOfType<LightmapSwitcher>();
    switcher.SetEnabled(false);
    switcher.Start();
    // The set comes from the flag, since the test never assigns it.
    EXPECT_EQ(switcher.lightmapSet, 2);
    std::vector<Managed::Ref<VornaEngine::GameObject>> placed = ClonesOf("Set2Props", &prefab);
    ASSERT_EQ(placed.size(), 1u);
    // The prefab was left where MakeObject put it, so this position comes from the switcher.
    const VornaEngine::Vector3 at = placed[0]->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, -204.4615f);
    EXPECT_FLOAT_EQ(at.y, 34.85f);
    EXPECT_FLOAT_EQ(at.z, -23.36678f);
    ASSERT_EQ(m_Lightmaps->GetLightmaps().size(), 1u);
    EXPECT_EQ(m_Lightmaps->GetLightmaps()[0].m_Lightmap.GetInstanceID(), lightmap.GetInstanceID());

    // Set 3's resource is a render texture: the entry stays empty.
    switcher.ApplyLightmap(3);
    // There is still one entry: set 3 replaces set 2's and is not added to it. The id of 0 is a
    // null reference, so the lightmap of set 2 does not linger when the new resource is refused.
    ASSERT_EQ(m_Lightmaps->GetLightmaps().size(), 1u);
    EXPECT_EQ(m_Lightmaps->GetLightmaps()[0].m_Lightmap.GetInstanceID(), 0);
}
