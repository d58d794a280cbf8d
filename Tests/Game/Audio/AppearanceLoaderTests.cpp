// The rider's look at a level's start: the saved garage position through the garage order to
// its record, the record's mesh and material (none for a missing or wrong-type material), the
// rider variant in the game data, a localized livery only where the term's text calls for it,
// and positions or ids outside their arrays.
#include <string>
#include <vector>

#include "Game/Audio/AppearanceLoader.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/Audio/GameAudioTestEnvironment.h"
#include "UIToolkit/Internal/Localization.h"

namespace Garage = GameNames::Garage;

namespace
{
// One row per AppearanceRecord. The mesh and material strings are bare keys; SetUp puts the folder
// prefix in front when it enters the matching assets.
struct Look
{
    const char* variant;
    const char* mesh;
    const char* material;
};
// Records 1–3; the garage order puts record 3 first.
constexpr Look kLooks[] = {{"rider_a", "rider_plain", "plain_red"}, {"rider_b", "rider_missing", "missing"},
                           {"rider_c", Garage::kLiveries[0].meshKey, "team_blue"}};

// The fixture stands in for saved data and game assets: it fills the garage order and the records,
// enters meshes, materials and textures as resources, and lets each test compare what ended up on
// the renderer with the asset it entered.
class AppearanceLoaderTest : public GameAudioTest
{
protected:
    void SetUp() override
    {
        GameAudioTest::SetUp();
        GameDataManager& data = *GameDataManager::GetInstance();
        // Positions and record ids both count from 1. Position 1 gives id 3 and so slot 2 of the
        // records (rider_c), position 2 gives id 1 (rider_a), and position 3 gives id 9, which no
        // slot of the three records answers.
        data.characterOrder = System::Array::NewOf<int32_t>(3);
        data.characterOrder->At<int32_t>(0) = 3;
        data.characterOrder->At<int32_t>(1) = 1;
        data.characterOrder->At<int32_t>(2) = 9;
        m_Records = System::Array::NewOf<Managed::Ref<AppearanceRecord>>(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            Managed::Ref<AppearanceRecord> record = Managed::New<AppearanceRecord>();
            record->riderVariant = System::String::New(kLooks[i].variant);
            record->meshKey = System::String::New(kLooks[i].mesh);
            record->materialKey = System::String::New(kLooks[i].material);
            m_Records->SetRef(i, record.Get());
        }
        // The mesh of record 2, rider_missing, is left out on purpose so that its lookup finds
        // nothing. Tests index m_Meshes in this order: 0 is the plain rider, 1 the mesh of the
        // first livery.
        for (const char* key : {"rider_plain", Garage::kLiveries[0].meshKey})
            m_Meshes.push_back(&Enter<Mesh>(std::string(Garage::kMeshFolder) + key));
        for (const char* key : {"plain_red", "team_blue"})
        {
            ::Material& material = Enter<::Material>(std::string(Garage::kMaterialFolder) + key);
            material.Reset();
            // The slot of the main texture, as the material's shader would give it.
            material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id];
            material.AwakeFromLoad(kAwakeFromLoadDefault);
            m_Materials.push_back(&material);
        }
        // The livery's path is used whole, without a folder in front, unlike the mesh and material
        // keys.
        m_Livery = &Enter<Texture2D>(Garage::kLiveries[0].texturePath);
        // A texture where a material belongs.
        Enter<Texture2D>(std::string(Garage::kMaterialFolder) + "missing");
    }
    // The localization table is static and would carry one test's term into the next, so it is
    // emptied here.
    void TearDown() override
    {
        Localization::Clear();
        for (Object* asset : m_Assets)
            DestroySingleObject(asset);
        GameAudioTest::TearDown();
    }
    // Makes a native asset, notes it for TearDown and enters it under the path. A material still
    // needs its Reset, its properties and AwakeFromLoad afterwards, which SetUp does.
    template<class T>
    T& Enter(const std::string& path)
    {
        T* asset = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(asset);
        AddResource(path.c_str(), *asset);
        return *asset;
    }
    // The wrapper of a native asset as a plain address, so equality with a renderer's getter means
    // the very same asset. The name may match the Managed namespace because a name before :: is
    // looked up among namespaces and types, not functions.
    template<class T>
    static void* Managed(Object* native)
    {
        return static_cast<T*>(GetOrCreateScriptingWrapper(native));
    }
    // The loader on the rider, started by one frame.
    AppearanceLoader& StartLoader()
    {
        VornaEngine::GameObject& rider = MakeManaged("Rider");
        m_Renderer = rider.AddComponentOfType<VornaEngine::SkinnedMeshRenderer>().Get();
        AppearanceLoader& loader = *MakeManaged("Look").AddComponentOfType<AppearanceLoader>();
        // The fields are filled after the component is added but before the first frame, in which
        // the loader starts and applies the look. Whatever it reads then, such as the saved
        // position or a localized term, must be set before StartLoader is called.
        loader.rider = &rider;
        loader.records = m_Records;
        RunFrames(1);
        return loader;
    }
    std::string Variant() const
    {
        return System::String::ToUTF8(static_cast<System::String*>(GameDataManager::GetInstance()->StateObject01.Get())).c_str();
    }

    // The loader holds this same array, so a slot replaced by a test is seen at the next Apply.
    Managed::Ref<System::Array> m_Records;
    // Hides the base fixture's m_Assets, which holds integers; here the name means the native
    // objects TearDown destroys.
    std::vector<Object*> m_Assets;
    std::vector<Mesh*> m_Meshes;
    std::vector<::Material*> m_Materials;
    Texture2D* m_Livery = nullptr;
    VornaEngine::SkinnedMeshRenderer* m_Renderer = nullptr;
};

TEST_F(AppearanceLoaderTest, TheFirstPositionDressesTheRiderInTheRecordTheGarageOrderPutsFirst)
{
    AppearanceLoader& loader = StartLoader();
    // Nothing is saved, so the position falls back to 1, which leads to record 3 and therefore to
    // index 1 of both asset lists.
    EXPECT_EQ(loader.selectedPosition, 1);
    EXPECT_EQ(loader.riderRenderer.Get(), m_Renderer);
    EXPECT_EQ(m_Renderer->GetSharedMesh().Get(), Managed<VornaEngine::Mesh>(m_Meshes[1]));
    EXPECT_EQ(m_Renderer->GetSharedMaterial().Get(), Managed<VornaEngine::Material>(m_Materials[1]));
    EXPECT_EQ(Variant(), "rider_c");
    EXPECT_EQ(m_Renderer->GetMaterial()->GetMainTexture().Get(), nullptr) << "the term's text is not the comparison text";
}

TEST_F(AppearanceLoaderTest, ALiveryAppliesWhereTheTermReadsTheComparisonText)
{
    // Set before the loader starts, as the livery is decided in that first frame. No position is
    // saved because position 1 already leads to the record with the first livery's mesh.
    Localization::Set(System::String::New("English").Get(), System::String::New(Garage::kLiveries[0].term).Get(),
                      System::String::New(Garage::kLiveryComparison).Get());
    StartLoader();
    EXPECT_EQ(m_Renderer->GetMaterial()->GetMainTexture().Get(), Managed<VornaEngine::Texture>(m_Livery));
}

TEST_F(AppearanceLoaderTest, ASavedPositionIsReadAndAMissingOrWrongTypeMaterialLeavesNone)
{
    m_Store.SetInt(Garage::kSelectedPositionKey, 2);
    AppearanceLoader& loader = StartLoader();
    EXPECT_EQ(loader.selectedPosition, 2);
    EXPECT_EQ(m_Renderer->GetSharedMesh().Get(), Managed<VornaEngine::Mesh>(m_Meshes[0]));
    EXPECT_EQ(m_Renderer->GetSharedMaterial().Get(), Managed<VornaEngine::Material>(m_Materials[0]));
    EXPECT_EQ(Variant(), "rider_a");
    // Record 2: its mesh is missing and a texture stands where its material belongs.
    m_Records->SetRef(0, m_Records->GetRef(1));
    // The position is still 2 and still leads to slot 0, which now holds record 2. The renderer
    // had a mesh and a material until now, so the nulls show that a failed lookup clears them.
    loader.Apply();
    EXPECT_EQ(m_Renderer->GetSharedMesh().Get(), nullptr);
    EXPECT_EQ(m_Renderer->GetSharedMaterial().Get(), nullptr);
    EXPECT_EQ(Variant(), "rider_b");
}

TEST_F(AppearanceLoaderTest, APositionOrAnIdOutsideItsArrayRaisesIndexOutOfRange)
{
    AppearanceLoader& loader = StartLoader();
    // Position 0 falls before the garage order and 4 past its end. Position 3 is inside it, but
    // its id 9 is outside the three records.
    for (const int32_t position : {0, 3, 4})
    {
        SCOPED_TRACE(position);
        loader.selectedPosition = position;
        EXPECT_THROW(loader.Apply(), Managed::Thrown<System::IndexOutOfRangeException>);
    }
}
}
