// The mesh filter's, mesh renderer's and skinned mesh renderer's internal calls by name: the
// shared mesh set through the filter reaches the renderer, the filter's own mesh is an instance
// made on first access, a null or destroyed mesh argument clears, results are wrappers,
// destroyed receivers raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// The variable exists so that the call runs during static initialization, before the tests start;
// gtest takes ownership of the environment. The callback registers the host classes first, then
// the mesh classes, then the renderers.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "MeshComponentBindingsTests",
    [] {
        RegisterScriptHostClassesForTests();
        InvokeMeshClassRegistrations();
        InvokeRendererClassRegistrations();
    }));

using GetMeshCall = ScriptingObjectPtr(ScriptingObjectPtr);
using SetMeshCall = void(ScriptingObjectPtr, ScriptingObjectPtr);

// Returns a counted reference, so a test holds the wrapper while it compares it with what the
// calls return. The getters are expected to give back this very wrapper, not an equal one.
Managed::Ref<System::Object> Wrap(Object* object)
{
    return Managed::Ref<System::Object>(GetOrCreateScriptingWrapper(object));
}

// The reverse of Wrap for meshes. The downcast is unchecked, so the wrapper must belong to a mesh.
Mesh* NativeMesh(ScriptingObjectPtr wrapper)
{
    return static_cast<Mesh*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(wrapper)));
}

// Owns what a test creates through m_Objects, where meshes go to the front and game objects to the
// back. TearDown destroys the entries in that order and without checking them, so a test that
// destroys an object itself must take it off the list first.
class MeshComponentBindingsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
    }
    // Makes a named mesh with three vertices and puts it at the front of m_Objects, so the newest
    // mesh is at begin() until something else is inserted there.
    Mesh& MakeMesh(const char* name)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetName(name);
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        // With a vertex block, so that the filter's own mesh is a copy.
        const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetVertices(positions, 3);
        m_Objects.insert(m_Objects.begin(), mesh);
        return *mesh;
    }
    std::vector<Object*> m_Objects;
};
}

TEST_F(MeshComponentBindingsTest, TheFilterSharedMeshReachesTheRendererAndItsOwnMeshIsAnInstance)
{
    GameObject* gameObject = CreateGameObject("shown");
    m_Objects.push_back(gameObject);
    auto& filter = *static_cast<MeshFilter*>(AddComponentByClassID(*gameObject, MeshFilter::kClassID));
    auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
    Mesh& mesh = MakeMesh("Ramp");
    Managed::Ref<System::Object> managedFilter = Wrap(&filter);
    Managed::Ref<System::Object> managedMesh = Wrap(&mesh);

    // The call is looked up by its registered name, so nothing but the alias states its signature;
    // the alias must match the bound function.
    RegisteredCall<SetMeshCall>("VornaEngine.MeshFilter::set_sharedMesh")(managedFilter.Get(), managedMesh.Get());
    // The test never touches the renderer directly: the filter has to pass the mesh on to the
    // renderer of the same game object.
    EXPECT_EQ(mesh.GetInstanceID(), renderer.GetSharedMeshID());
    EXPECT_EQ(managedMesh.Get(), RegisteredCall<GetMeshCall>("VornaEngine.MeshFilter::get_sharedMesh")(managedFilter.Get()));

    // The first read of the filter's own mesh copies the shared one: "Ramp" stays as it was, and
    // the copy is called "Ramp Instance" and takes its place in the renderer.
    Managed::Ref<System::Object> own(RegisteredCall<GetMeshCall>("VornaEngine.MeshFilter::get_mesh")(managedFilter.Get()));
    Mesh* instance = NativeMesh(own.Get());
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(&mesh, instance);
    EXPECT_EQ(std::string("Ramp Instance"), instance->GetName());
    EXPECT_EQ(instance->GetInstanceID(), renderer.GetSharedMeshID());
    // The copy was not made by MakeMesh, so it is listed here for TearDown. The list is now the
    // copy, Ramp and the game object.
    m_Objects.insert(m_Objects.begin(), instance);

    // Setting the filter's own mesh to null also empties the shared mesh, and the renderer's mesh
    // ID falls to 0.
    RegisteredCall<SetMeshCall>("VornaEngine.MeshFilter::set_mesh")(managedFilter.Get(), nullptr);
    EXPECT_EQ(0, renderer.GetSharedMeshID());
    EXPECT_EQ(nullptr, RegisteredCall<GetMeshCall>("VornaEngine.MeshFilter::get_sharedMesh")(managedFilter.Get()));
}

TEST_F(MeshComponentBindingsTest, TheRendererAdditionalStreamsAndDestroyedArguments)
{
    GameObject* gameObject = CreateGameObject("streams");
    m_Objects.push_back(gameObject);
    auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
    Managed::Ref<System::Object> managedRenderer = Wrap(&renderer);
    Mesh& extra = MakeMesh("Extra");
    Managed::Ref<System::Object> managedExtra = Wrap(&extra);
    auto* set = RegisteredCall<SetMeshCall>("VornaEngine.MeshRenderer::set_additionalVertexStreams");
    auto* get = RegisteredCall<GetMeshCall>("VornaEngine.MeshRenderer::get_additionalVertexStreams");
    set(managedRenderer.Get(), managedExtra.Get());
    EXPECT_EQ(&extra, renderer.GetAdditionalVertexStreams());
    // The getter returns the same wrapper that was passed in, so scripts can compare the meshes by
    // reference.
    EXPECT_EQ(managedExtra.Get(), get(managedRenderer.Get()));

    // A destroyed mesh argument clears.
    m_Objects.erase(m_Objects.begin());
    // The list was Extra and then the game object, so erasing the front entry took Extra off
    // before it is destroyed here. Its managed wrapper is still held, which makes it an argument
    // that is not null but has no native mesh.
    DestroySingleObject(&extra);
    set(managedRenderer.Get(), managedExtra.Get());
    EXPECT_EQ(nullptr, renderer.GetAdditionalVertexStreams());

    // Only the game object is left, so pop_back empties the list and TearDown has nothing to
    // destroy twice.
    m_Objects.pop_back();
    DestroyObjectHighLevel(gameObject);
    // Destroying the game object took its renderer along. A destroyed receiver raises, whereas the
    // destroyed argument above only cleared the streams.
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { get(managedRenderer.Get()); }));
}

TEST_F(MeshComponentBindingsTest, TheSkinnedRendererSharedMesh)
{
    GameObject* gameObject = CreateGameObject("skinned");
    m_Objects.push_back(gameObject);
    auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*gameObject, SkinnedMeshRenderer::kClassID));
    Managed::Ref<System::Object> managedRenderer = Wrap(&renderer);
    Mesh& mesh = MakeMesh("Rider");
    Managed::Ref<System::Object> managedMesh = Wrap(&mesh);
    auto* set = RegisteredCall<SetMeshCall>("VornaEngine.SkinnedMeshRenderer::set_sharedMesh");
    auto* get = RegisteredCall<GetMeshCall>("VornaEngine.SkinnedMeshRenderer::get_sharedMesh");
    set(managedRenderer.Get(), managedMesh.Get());
    // The setter must update both the mesh reference and the cached mesh at once, with no frame or
    // update in between.
    EXPECT_EQ(&mesh, renderer.GetMesh());
    EXPECT_EQ(&mesh, renderer.GetCachedMesh());
    EXPECT_EQ(managedMesh.Get(), get(managedRenderer.Get()));
    set(managedRenderer.Get(), nullptr);
    // Null is a valid argument: it clears the mesh and the getter then returns null, with nothing
    // raised.
    EXPECT_EQ(nullptr, renderer.GetMesh());
    EXPECT_EQ(nullptr, get(managedRenderer.Get()));

    // The list is Rider and then the game object, so pop_back removes the game object, and Rider
    // stays for TearDown.
    m_Objects.pop_back();
    DestroyObjectHighLevel(gameObject);
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { get(managedRenderer.Get()); }));
}
