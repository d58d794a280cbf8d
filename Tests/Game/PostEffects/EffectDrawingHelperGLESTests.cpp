// The effects' drawing helpers on GLES: the cached grid meshes of quads and triangles (their
// split at the per-mesh capacity, their cache and its rebuild) and the immediate-mode screen quad.
#include "Game/PostEffects/GridMeshBuilders.h"
#include "Game/PostEffects/PostEffectBase.h"
#include "Game/PostEffects/PostEffectHelper.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"

namespace
{
using namespace posteffecttest;
using PostEffects::QuadMeshBuilder;
using PostEffects::TriangleMeshBuilder;

// The cast is unchecked, so the array must hold meshes and the index must be within its length.
// The result is a plain reference and not a Managed::Ref, so a caller that needs the mesh kept has
// to hold one itself.
VornaEngine::Mesh& MeshAt(System::Array& meshes, int32_t i)
{
    return *static_cast<VornaEngine::Mesh*>(meshes.GetRef(i));
}

// Runs the same size cases for either builder. The parameters are the vertices and indices one
// cell takes: 4 and 6 for a quad, 3 and 3 for a triangle. Only the last mesh of each set is
// inspected, since that is where the split and the remainder show.
template<class Builder>
void ExpectGrids(int32_t corners, int32_t indicesPerCell)
{
    struct Case
    {
        int32_t width, height;
        int32_t meshes, lastCells;
    };
    const int32_t c = Builder::kCellsPerMesh;
    // The sizes sit around the capacity: exactly c cells still fit one mesh, and c + 1 need a
    // second mesh holding a single cell. A width of 0 gives no cells and an empty array, not a
    // null one.
    const Case cases[] = {{1, 1, 1, 1}, {c, 1, 1, c}, {c + 1, 1, 2, 1}, {0, 5, 0, 0}};
    for (const Case& k : cases)
    {
        // The cache is static, so it is emptied first and every case really builds its meshes.
        Builder::DestroyMeshes();
        Managed::Ref<System::Array> meshes = Builder::GetGridMeshes(k.width, k.height);
        ASSERT_EQ(k.meshes, meshes->GetLength()) << k.width;
        EXPECT_EQ(k.width * k.height, Builder::currentCount);
        // An empty grid has no last mesh to look at.
        if (k.meshes == 0)
            continue;
        VornaEngine::Mesh& last = MeshAt(*meshes, k.meshes - 1);
        EXPECT_EQ(PostEffects::kPostEffectHideFlags, last.GetHideFlags());
        // The last mesh is sized for the cells it holds and not padded to the full capacity.
        ASSERT_EQ(k.lastCells * corners, last.GetVertexCount()) << k.width;
        ASSERT_EQ(k.lastCells * indicesPerCell, last.GetTriangles()->GetLength()) << k.width;
        // The last mesh's first cell is the one after every cell of the meshes before it.
        const int32_t cell = (k.meshes - 1) * c;
        // Cells are numbered row by row: the remainder by the width is the column and the quotient
        // is the row. For c + 1 cells in one row, the last mesh starts at cell c, which gives x =
        // c / (c + 1) and y = 0.
        const VornaEngine::Vector2 place{float(cell % k.width) / float(k.width), float(cell / k.width) / float(k.height)};
        Managed::Ref<System::Array> vertices = last.GetVertices();
        Managed::Ref<System::Array> cells = last.GetUV2();
        Managed::Ref<System::Array> corner = last.GetUV();
        for (int32_t v = 0; v < corners; ++v)
        {
            const VornaEngine::Vector3 p = vertices->At<VornaEngine::Vector3>(v);
            // All corners of a cell share one position, the cell's origin mapped from 0…1 to -1…1.
            // What tells them apart is the first UV set, so the cell has no area in its positions
            // alone.
            EXPECT_FLOAT_EQ(place.x * 2.0f - 1.0f, p.x) << k.width;
            EXPECT_FLOAT_EQ(place.y * 2.0f - 1.0f, p.y) << k.width;
            EXPECT_FLOAT_EQ(1.0f, p.z);
            EXPECT_FLOAT_EQ(place.x, cells->At<VornaEngine::Vector2>(v).x);
            // The low bit of the vertex number is u and the next one v: (0,0), (1,0), (0,1),
            // (1,1). A triangle uses the first three.
            EXPECT_FLOAT_EQ(float(v & 1), corner->At<VornaEngine::Vector2>(v).x) << v;
            EXPECT_FLOAT_EQ(float(v >> 1), corner->At<VornaEngine::Vector2>(v).y) << v;
        }
    }
    Builder::DestroyMeshes();
}

TEST_F(PostEffectGLESTest, GridMeshesSplitAtTheirCapacity)
{
    ExpectGrids<QuadMeshBuilder>(4, 6);
    ExpectGrids<TriangleMeshBuilder>(3, 3);
    Managed::Ref<System::Array> quads = QuadMeshBuilder::GetGridMeshes(1, 1);
    // The two triangles share the diagonal between corners 1 and 2.
    const int32_t expected[] = {0, 1, 2, 1, 2, 3};
    Managed::Ref<System::Array> indices = MeshAt(*quads, 0).GetTriangles();
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], indices->At<int32_t>(i));
    QuadMeshBuilder::DestroyMeshes();
}

TEST_F(PostEffectGLESTest, GridMeshesAreCachedUntilOneIsDestroyedOrTheSizeChanges)
{
    // One cell over the capacity gives two meshes, so that one can be destroyed while the other
    // stays alive.
    Managed::Ref<System::Array> first = QuadMeshBuilder::GetGridMeshes(QuadMeshBuilder::kCellsPerMesh + 1, 1);
    EXPECT_EQ(first.Get(), QuadMeshBuilder::GetGridMeshes(QuadMeshBuilder::kCellsPerMesh + 1, 1).Get()) << "a repeated size";
    // Swapping the sides keeps the product, and the product is what the cache compares.
    EXPECT_EQ(first.Get(), QuadMeshBuilder::GetGridMeshes(1, QuadMeshBuilder::kCellsPerMesh + 1).Get()) << "the same cell count";
    // The survivor is held for two reasons: to show that the rebuild does not reuse it, and to
    // destroy it by hand at the end.
    Managed::Ref<VornaEngine::Mesh> kept = &MeshAt(*first, 0);
    VornaEngine::Object::DestroyImmediateDefault(&MeshAt(*first, 1));
    // A single destroyed mesh is enough to make the whole set invalid.
    EXPECT_FALSE(QuadMeshBuilder::HasValidMeshes());
    // The size is the same as before, so only the destroyed mesh can have caused this rebuild.
    Managed::Ref<System::Array> rebuilt = QuadMeshBuilder::GetGridMeshes(QuadMeshBuilder::kCellsPerMesh + 1, 1);
    EXPECT_NE(first.Get(), rebuilt.Get());
    EXPECT_NE(kept.Get(), &MeshAt(*rebuilt, 0)) << "every mesh rebuilt";
    EXPECT_TRUE(QuadMeshBuilder::HasValidMeshes());
    Managed::Ref<System::Array> other = QuadMeshBuilder::GetGridMeshes(2, 2);
    EXPECT_NE(rebuilt.Get(), other.Get());
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(&MeshAt(*rebuilt, 0))) << "a rebuild drops the old meshes without destroying them";
    // Neither this mesh nor the kept one belongs to the cached set any more, so DestroyMeshes
    // would not reach them.
    VornaEngine::Object::DestroyImmediateDefault(&MeshAt(*rebuilt, 0));
    VornaEngine::Object::DestroyImmediateDefault(kept.Get());
    QuadMeshBuilder::DestroyMeshes();
    EXPECT_EQ(nullptr, QuadMeshBuilder::meshes.Get());
    EXPECT_FALSE(QuadMeshBuilder::HasValidMeshes());
    // The array is still held here, so its destroyed mesh can be asked and answers false.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&MeshAt(*other, 0))) << "destroyed";
    // The count of 2 × 2 cells outlives the meshes, so the count alone cannot tell whether the
    // cache is usable; HasValidMeshes has to be asked as well.
    EXPECT_EQ(4, QuadMeshBuilder::currentCount) << "kept by the destruction";
}

TEST_F(PostEffectGLESTest, TheScreenQuadDrawsTheSourceOverItsRectangle)
{
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    VornaEngine::Graphics::SetRenderTarget(Wrap<VornaEngine::RenderTexture>(*m_Target));
    // Clears colour to black so that a pixel outside the quad can be recognised by its zero
    // channels.
    VornaEngine::GL::Internal_Clear(false, true, VornaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    Managed::Ref<VornaEngine::Material> copy = Managed::New<VornaEngine::Material>();
    // Sepia changes the colours, so the frame also shows that the given material drew the quad and
    // not a plain copy.
    copy->ConstructWithShader(Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kSepiaShader))));
    PostEffects::PostEffectHelper::DrawScreenQuad(0.25f, 0.75f, 0.5f, 1.0f, Wrap<VornaEngine::RenderTexture>(source),
                                                  Wrap<VornaEngine::RenderTexture>(*m_Target), copy.Get());
    const std::vector<Pixel> pixels = ReadBackFrame("PostEffectScreenQuad");
    // Sepia of the source squeezed into x 16…47, y 32…63; its v runs opposite to y.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // The rectangle in pixels: 0.25 × 64 = 16, 0.75 × 64 = 48 and 0.5 × 64 = 32. Its upper
            // bound of 1.0 is the frame's own edge, so y needs no second test.
            const bool inside = x >= 16 && x < 48 && y >= 32;
            if (!inside)
            {
                // Channels are unsigned, so their sum is zero only if all three are.
                EXPECT_EQ(0, At(pixels, x, y)[0] + At(pixels, x, y)[1] + At(pixels, x, y)[2]) << x << "," << y;
                continue;
            }
            // The half addresses pixel centres. Row 32 reads v = 0.984 and row 63 reads v = 0.016,
            // which is the reversal. The quad is half the frame's size, so each step covers two
            // source texels.
            const Rgb t = Sample(texels, (float(x - 16) + 0.5f) / 32.0f, 1.0f - (float(y - 32) + 0.5f) / 32.0f);
            const float luma = t.r * 0.299f + t.g * 0.587f + t.b * 0.114f;
            // The tone is one luma with a fixed shift per channel: luma 0.5 gives 0.691, 0.446 and
            // 0.279.
            const Pixel want{ToByte(luma + 0.191f), ToByte(luma - 0.054f), ToByte(luma - 0.221f), 255};
            EXPECT_TRUE(Near(At(pixels, x, y), want, 2)) << x << "," << y << ": " << Describe(At(pixels, x, y)) << " for " << Describe(want);
        }
}
TEST_F(PostEffectGLESTest, TheCameraFacingQuadFillsTheViewAtItsDistance)
{
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    VornaEngine::GameObject& viewer = NewEffectObject();
    VornaEngine::Camera& camera = *viewer.AddComponentOfType<VornaEngine::Camera>();
    Managed::Ref<VornaEngine::Material> copy = Managed::New<VornaEngine::Material>();
    copy->ConstructWithShader(Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kSepiaShader))));
    // The quad's size grows with its distance, so it covers the whole view. The target is not
    // cleared first, and a gap would show up among the wrong pixels.
    PostEffects::PostEffectHelper::DrawCameraFacingQuad(2.0f, Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target),
                                                        copy.Get(), &camera);
    const std::vector<Pixel> pixels = ReadBackFrame("PostEffectCameraFacingQuad");
    // The quad's corners meet the frustum's at that distance; its texture runs upside down.
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            // The quad is as large as the source, so pixels map one to one: row 0 reads texel row
            // 63.
            const Rgb t = Sample(texels, (float(x) + 0.5f) / kSize, 1.0f - (float(y) + 0.5f) / kSize);
            const float luma = t.r * 0.299f + t.g * 0.587f + t.b * 0.114f;
            return Rgb{luma + 0.191f, luma - 0.054f, luma - 0.221f};
        },
        2, first);
    EXPECT_EQ(0, wrong) << first;
}
} // namespace
