// VornaEngine.Mesh's internal calls reached by name with managed arrays: channel arrays in and
// out (the dispatch by channel, format and dimension; null for other dimensions), index lists
// with sub-mesh -1, the access printers naming channels by index, the sub-mesh printers with
// the mesh as context and no exception for a destroyed one, the negative sub-mesh count refused
// before the receiver is unwrapped, readable-only recalculation and MarkDynamic, Optimize not
// unwrapping, Clear keeping the layout, Internal_Create binding the managed object, and the
// managed class's members over them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// The initializer runs at namespace scope, before main, so the environment is registered by the
// time gtest starts and its setup precedes the first test. gtest owns the object from here on, so
// nothing in this file may delete it. The pointer is kept only to give the call a declaration to
// stand in.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "MeshBindingsTests",
    [] {
        RegisterScriptHostClassesForTests();
        InvokeMeshClassRegistrations();
    }));

using SetChannelCall = void(ScriptingObjectPtr, int32_t, int32_t, int32_t, ScriptingArrayPtr, int32_t);
using GetChannelCall = ScriptingArrayPtr(ScriptingObjectPtr, int32_t, int32_t, int32_t);
using HasChannelCall = bool(ScriptingObjectPtr, int32_t);
using SelfCall = void(ScriptingObjectPtr);
using SelfIntCall = int32_t(ScriptingObjectPtr);
using PrintChannelCall = void(ScriptingObjectPtr, int32_t);
using SetIntCall = void(ScriptingObjectPtr, int32_t);
using GetIndicesCall = ScriptingArrayPtr(ScriptingObjectPtr, int32_t);
using SetTrianglesCall = void(ScriptingObjectPtr, int32_t, ScriptingArrayPtr, int32_t, bool);
using SetIndicesCall = void(ScriptingObjectPtr, int32_t, int32_t, ScriptingArrayPtr, int32_t, bool);
using ClearCall = void(ScriptingObjectPtr, bool);

// The fixture owns native meshes through raw pointers in m_Meshes. A mesh made by Make is listed
// at once; one made by an engine call has to be pushed by the test itself, and one destroyed early
// has to go through Destroy so that it leaves the list.
class MeshBindingsTest : public testing::Test
{
protected:
    // Runs after the test body has returned, so the managed references held in its locals are
    // already gone when the native meshes are destroyed.
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
    }
    // A named mesh and its managed wrapper (held by the test).
    Managed::Ref<VornaEngine::Mesh> Make(const char* name, Mesh** out = nullptr)
    {
        // Produce gives back the base type, so the cast holds only because Mesh's own class ID is
        // passed.
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetName(name);
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        // Listing the mesh before its wrapper is made means TearDown destroys it whatever happens
        // in the rest of the test.
        m_Meshes.push_back(mesh);
        if (out != nullptr)
            *out = mesh;
        return Managed::Ref<VornaEngine::Mesh>(static_cast<VornaEngine::Mesh*>(GetOrCreateScriptingWrapper(mesh)));
    }
    // Destroys a mesh in mid-test while its managed wrapper stays referenced. The mesh must be in
    // m_Meshes, since erasing the end iterator is undefined; taking it out of the list keeps
    // TearDown from destroying it a second time.
    void Destroy(Mesh* mesh)
    {
        m_Meshes.erase(std::find(m_Meshes.begin(), m_Meshes.end(), mesh));
        DestroySingleObject(mesh);
    }
    // Builds a managed array by copying the vector's bytes, with sizeof(T) as the element size. T
    // must therefore be plain data laid out like the managed element type: three Float3 values
    // become one block of 36 bytes.
    template<class T>
    static Managed::Ref<System::Array> Array(ScriptingClassPtr klass, const std::vector<T>& values)
    {
        Managed::Ref<System::Array> array(ScriptingArrayNew(klass, int32_t(sizeof(T)), int64_t(values.size())));
        // An empty array has no element 0 to take the address of, so the copy is skipped for it.
        if (!values.empty())
            std::memcpy(ScriptingArrayElementPtr(array.Get(), 0, int32_t(sizeof(T))), values.data(), values.size() * sizeof(T));
        return array;
    }
    // The reverse of Array. T must have the size of the array's elements, as the bytes are copied
    // unconverted. The values are copied out, so callers can pass an array held only by a
    // temporary reference that dies at the end of the statement.
    template<class T>
    static std::vector<T> Values(ScriptingArrayPtr array)
    {
        std::vector<T> values(size_t(ScriptingArrayLength(array)));
        if (!values.empty())
            std::memcpy(values.data(), ScriptingArrayElementPtr(array, 0, int32_t(sizeof(T))), values.size() * sizeof(T));
        return values;
    }
    // The element class for index arrays, matching the int32_t values that Array copies into them.
    static ScriptingClassPtr IntClass() { return ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "Int32"); }

    std::vector<Mesh*> m_Meshes;
};

// Two packed floats, 8 bytes without padding, so that an array of two-component vectors can be
// copied into a vector of these in one piece.
struct Float2
{
    float x, y;
};
struct Float3
{
    float x, y, z;
};

// Lets a test tell two outcomes apart by one string: "nothing raised" when the call returns
// normally, and the exception's own message, which is empty for a destroyed receiver, when it
// raises.
template<class Call>
std::string MeshNullReferenceMessage(Call&& call)
{
    return MessageRaisedBy<System::NullReferenceException>(std::forward<Call>(call));
}

// Matches the whole text of an entry and ignores its log type, its position and repeats. A test
// that cares how many messages were logged has to look at the entry count as well.
bool Logged(const LogRecorder& log, const std::string& text)
{
    for (const auto& entry : log.entries)
        if (entry.first == text)
            return true;
    return false;
}
}

TEST_F(MeshBindingsTest, ChannelArraysGoInAndComeOutByChannelFormatAndDimension)
{
    Mesh* mesh = nullptr;
    Managed::Ref<VornaEngine::Mesh> managed = Make("channels", &mesh);
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    auto* set = RegisteredCall<SetChannelCall>("VornaEngine.Mesh::SetArrayForChannelImpl");
    auto* get = RegisteredCall<GetChannelCall>("VornaEngine.Mesh::GetAllocArrayFromChannelImpl");
    auto* has = RegisteredCall<HasChannelCall>("VornaEngine.Mesh::HasChannel");
    ASSERT_NE(nullptr, set);
    ASSERT_NE(nullptr, get);

    // Positions go in first because they give the mesh its vertex count; the arrays for the other
    // channels below bring the same three elements.
    const std::vector<Float3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    set(managed.Get(), 0, 0, 3, Array(classes.vector3, positions).Get(), 3);
    EXPECT_EQ(3, RegisteredCall<SelfIntCall>("VornaEngine.Mesh::get_vertexCount")(managed.Get()));
    const std::vector<Float3> read = Values<Float3>(Managed::Ref<System::Array>(get(managed.Get(), 0, 0, 3)).Get());
    ASSERT_EQ(3u, read.size());
    EXPECT_EQ(1.0f, read[1].x);

    // uv3 (channel 5) with three components; read back as two drops the third.
    const std::vector<Float3> uv = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    set(managed.Get(), 5, 0, 3, Array(classes.vector3, uv).Get(), 3);
    EXPECT_TRUE(has(managed.Get(), 5));
    EXPECT_EQ(3, mesh->GetVertexData().GetChannel(5).dimension);
    const std::vector<Float2> uv2 = Values<Float2>(Managed::Ref<System::Array>(get(managed.Get(), 5, 0, 2)).Get());
    ASSERT_EQ(3u, uv2.size());
    // Vertex 1 was written as (4, 5, 6), so its first two components are (4, 5). Copying the
    // stored floats without stepping over each third component would pair them as (1, 2), (3, 4)
    // and give 4 here.
    EXPECT_EQ(5.0f, uv2[1].y);
    // Dimensions other than 2, 3 or 4 set nothing and read null.
    set(managed.Get(), 4, 0, 1, Array(classes.vector3, uv).Get(), 3);
    EXPECT_FALSE(has(managed.Get(), 4));
    EXPECT_EQ(nullptr, get(managed.Get(), 3, 0, 5));
    // An index below the channel range is answered with false.
    EXPECT_FALSE(has(managed.Get(), -1));

    // Colours: a non-zero format is 4-byte colours, format 0 float colours.
    const std::vector<ColorRGBA32> bytes = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 51}};
    set(managed.Get(), 2, 1, 4, Array(classes.color32, bytes).Get(), 3);
    const std::vector<ColorRGBAf> floats = Values<ColorRGBAf>(Managed::Ref<System::Array>(get(managed.Get(), 2, 0, 4)).Get());
    ASSERT_EQ(3u, floats.size());
    // The alpha byte 51 comes out as 51 / 255 = 0.2 when format 0 asks for float colours, so the
    // read converts from the stored format.
    EXPECT_FLOAT_EQ(0.2f, floats[2].a);
    const std::vector<ColorRGBA32> back = Values<ColorRGBA32>(Managed::Ref<System::Array>(get(managed.Get(), 2, 1, 4)).Get());
    ASSERT_EQ(3u, back.size());
    // Read with the byte format, the same channel still gives 51: the float read before it left
    // the stored colours alone.
    EXPECT_EQ(51, back[2].a);

    // A null array removes the channel.
    set(managed.Get(), 2, 1, 4, nullptr, 0);
    EXPECT_FALSE(has(managed.Get(), 2));
}

TEST_F(MeshBindingsTest, IndexListsWithSubMeshMinusOne)
{
    Managed::Ref<VornaEngine::Mesh> managed = Make("indices");
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    // Four vertices, so that index 3 of the quad written later is in range.
    const std::vector<Float3> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    RegisteredCall<SetChannelCall>("VornaEngine.Mesh::SetArrayForChannelImpl")(managed.Get(), 0, 0, 3,
                                                                               Array(classes.vector3, positions).Get(), 4);
    // Starting from three sub-meshes makes the effect of writing to sub-mesh -1 visible: the whole
    // mesh becomes one list and the count falls from 3 to 1.
    RegisteredCall<SetIntCall>("VornaEngine.Mesh::set_subMeshCount")(managed.Get(), 3);
    const std::vector<int32_t> triangle = {0, 1, 2};
    RegisteredCall<SetTrianglesCall>("VornaEngine.Mesh::SetTrianglesImpl")(managed.Get(), -1, Array(IntClass(), triangle).Get(), 3,
                                                                           true);
    EXPECT_EQ(1, RegisteredCall<SelfIntCall>("VornaEngine.Mesh::get_subMeshCount")(managed.Get()));
    auto* getTriangles = RegisteredCall<GetIndicesCall>("VornaEngine.Mesh::GetTrianglesImpl");
    EXPECT_EQ(triangle, Values<int32_t>(Managed::Ref<System::Array>(getTriangles(managed.Get(), -1)).Get()));

    // Raising the count keeps what sub-mesh 0 holds; the last check of this test still finds its
    // triangle.
    RegisteredCall<SetIntCall>("VornaEngine.Mesh::set_subMeshCount")(managed.Get(), 2);
    const std::vector<int32_t> quad = {0, 1, 2, 3};
    RegisteredCall<SetIndicesCall>("VornaEngine.Mesh::SetIndicesImpl")(managed.Get(), 1, kPrimitiveQuads, Array(IntClass(), quad).Get(),
                                                                       4, true);
    // GetIndicesImpl returns the list in the sub-mesh's own topology, so the quad comes back as
    // the four indices that were written.
    EXPECT_EQ(quad, Values<int32_t>(Managed::Ref<System::Array>(
                                        RegisteredCall<GetIndicesCall>("VornaEngine.Mesh::GetIndicesImpl")(managed.Get(), 1))
                                        .Get()));
    // Reading triangles from sub-mesh -1 joins all sub-meshes in order and turns other topologies
    // into triangles. Sub-mesh 0 gives 0, 1, 2, and the quad 0, 1, 2, 3 is split along its 0-2
    // diagonal into 0, 1, 2 and 0, 2, 3, nine indices in total.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0, 2, 3}),
              Values<int32_t>(Managed::Ref<System::Array>(getTriangles(managed.Get(), -1)).Get()));
}

TEST_F(MeshBindingsTest, PrintersAndTheirContexts)
{
    Mesh* mesh = nullptr;
    Managed::Ref<VornaEngine::Mesh> managed = Make("Rider Body", &mesh);
    LogRecorder log;
    RegisteredCall<PrintChannelCall>("VornaEngine.Mesh::PrintErrorCantAccessMesh")(managed.Get(), 5);
    RegisteredCall<SelfCall>("VornaEngine.Mesh::PrintErrorCantAccessMeshForIndices")(managed.Get());
    EXPECT_TRUE(Logged(log, "Not allowed to access uv3 on mesh 'Rider Body'"));
    EXPECT_TRUE(Logged(log, "Not allowed to access triangles/indices on mesh 'Rider Body'"));

    // From here the managed object outlives its native mesh, which makes it the destroyed receiver
    // for the calls below.
    Destroy(mesh);
    log.entries.clear();
    // The four calls share one lambda, so a raise from one of them would skip the rest and change
    // the returned message; the log checks that follow show that the first three got as far as
    // reporting.
    EXPECT_EQ("nothing raised", MeshNullReferenceMessage([&] {
                  RegisteredCall<SelfCall>("VornaEngine.Mesh::PrintErrorBadSubmeshIndexTriangles")(managed.Get());
                  RegisteredCall<SelfCall>("VornaEngine.Mesh::PrintErrorBadSubmeshIndexIndices")(managed.Get());
                  // The sign of the count is checked before the receiver is looked at, so -1 ends
                  // in a log entry even though the mesh is gone.
                  RegisteredCall<SetIntCall>("VornaEngine.Mesh::set_subMeshCount")(managed.Get(), -1);
                  RegisteredCall<SelfCall>("VornaEngine.Mesh::Optimize")(managed.Get());
              }));
    EXPECT_TRUE(Logged(log, "Failed getting triangles. Submesh index is out of bounds."));
    EXPECT_TRUE(Logged(log, "Failed getting indices. Submesh index is out of bounds."));
    EXPECT_TRUE(Logged(log, "subMeshCount can't be set to negative value"));
    // Every other call unwraps its receiver first.
    EXPECT_EQ("", MeshNullReferenceMessage([&] { RegisteredCall<SelfIntCall>("VornaEngine.Mesh::get_vertexCount")(managed.Get()); }));
    // A count of 2 passes the sign check, so this call goes on to unwrap the destroyed receiver
    // and raises, where -1 above had stopped earlier.
    EXPECT_EQ("", MeshNullReferenceMessage([&] { RegisteredCall<SetIntCall>("VornaEngine.Mesh::set_subMeshCount")(managed.Get(), 2); }));
}

TEST_F(MeshBindingsTest, ReadableOnlyRecalculationAndMarkDynamic)
{
    Mesh* mesh = nullptr;
    Managed::Ref<VornaEngine::Mesh> managed = Make("Locked", &mesh);
    mesh->SetIsReadable(false);
    LogRecorder log;
    RegisteredCall<SelfCall>("VornaEngine.Mesh::RecalculateNormals")(managed.Get());
    RegisteredCall<SelfCall>("VornaEngine.Mesh::RecalculateBounds")(managed.Get());
    RegisteredCall<SelfCall>("VornaEngine.Mesh::MarkDynamic")(managed.Get());
    EXPECT_TRUE(Logged(log, "Not allowed to call RecalculateNormals() on mesh 'Locked'"));
    EXPECT_TRUE(Logged(log, "Not allowed to call RecalculateBounds() on mesh 'Locked'"));
    // Three calls but two entries: MarkDynamic turns an unreadable mesh away without a message,
    // and only the flag checked next shows that it did nothing.
    EXPECT_EQ(2u, log.entries.size());
    EXPECT_EQ(0, mesh->GetStateFlags() & Mesh::kDynamic);
    mesh->SetIsReadable(true);
    RegisteredCall<SelfCall>("VornaEngine.Mesh::MarkDynamic")(managed.Get());
    // The same call takes effect once the mesh is readable, so readability alone decided the
    // earlier outcome.
    EXPECT_EQ(Mesh::kDynamic, mesh->GetStateFlags() & Mesh::kDynamic);
}

TEST_F(MeshBindingsTest, ClearKeepingTheLayoutAndCreate)
{
    Mesh* mesh = nullptr;
    Managed::Ref<VornaEngine::Mesh> managed = Make("cleared", &mesh);
    const std::vector<Float3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto* set = RegisteredCall<SetChannelCall>("VornaEngine.Mesh::SetArrayForChannelImpl");
    set(managed.Get(), 0, 0, 3, Array(GetCommonScriptingClasses().vector3, positions).Get(), 3);
    set(managed.Get(), 1, 0, 3, Array(GetCommonScriptingClasses().vector3, positions).Get(), 3);
    // The argument true asks for the vertex layout to be kept: the vertices go, but the channels
    // that were set remain declared.
    RegisteredCall<ClearCall>("VornaEngine.Mesh::Clear")(managed.Get(), true);
    EXPECT_EQ(0u, mesh->GetVertexCount());
    // Mask 3 has bits 0 and 1 set, the positions and the channel 1 array written above.
    EXPECT_EQ(3u, mesh->GetChannelMask());
    // HasChannel answers from the layout, so it is true here with no vertices left.
    EXPECT_TRUE(RegisteredCall<HasChannelCall>("VornaEngine.Mesh::HasChannel")(managed.Get(), 1));

    // Taking the class from an existing wrapper gives a second managed object of the same type,
    // which Internal_Create then has to bind to a native mesh of its own.
    Managed::Ref<System::Object> fresh(ScriptingObjectNew(ScriptingObjectGetClass(managed.Get())));
    RegisteredCall<SelfCall>("VornaEngine.Mesh::Internal_Create")(fresh.Get());
    // The cached pointer is read as an Object first and only then cast down to Mesh; the class ID
    // check below confirms the second step.
    auto* created = static_cast<Mesh*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(fresh.Get())));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(Mesh::kClassID, created->GetClassID());
    EXPECT_NE(0u, created->GetMeshHandle());
    // This mesh came from the engine call and not from Make, so it has to be listed here to be
    // destroyed in TearDown.
    m_Meshes.push_back(created);
}

// The managed class's members over the same calls: a mesh made by the managed constructor, whole
// channel arrays (float and packed colours, both coordinate sets, tangents), triangles and strip
// indices per sub-mesh, bounds and the sub-mesh count.
TEST_F(MeshBindingsTest, TheManagedMembersCarryWholeArraysPerChannelAndSubMesh)
{
    Managed::Ref<VornaEngine::Mesh> made = VornaEngine::Mesh::Create();
    // The managed constructor makes the native mesh itself. The test fetches it to put it in
    // m_Meshes, after the null check so that TearDown never gets a null entry.
    Object* native = static_cast<Object*>(GetCachedPtrFromScriptingObject(made.Get()));
    ASSERT_NE(nullptr, native);
    m_Meshes.push_back(static_cast<Mesh*>(native));

    Managed::Ref<System::Array> positions = System::Array::NewOf<VornaEngine::Vector3>(4);
    const VornaEngine::Vector3 corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, -1}, {0, 1, 3}};
    for (int32_t i = 0; i < 4; ++i)
        positions->At<VornaEngine::Vector3>(i) = corners[i];
    made->SetVertices(positions.Get());
    ASSERT_EQ(4, made->GetVertexCount());
    EXPECT_FLOAT_EQ(-1.0f, made->GetVertices()->At<VornaEngine::Vector3>(2).z);

    Managed::Ref<System::Array> colors = System::Array::NewOf<VornaEngine::Color32>(4);
    colors->At<VornaEngine::Color32>(1) = VornaEngine::Color32{255, 0, 51, 255};
    made->SetColors32(colors.Get());
    EXPECT_EQ(51, made->GetColors32()->At<VornaEngine::Color32>(1).b);
    // The packed blue value 51 read through the float property is 51 / 255 = 0.2; one colour
    // channel serves both properties.
    EXPECT_FLOAT_EQ(0.2f, made->GetColors()->At<VornaEngine::Color>(1).b);
    Managed::Ref<System::Array> uv2 = System::Array::NewOf<VornaEngine::Vector2>(4);
    uv2->At<VornaEngine::Vector2>(3) = VornaEngine::Vector2{0.5f, 0.75f};
    made->SetUV2(uv2.Get());
    // The second coordinate set can exist without the first: setting uv2 declares its own channel
    // and leaves uv absent.
    EXPECT_TRUE(made->HasChannel(VornaEngine::Mesh::kChannelUV2));
    EXPECT_FALSE(made->HasChannel(VornaEngine::Mesh::kChannelUV));
    EXPECT_FLOAT_EQ(0.75f, made->GetUV2()->At<VornaEngine::Vector2>(3).y);
    Managed::Ref<System::Array> tangents = System::Array::NewOf<VornaEngine::Vector4>(4);
    tangents->At<VornaEngine::Vector4>(0) = VornaEngine::Vector4{1, 0, 0, -1};
    // Tangents carry four components, and the sign in w has to survive the round trip.
    made->SetTangents(tangents.Get());
    EXPECT_FLOAT_EQ(-1.0f, made->GetTangents()->At<VornaEngine::Vector4>(0).w);

    // Both sub-meshes must exist before a list is written to index 1.
    made->SetSubMeshCount(2);
    Managed::Ref<System::Array> triangles = System::Array::NewOf<int32_t>(3);
    // Element 0 keeps the zero a new array starts with, so the list reads 0, 1, 2.
    triangles->At<int32_t>(1) = 1;
    triangles->At<int32_t>(2) = 2;
    made->SetTrianglesOf(triangles.Get(), 1);
    Managed::Ref<System::Array> strip = System::Array::NewOf<int32_t>(4);
    for (int32_t i = 0; i < 4; ++i)
        strip->At<int32_t>(i) = i;
    made->SetIndices(strip.Get(), VornaEngine::Mesh::kTopologyTriangleStrip, 0);
    ASSERT_EQ(2, made->GetSubMeshCount());
    EXPECT_EQ(4, made->GetIndices(0)->GetLength());
    // A strip of n indices makes n - 2 triangles, so these four give two triangles and six
    // indices, while GetIndices above returns the strip as it was written.
    EXPECT_EQ(6, made->GetTrianglesOf(0)->GetLength()) << "the strip as two triangles";
    EXPECT_EQ(3, made->GetTrianglesOf(1)->GetLength());
    // All sub-meshes together: six indices from the strip and three from the triangle list.
    EXPECT_EQ(9, made->GetTriangles()->GetLength());

    made->RecalculateBounds();
    const VornaEngine::Bounds bounds = made->GetBounds();
    // The corners span 0 to 2 in x, centre 1, and -1 to 3 in z, centre 1 with an extent of 2,
    // since extents are half sizes.
    EXPECT_FLOAT_EQ(1.0f, bounds.center.x);
    EXPECT_FLOAT_EQ(1.0f, bounds.center.z);
    EXPECT_FLOAT_EQ(2.0f, bounds.extents.z);
}

// Value types of the managed combine records' layouts, so that record arrays have their
// element sizes.
namespace MeshCombineRecords
{
VORNA_DECLARE_ASSEMBLY(RecordAssembly)
struct CombineRecord
{
    // The instance ID of the source mesh; 0 names none. The engine reads these records as raw
    // memory, so the order and size of the fields are fixed: two integers and sixteen floats, 72
    // bytes.
    int32_t mesh;
    int32_t subMesh;
    float transform[16];
};
// Three integers, a matrix and two four-float vectors, 108 bytes. The tests fill in the mesh, the
// transform and the two vectors and leave the other fields zero.
struct BatchMeshRecord
{
    int32_t mesh;
    int32_t renderer;
    int32_t additionalStreams;
    float transform[16];
    float lightmapScaleOffset[4];
    float realtimeLightmapScaleOffset[4];
};
// Four integers and a matrix, 80 bytes. vertexOffset is where the piece's vertices begin in the
// combined mesh.
struct BatchSubMeshRecord
{
    int32_t mesh;
    int32_t vertexOffset;
    int32_t gameObject;
    int32_t subMesh;
    float transform[16];
};
VORNA_ASSEMBLY(RecordAssembly, "MeshCombineRecords.dll")
} // namespace MeshCombineRecords
VORNA_DECLARE_VALUE_TYPE(MeshCombineRecords::CombineRecord)
VORNA_DECLARE_VALUE_TYPE(MeshCombineRecords::BatchMeshRecord)
VORNA_DECLARE_VALUE_TYPE(MeshCombineRecords::BatchSubMeshRecord)

VORNA_VALUE_TYPE_BEGIN(MeshCombineRecords::CombineRecord, "MeshCombineRecords", "CombineRecord",
                       MeshCombineRecords::RecordAssembly, Managed::kClassPublic)
VORNA_CLASS_END
VORNA_VALUE_TYPE_BEGIN(MeshCombineRecords::BatchMeshRecord, "MeshCombineRecords", "BatchMeshRecord",
                       MeshCombineRecords::RecordAssembly, Managed::kClassPublic)
VORNA_CLASS_END
VORNA_VALUE_TYPE_BEGIN(MeshCombineRecords::BatchSubMeshRecord, "MeshCombineRecords", "BatchSubMeshRecord",
                       MeshCombineRecords::RecordAssembly, Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
using MeshCombineRecords::BatchMeshRecord;
using MeshCombineRecords::BatchSubMeshRecord;
using MeshCombineRecords::CombineRecord;

// Gives the managed class of a record type declared with the macros above. The const is cast away
// because the scripting functions take a non-const class pointer.
template<class T>
ScriptingClassPtr RecordClass()
{
    return const_cast<ScriptingClassPtr>(&Managed::ClassOf<T>::Get());
}

// Fills a mesh with a unit quad in the z = 0 plane, two triangles sharing the 0-2 diagonal. Vertex
// 2 is (1, 1, 0), the corner the combine tests follow through their transforms.
void FillQuad(Mesh& mesh)
{
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetTrianglesChecked(triangles, 6, 0, kPrimitiveTriangles, true);
}

// Writes a translation along x in the matrix's own storage order. The parameter is a reference to
// an array, so sizeof(out) is the full 64 bytes and not the size of a pointer.
void Translation(float (&out)[16], float x)
{
    const Matrix4x4f m = Matrix4x4f().SetTranslate(Vector3f(x, 0, 0));
    std::memcpy(out, m.m_Data, sizeof(out));
}

// Copies the list out of temporary memory into a standard vector, which can be returned and
// compared with an expected list directly.
std::vector<int32_t> SubMeshIndices(const Mesh& mesh, uint32_t subMesh)
{
    dynamic_array<int32_t> indices(kMemTempAlloc);
    mesh.GetIndices(indices, subMesh);
    return std::vector<int32_t>(indices.begin(), indices.end());
}
} // namespace

TEST_F(MeshBindingsTest, CombineMeshesReadsTheManagedRecords)
{
    using CombineCall = void(ScriptingObjectPtr, ScriptingArrayPtr, bool, bool);
    Mesh* source = nullptr;
    Mesh* target = nullptr;
    Make("quad", &source);
    Managed::Ref<VornaEngine::Mesh> managedTarget = Make("target", &target);
    FillQuad(*source);
    // The records start zeroed, so subMesh is 0 in each without being set.
    std::vector<CombineRecord> records(3);
    records[0].mesh = source->GetInstanceID();
    Translation(records[0].transform, 0);
    records[1].mesh = source->GetInstanceID();
    Translation(records[1].transform, 5);
    records[2].mesh = 0; // names nothing: skipped with the null warning
    LogRecorder log;
    RegisteredCall<CombineCall>("VornaEngine.Mesh::CombineMeshes")(managedTarget.Get(), Array(RecordClass<CombineRecord>(), records).Get(), true,
                                                                   true);
    // The number is the record's position in the array, counted from 0.
    EXPECT_TRUE(Logged(log, "Combine mesh instance 2 is null."));
    ASSERT_EQ(8u, target->GetVertexCount());
    // Both quads end up in one sub-mesh. The second one's indices are raised by the four vertices
    // before it: 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), SubMeshIndices(*target, 0));
    std::vector<Vector3f> positions(8);
    target->GetVertices(positions.data());
    // Index 6 is vertex 2 of the second quad, (1, 1, 0) moved by 5 in x.
    EXPECT_EQ(Vector3f(6, 1, 0), positions[6]);
    // Combining also updates the bounds: x runs from 0 to 6 and y from 0 to 1, which puts the
    // centre at (3, 0.5, 0).
    EXPECT_EQ(Vector3f(3, 0.5f, 0), target->GetLocalAABB().m_Center);
}

TEST_F(MeshBindingsTest, StaticBatchingMakesAnUnreadableMeshOfSubMeshesPerPiece)
{
    using CombineVerticesCall = ScriptingObjectPtr(ScriptingArrayPtr, ScriptingStringPtr);
    using CombineIndicesCall = void(ScriptingArrayPtr, ScriptingObjectPtr);
    Mesh* a = nullptr;
    Mesh* b = nullptr;
    Make("a", &a);
    Make("b", &b);
    FillQuad(*a);
    FillQuad(*b);
    std::vector<BatchMeshRecord> meshes(2);
    for (int i = 0; i < 2; ++i)
    {
        meshes[i].mesh = (i == 0 ? a : b)->GetInstanceID();
        Translation(meshes[i].transform, float(i * 10));
        // Both vectors become (1, 1, 0, 0): scale one, offset zero.
        for (int k = 0; k < 4; ++k)
            meshes[i].lightmapScaleOffset[k] = meshes[i].realtimeLightmapScaleOffset[k] = k < 2 ? 1.0f : 0.0f;
    }
    Managed::Ref<System::String> name = System::String::New("Combined Mesh (root: scene)");
    // These calls take no receiver. The first makes the combined mesh and returns its managed
    // object, which the second needs in order to add the indices.
    ScriptingObjectPtr managed = RegisteredCall<CombineVerticesCall>("VornaEngine.StaticBatchingUtility::InternalCombineVertices")(
        Array(RecordClass<BatchMeshRecord>(), meshes).Get(), name.Get());
    ASSERT_NE(nullptr, managed);
    Mesh* combined = GetNativeObjectOrThrow<Mesh>(managed);
    m_Meshes.push_back(combined);
    EXPECT_STREQ("Combined Mesh (root: scene)", combined->GetName());
    EXPECT_EQ(8u, combined->GetVertexCount());
    std::vector<Vector3f> positions(8);
    combined->GetVertices(positions.data());
    // Vertex 2 of the second piece, (1, 1, 0) moved by 10 in x, stored after the four vertices of
    // the first piece.
    EXPECT_EQ(Vector3f(11, 1, 0), positions[6]);

    std::vector<BatchSubMeshRecord> subMeshes(2);
    for (int i = 0; i < 2; ++i)
    {
        subMeshes[i].mesh = (i == 0 ? a : b)->GetInstanceID();
        // The offsets have to follow the order of the vertex records: piece a starts at vertex 0
        // and piece b at 4.
        subMeshes[i].vertexOffset = i * 4;
        Translation(subMeshes[i].transform, float(i * 10));
    }
    RegisteredCall<CombineIndicesCall>("VornaEngine.StaticBatchingUtility::InternalCombineIndices")(
        Array(RecordClass<BatchSubMeshRecord>(), subMeshes).Get(), managed);
    ASSERT_EQ(2u, combined->GetSubMeshCount());
    // Here each piece keeps a sub-mesh of its own, and piece b's indices are shifted by its vertex
    // offset of 4.
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 4, 6, 7}), SubMeshIndices(*combined, 1));
    // The combined mesh is closed to script access although the native GetIndices call above could
    // still read its list, and its index data is marked to be kept.
    EXPECT_FALSE(combined->CanAccess());
    EXPECT_TRUE(combined->GetKeepIndices());
}
