// Static batching through VornaEngine.StaticBatchingUtility: one qualifying object makes no
// batch, 64000 vertices fit one batch and one more opens a second named " 2", surplus materials
// are warned about and cut, a single material draws only sub-mesh 0 of its mesh, and disabled,
// already batched, batching-disabled, unreadable, empty, filterless and mismatched-stream objects
// are each left alone in silence, and batched renderers lose their extra streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/StaticBatchingUtility.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
// Builds a shader from source text, with the tags spliced in between the SubShader's opening brace
// and its only pass. An empty string leaves the sub-shader untagged, so the fixture's two shaders
// differ in nothing but their tags.
Shader* BatchTestShader(const char* tags)
{
    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::string text = std::string("Shader \"Batched\" { SubShader { ") + tags +
                             " Pass { Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }";
    dynamic_array<int32_t> dependencies(kMemShader);
    Lumisyn::ShaderErrors errors;
    Lumisyn::ParsedShader* parsed = nullptr;
    // The parser hands back the parsed form through an out parameter. It is destroyed here once
    // the shader has adopted the result, and PostLoad comes last, when the shader has its
    // contents.
    shader->AdoptParsedRuntimeShader(Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, 4, nullptr));
    Lumisyn::DestroyParsedShader(parsed);
    shader->PostLoad();
    return shader;
}

// Everything a test makes goes into one of two lists, which TearDown empties in a fixed order.
// Combined meshes come out of the batching call instead of MakeMesh, so each test has to hand them
// to Made itself, once per mesh even though several filters share it.
class StaticBatchingScriptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Shader = Made(BatchTestShader(""));
        m_NoBatchingShader = Made(BatchTestShader("Tags { \"DisableBatching\"=\"True\" }"));
        m_Material = Made(Material::NewForShader(m_Shader, 0));
    }
    void TearDown() override
    {
        // Game objects go first, because their filters and renderers refer to the meshes and
        // materials in the other list.
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        // The dirty pass sits between the two loops, so it runs while the meshes and materials
        // still exist.
        RendererScene::ForEachDirty(true);
        for (Object* made : m_Made)
            DestroySingleObject(made);
    }
    template<class T>
    T* Made(T* object)
    {
        // Inserting at the front makes TearDown destroy in reverse order of creation: the material
        // goes before the shaders, and a combined mesh before its sources. An object passed in
        // twice would be destroyed twice.
        m_Made.insert(m_Made.begin(), object);
        return object;
    }
    // A mesh of `vertices` vertices in `subMeshes` sub-meshes of one triangle each.
    Mesh& MakeMesh(const char* name, uint32_t vertices, uint32_t subMeshes = 1)
    {
        Mesh* mesh = Made(static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        mesh->SetName(name);
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        std::vector<Vector3f> positions(vertices);
        // Positions repeat on a flat grid with x from 0 to 2 and y from 0 to 6. Four vertices give
        // (0,0), (1,0), (2,0) and (0,1), so x spans the full 0 to 2 from three vertices on, which
        // the bounds check below relies on.
        for (uint32_t v = 0; v < vertices; ++v)
            positions[v] = Vector3f(float(v % 3), float(v / 3 % 7), 0.0f);
        mesh->SetVertices(positions.data(), vertices);
        mesh->SetSubMeshCount(subMeshes);
        for (uint32_t s = 0; s < subMeshes; ++s)
        {
            // Sub-mesh s uses vertices 0, s + 1 and s + 2, so n sub-meshes refer to n + 2
            // vertices: two sub-meshes reach vertex 3, within the six of TwoParts.
            const int32_t triangle[3] = {0, int32_t(1 + s), int32_t(2 + s)};
            mesh->SetTrianglesChecked(triangle, 3, s, kPrimitiveTriangles, true);
        }
        return *mesh;
    }
    // A game object at x with a filter on the mesh and a renderer of `materials` slots.
    GameObject& MakeObject(Mesh& mesh, float x, int32_t materials = 1, Material* material = nullptr)
    {
        GameObject* gameObject = CreateGameObject("prop");
        m_GameObjects.push_back(gameObject);
        gameObject->QueryComponent<Transform>()->SetPosition(Vector3f(x, 0.0f, 0.0f));
        auto& filter = *static_cast<MeshFilter*>(AddComponentByClassID(*gameObject, MeshFilter::kClassID));
        auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
        filter.SetSharedMesh(mesh.GetInstanceID());
        // The slots are created before they are filled. Each of them gets the same material, the
        // fixture's own when none is passed, so objects made with the defaults share one material.
        renderer.SetMaterialCount(materials);
        for (int32_t i = 0; i < materials; ++i)
            renderer.SetMaterial(i, (material != nullptr ? material : m_Material)->GetInstanceID());
        return *gameObject;
    }
    static MeshRenderer& RendererOf(GameObject& gameObject) { return *gameObject.QueryComponent<MeshRenderer>(); }
    // Batching replaces the filter's shared mesh, so the tests compare this with the source mesh
    // to see whether an object was batched. It needs a game object that has a filter.
    static Mesh* MeshOf(GameObject& gameObject) { return gameObject.QueryComponent<MeshFilter>()->GetSharedMesh(); }
    // Batches the objects under the root (none: the scene) through the managed utility.
    static void Combine(const std::vector<GameObject*>& objects, GameObject* root = nullptr)
    {
        // The managed reference holds the array while the loop fills it with wrappers, which may
        // themselves be allocated on the way.
        Managed::Ref<System::Array> array = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(int64_t(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
            array->SetRef(int32_t(i), static_cast<System::Object*>(GetOrCreateScriptingWrapper(objects[i])));
        auto* managedRoot = root != nullptr ? static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(root)) : nullptr;
        VornaEngine::StaticBatchingUtility::CombineGameObjects(array.Get(), managedRoot);
    }
    static int32_t Warnings(const LogRecorder& log)
    {
        // Each entry pairs the text with the log type; entries of other types are not counted.
        int32_t count = 0;
        for (const auto& entry : log.entries)
            count += entry.second == kLogTypeWarning ? 1 : 0;
        return count;
    }

    Shader* m_Shader = nullptr;
    Shader* m_NoBatchingShader = nullptr;
    Material* m_Material = nullptr;
    std::vector<GameObject*> m_GameObjects;
    std::vector<Object*> m_Made;
};
} // namespace

TEST_F(StaticBatchingScriptTest, OneQualifyingObjectMakesNoBatchAndTwoShareOneCombinedMeshInTheRootSpace)
{
    Mesh& quad = MakeMesh("Quad", 4);
    GameObject& alone = MakeObject(quad, 0.0f);
    // With nothing combined there is no new mesh to register, and the same object can be offered
    // again below.
    Combine({&alone});
    EXPECT_EQ(&quad, MeshOf(alone)) << "a batch needs two meshes";
    EXPECT_FALSE(RendererOf(alone).IsStaticBatched());

    GameObject* root = CreateGameObject("Yard");
    // The root is not made by MakeObject, so it is listed for TearDown by hand.
    m_GameObjects.push_back(root);
    root->QueryComponent<Transform>()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    GameObject& second = MakeObject(quad, 12.0f);
    Combine({&alone, &second}, root);
    Mesh* combined = MeshOf(alone);
    ASSERT_NE(&quad, combined);
    // Registered only after the assertion above: the quad is already in the list, and adding it
    // again would destroy it twice.
    Made(combined);
    EXPECT_EQ(combined, MeshOf(second));
    EXPECT_STREQ("Static batch [Yard]", combined->GetName());
    // Four vertices from each object make 8, and each object brings one sub-mesh of its own,
    // although both use the same mesh and material.
    EXPECT_EQ(8u, combined->GetVertexCount());
    EXPECT_EQ(2u, combined->GetSubMeshCount());
    EXPECT_FALSE(combined->CanAccess());
    // x from 0 to 2 in each mesh, at -10 and 2 in the root's space.
    EXPECT_FLOAT_EQ(-3.0f, combined->GetLocalAABB().m_Center.x);
    // The objects stand at 0 and 12 and the root at 10, so their vertices cover -10 to -8 and 2 to
    // 4. The whole range of -10 to 4 has its centre at -3 and a half size of 7.
    EXPECT_FLOAT_EQ(7.0f, combined->GetLocalAABB().m_Extent.x);
    for (GameObject* gameObject : {&alone, &second})
    {
        MeshRenderer& renderer = RendererOf(*gameObject);
        EXPECT_TRUE(renderer.IsStaticBatched());
        EXPECT_TRUE(renderer.GetEnabled());
        EXPECT_EQ(combined->GetInstanceID(), renderer.GetStaticBatchInfo());
        EXPECT_EQ(root->QueryComponent<Transform>(), renderer.GetTransform()) << "batched renderers draw with the root's matrix";
    }
    // Which object comes first is left open, since both share a material: indices 0 and 1 add up
    // to 1 either way round.
    EXPECT_EQ(0, RendererOf(alone).GetSubsetIndex(0) + RendererOf(second).GetSubsetIndex(0) - 1) << "sub-meshes 0 and 1";
}

TEST_F(StaticBatchingScriptTest, SixtyFourThousandVerticesFitOneBatchAndOneMoreOpensASecond)
{
    struct Row
    {
        uint32_t secondVertices;
        bool twoBatches;
    };
    // Both rows run in one test and the first row's objects live on until TearDown, but Combine
    // sees only the objects of its own row.
    for (const Row row : {Row{32000, false}, Row{32001, true}})
    {
        Mesh& first = MakeMesh("Half", 32000);
        Mesh& second = MakeMesh("Rest", row.secondVertices);
        Mesh& third = MakeMesh("Extra", 3);
        // Materials in the order of their IDs sort the objects in this order.
        std::vector<Material*> materials;
        for (int32_t i = 0; i < 3; ++i)
            materials.push_back(Made(Material::NewForShader(m_Shader, 0)));
        // Sorting by ID means the test does not depend on IDs rising in the order of creation.
        std::sort(materials.begin(), materials.end(), [](Material* a, Material* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        std::vector<GameObject*> objects;
        // The arguments are evaluated before the vector grows, so the three objects get x = 0, 1
        // and 2 and materials 0, 1 and 2.
        for (Mesh* mesh : {&first, &second, &third})
            objects.push_back(&MakeObject(*mesh, float(objects.size()), 1, materials[objects.size()]));
        Combine(objects);
        Mesh* a = MeshOf(*objects[0]);
        Mesh* b = MeshOf(*objects[1]);
        Mesh* c = MeshOf(*objects[2]);
        if (!row.twoBatches)
        {
            // The first two fill a batch of exactly 64000; the third opens a second of one mesh: no batch.
            ASSERT_NE(&first, a);
            // The first two objects share this mesh, so it is registered once, through a.
            Made(a);
            EXPECT_EQ(a, b);
            EXPECT_EQ(64000u, a->GetVertexCount());
            EXPECT_STREQ("Static batch [scene]", a->GetName());
            EXPECT_EQ(&third, c);
        }
        else
        {
            // 64001 do not fit: the first stays alone, the second and third make batch " 2".
            EXPECT_EQ(&first, a);
            // Stops the test before the source mesh could be registered a second time.
            ASSERT_NE(&second, b);
            Made(b);
            EXPECT_EQ(b, c);
            // The suffix counts the batches opened, not the meshes made: the first object alone
            // still takes the first number, though it yields no combined mesh.
            EXPECT_STREQ("Static batch [scene] 2", b->GetName());
            // 32001 vertices of the second mesh and 3 of the third.
            EXPECT_EQ(32004u, b->GetVertexCount());
        }
    }
}

TEST_F(StaticBatchingScriptTest, MaterialsBeyondTheSubMeshesAreWarnedAboutAndCutAndOneMaterialDrawsSubMeshZero)
{
    // Both objects share this mesh of two sub-meshes: one has a material too many, the other has
    // one too few.
    Mesh& twoParts = MakeMesh("TwoParts", 6, 2);
    GameObject& three = MakeObject(twoParts, 0.0f, 3);
    GameObject& one = MakeObject(twoParts, 1.0f, 1);
    // Recording starts after the objects are made, so the log covers the batching call and not the
    // setup.
    LogRecorder log;
    Combine({&three, &one});
    // One warning in all means that having fewer materials than sub-meshes is not reported. The
    // assertion also guards the indexing of the entries on the next line.
    ASSERT_EQ(1, Warnings(log));
    EXPECT_EQ("The mesh TwoParts has 3 materials but only 2 sub-meshes; static batching drops the extra materials.", log.entries[0].first);
    // Cut from 3 to the mesh's 2 sub-meshes, while the object with a single material keeps its one
    // slot.
    EXPECT_EQ(2, RendererOf(three).GetMaterialCount());
    EXPECT_EQ(1, RendererOf(one).GetMaterialCount());
    Mesh* combined = MeshOf(three);
    ASSERT_NE(&twoParts, combined);
    Made(combined);
    // The second object's other sub-mesh has no material and adds nothing, so the total is 2 + 1 =
    // 3 and not 4.
    EXPECT_EQ(3u, combined->GetSubMeshCount()) << "two records for the first object, one for the second";
    EXPECT_EQ(RendererOf(three).GetSubsetIndices().size() + RendererOf(one).GetSubsetIndices().size(), 3u);
}

TEST_F(StaticBatchingScriptTest, ObjectsThatMayNotBeBatchedAreLeftAloneInSilence)
{
    Mesh& quad = MakeMesh("Quad", 4);
    Mesh& locked = MakeMesh("Locked", 4);
    // The same geometry as the quad, so being unreadable is all that sets this mesh apart. The
    // flag is cleared only after MakeMesh has filled it.
    locked.SetIsReadable(false);
    Material* noBatching = Made(Material::NewForShader(m_NoBatchingShader, 0));
    GameObject& disabled = MakeObject(quad, 0.0f);
    RendererOf(disabled).SetEnabled(false);
    GameObject& shaderSaysNo = MakeObject(quad, 1.0f, 1, noBatching);
    GameObject& unreadable = MakeObject(locked, 2.0f);
    Mesh& empty = MakeMesh("Empty", 0, 1);
    GameObject& noVertices = MakeObject(empty, 2.5f);
    // Has a renderer but no filter, so MeshOf cannot be asked about it and the checks below leave
    // it out. Its part in the test is that the call gets past it without logging.
    GameObject* noFilter = CreateGameObject("bare");
    m_GameObjects.push_back(noFilter);
    AddComponentByClassID(*noFilter, MeshRenderer::kClassID);
    // Three vertices against the quad's four make this stream mesh a mismatch.
    Mesh& shortStreams = MakeMesh("Short", 3);
    GameObject& mismatched = MakeObject(quad, 2.8f);
    RendererOf(mismatched).SetAdditionalVertexStreamsObject(&shortStreams);
    // Four vertices, as many as the quad has, so an object with this stream mesh still qualifies.
    Mesh& colours = MakeMesh("Colours", 4);
    GameObject& first = MakeObject(quad, 3.0f);
    RendererOf(first).SetAdditionalVertexStreamsObject(&colours);
    GameObject& second = MakeObject(quad, 4.0f);
    // Created after the setup, so the empty log speaks for the batching call alone.
    LogRecorder log;
    // Only the last two of the eight objects qualify; the others are placed ahead of them, so
    // skipping one must not end the pass.
    Combine({&disabled, &shaderSaysNo, &unreadable, &noVertices, noFilter, &mismatched, &first, &second});
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(&quad, MeshOf(disabled));
    EXPECT_EQ(&quad, MeshOf(shaderSaysNo));
    EXPECT_EQ(&locked, MeshOf(unreadable));
    EXPECT_EQ(&empty, MeshOf(noVertices));
    EXPECT_EQ(&quad, MeshOf(mismatched));
    // An object that is passed over keeps its extra streams as well as its mesh.
    EXPECT_EQ(&shortStreams, RendererOf(mismatched).GetAdditionalVertexStreams());
    Mesh* combined = MeshOf(first);
    ASSERT_NE(&quad, combined);
    Made(combined);
    // 4 + 4 vertices: none of the rejected objects found its way into the batch.
    EXPECT_EQ(8u, combined->GetVertexCount());
    EXPECT_EQ(nullptr, RendererOf(first).GetAdditionalVertexStreams()) << "the batch carries the extra streams' channels";

    // Already in a static batch: batching again leaves both where they are.
    GameObject& third = MakeObject(quad, 5.0f);
    // The first two are out of the running, which leaves one candidate, and one makes no batch.
    // The third object therefore keeps the quad.
    Combine({&first, &second, &third});
    EXPECT_EQ(combined, MeshOf(first));
    EXPECT_EQ(&quad, MeshOf(third));
}
