// Meshes built and batched by scripts, drawn through their renderers' nodes on the GLES device:
// a quad made through the mesh API and given to a new object's filter and renderer covers its
// pixels, and a pair of boxes batched through StaticBatchingUtility reads back as unbatched.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/StaticBatchingUtility.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Runtime/Camera/opengles/MeshRendererGLESFixture.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
using meshglestest::kBlack;
using meshglestest::kErrorSource;
using meshglestest::kMagenta;

// Goes from a scripting wrapper to the native object behind it, first as Object and then down to
// T. The downcast is unchecked, so T must be the object's real class or a base of it.
template<class T>
T* NativeOf(System::Object* wrapper)
{
    return static_cast<T*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(wrapper)));
}

// Adds cleanup for meshes that no ScopedMesh owns. They are destroyed after the base TearDown, so
// the fixture's own cleanup still finds them alive. Entries are destroyed without a check, so a
// test must not destroy a listed mesh itself.
class MeshScriptGLESTest : public meshrendererglestest::MeshRendererGLESTest
{
protected:
    void TearDown() override
    {
        MeshRendererGLESTest::TearDown();
        for (::Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
    }
    std::vector<::Mesh*> m_Meshes;
};
} // namespace

TEST_F(MeshScriptGLESTest, AQuadBuiltByAScriptOnANewObjectsFilterAndRendererCoversItsPixels)
{
    using namespace VornaEngine;
    const Vector3 corners[4] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    Managed::Ref<System::Array> positions = System::Array::NewOf<Vector3>(4);
    for (int32_t i = 0; i < 4; ++i)
        positions->At<Vector3>(i) = corners[i];
    Managed::Ref<System::Array> triangles = System::Array::NewOf<int32_t>(6);
    // Two triangles sharing the diagonal from corner 0 to corner 2: 0, 1, 2 is the lower right
    // half and 0, 2, 3 the upper left. Both wind the same way.
    const int32_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (int32_t i = 0; i < 6; ++i)
        triangles->At<int32_t>(i) = indices[i];
    Managed::Ref<VornaEngine::Mesh> quad = VornaEngine::Mesh::Create();
    // Listed at once, so the mesh is destroyed even if a later assertion ends the test early.
    m_Meshes.push_back(NativeOf<::Mesh>(quad.Get()));
    // Positions go in first, so that indices 0 to 3 refer to vertices the mesh already has.
    quad->SetVertices(positions.Get());
    quad->SetTriangles(triangles.Get());

    Managed::Ref<VornaEngine::GameObject> shown = Managed::New<VornaEngine::GameObject>();
    shown->ConstructNamed(System::String::New("Scripted Quad").Get());
    // The native object is fetched only after ConstructNamed has run on the new managed one.
    m_Objects.push_back(NativeOf<::GameObject>(shown.Get()));
    shown->AddComponentOfType<VornaEngine::MeshFilter>()->SetSharedMesh(quad.Get());
    Managed::Ref<VornaEngine::MeshRenderer> renderer = shown->AddComponentOfType<VornaEngine::MeshRenderer>();
    ASSERT_NE(nullptr, renderer.Get());

    DrawAndRead({NativeOf<::MeshRenderer>(renderer.Get())}, UseProgram(kErrorSource));
    // The reads bracket the quad's edges: the left one lies between x 12 and 18, the upper one
    // between y 46 and 52.
    EXPECT_EQ(kMagenta, Read(32, 32));
    EXPECT_EQ(kMagenta, Read(18, 18));
    EXPECT_EQ(kMagenta, Read(46, 46));
    EXPECT_EQ(kBlack, Read(12, 32));
    EXPECT_EQ(kBlack, Read(32, 52));
}

TEST_F(MeshScriptGLESTest, BoxesBatchedByTheScriptUtilityReadBackAsUnbatched)
{
    meshtest::ScopedMesh cube;
    meshglestest::MakeCube(*cube);
    const VertexInputBindings& pass = UseProgram(kErrorSource);
    std::vector<::MeshRenderer*> props;
    Managed::Ref<System::Array> objects = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(2);
    // Two half-size boxes side by side; the one at x -0.5 is looked for at pixel 16 and the one at
    // 0.5 at pixel 48.
    for (const float x : {-0.5f, 0.5f})
    {
        ::GameObject* gameObject = CreateGameObject("prop");
        m_Objects.push_back(gameObject);
        Transform& transform = *gameObject->GetTransform<Transform>();
        transform.SetPosition(Vector3f(x, 0, 0));
        transform.SetLocalScale(Vector3f(0.5f, 0.5f, 0.5f));
        auto& filter = *static_cast<::MeshFilter*>(AddComponentByClassID(*gameObject, ::MeshFilter::kClassID));
        auto& renderer = *static_cast<::MeshRenderer*>(AddComponentByClassID(*gameObject, ::MeshRenderer::kClassID));
        filter.SetSharedMesh(cube->GetInstanceID());
        renderer.SetMaterialCount(1);
        // props.size() is the index of the current box, 0 and then 1, so this has to come before
        // the push_back.
        objects->SetRef(int32_t(props.size()), static_cast<System::Object*>(GetOrCreateScriptingWrapper(gameObject)));
        props.push_back(&renderer);
    }
    // The whole picture is kept as the reference for the batched draw.
    const std::vector<glestest::Texel> unbatched = DrawAndRead(props, pass);
    EXPECT_EQ(kMagenta, Read(16, 32));
    EXPECT_EQ(kMagenta, Read(48, 32));

    VornaEngine::StaticBatchingUtility::CombineGameObjects(objects.Get(), nullptr);
    ::Mesh* combined = props[0]->GetGameObject().QueryComponent<::MeshFilter>()->GetSharedMesh();
    // Fatal on purpose: if the filter still held the cube, the next line would list a mesh that
    // the ScopedMesh owns, and it would be destroyed twice.
    ASSERT_NE(cube.get(), combined);
    m_Meshes.push_back(combined);
    // Each renderer must name the combined mesh in its batch info, not just share it through its
    // filter.
    for (::MeshRenderer* prop : props)
        EXPECT_EQ(combined->GetInstanceID(), prop->GetStaticBatchInfo());
    m_Queue.reset();
    // Compares every texel read back, not only the two box centres.
    EXPECT_EQ(unbatched, DrawAndRead(props, pass));
    // Reset while the cube and the boxes still exist, since the ScopedMesh ends with this scope.
    m_Queue.reset();
}
