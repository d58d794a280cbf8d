// The mesh effects: a shadow's copy behind the source (moved, recoloured, its alpha scaled by
// each vertex's), the outline's four passes in order, a disabled effect leaving the geometry
// alone while the position copy still applies, two shadows on one graphic, the offset clamp and
// the setters' marks, and the mesh route giving its streams back when the effect throws.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"
#include "ScriptingAPI/UI/Graphics/Outline.h"
#include "ScriptingAPI/UI/Graphics/PositionAsUV1.h"
#include "ScriptingAPI/UI/Graphics/Shadow.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Color32;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::UI::Outline;
using VornaEngine::UI::PositionAsUV1;
using VornaEngine::UI::Shadow;
using VornaEngine::UI::VertexHelper;
using UIFrameworkTests::CallCounter;
using UIFrameworkTests::TestGraphic;

namespace MeshEffectTests
{
// An effect whose vertex pass raises on each call, so the last test can check that an exception
// does not cost the mesh route its pooled lists.
class ThrowingEffect : public VornaEngine::UI::MeshEffectBase
{
    VORNA_CLASS(ThrowingEffect, VornaEngine::UI::MeshEffectBase)
public:
    // Overriding this one overload hides the base's others by name, so the using declaration below
    // brings them back; without it the call with a mesh in the last test would not compile.
    void ModifyMesh(VertexHelper*) override { Managed::Raise<System::InvalidOperationException>("The effect failed on purpose."); }
    using VornaEngine::UI::MeshEffectBase::ModifyMesh;
};
}

// ModifyMesh is overloaded, so its bare address would be ambiguous; the cast picks the overload
// that takes a VertexHelper.
VORNA_CLASS_BEGIN(MeshEffectTests::ThrowingEffect, "UIFrameworkTests", "ThrowingEffect", UIFrameworkTests::UIFrameworkTestAssembly,
                  Managed::kClassPublic)
    c.Method<static_cast<void (Self::*)(VornaEngine::UI::VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh").Override();
VORNA_CLASS_END

namespace
{
class MeshEffectTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Graphic = MakeWith<TestGraphic>("graphic", MakeCanvas("canvas")->GetGameObject().Get());
        m_Vertices = VertexHelper::Make();
    }
    void TearDown() override
    {
        // The helper's lists go back to their pools before the scene is torn down, so that the
        // next test does not start with lists still on loan.
        m_Vertices->ReleaseStreams();
        UIFrameworkScene::TearDown();
    }
    // A quad (x 0 to 10, y 0 to 10) of the vertex alpha, as four vertices and two triangles.
    VertexHelper& Quad(uint8_t alpha = 255)
    {
        // The tests call this repeatedly on one helper, and an effect may have left 12 vertices in
        // it. The triangles below name vertices 0 to 3, so the quad has to start from an empty
        // helper.
        m_Vertices->ResetStreams();
        const Color32 color{200, 100, 50, alpha};
        for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{0, 10, 0}, Vector3{10, 10, 0}, Vector3{10, 0, 0}})
            m_Vertices->PushVertexSimple(p, color, Vector2{p.x / 10, p.y / 10});
        // The corners run lower left, upper left, upper right, lower right. Effects that expand
        // the quad to a triangle list therefore give the corners 0, 1, 2, 2, 3, 0: six vertices,
        // with the upper right one at index 2 and the lower left one at index 0.
        m_Vertices->PushTriangle(0, 1, 2);
        m_Vertices->PushTriangle(2, 3, 0);
        return *m_Vertices;
    }
    // Adds the effect to the graphic's own object, so several calls stack several effects on the
    // same graphic.
    template<class T>
    Managed::Ref<T> Effect()
    {
        return m_Graphic->GetGameObject()->AddComponentOfType<T>();
    }
    Vector3 Position(int32_t i) { return m_Vertices->Positions()[i]; }
    Color32 ColorOf(int32_t i) { return m_Vertices->Colors()[i]; }

    Managed::Ref<TestGraphic> m_Graphic;
    Managed::Ref<VertexHelper> m_Vertices;
};
}

TEST_F(MeshEffectTest, AShadowDrawsAMovedTintedCopyFirstItsAlphaScaledByEachVertex)
{
    Managed::Ref<Shadow> shadow = Effect<Shadow>();
    for (const uint8_t alpha : {uint8_t(255), uint8_t(128)})
    {
        shadow->ModifyMesh(&Quad(alpha));
        // Six triangle corners, doubled: the shadow's copy fills 0 to 5 and the source 6 to 11.
        // The copy comes first so that the source is drawn over it. The offset is left at its
        // default here, which moves (10, 10) to (11, 9).
        ASSERT_EQ(m_Vertices->GetVertexCount(), 12);
        // The triangle list's third vertex is the quad's upper right corner.
        EXPECT_EQ(Position(2), (Vector3{11, 9, 0}));
        // Index 8 is 6 + 2, the same corner in the source's half, which has not moved.
        EXPECT_EQ(Position(8), (Vector3{10, 10, 0}));
        const Color32 shade = ColorOf(0), source = ColorOf(6);
        EXPECT_EQ(shade.r + shade.g + shade.b, 0);
        // The shade's own alpha comes out as 127. Scaled by a vertex alpha of 128 it is 127 * 128
        // / 255 = 63.7, cut to 63.
        EXPECT_EQ(shade.a, alpha == 255 ? 127 : 63);
        EXPECT_EQ(source.r, 200);
        EXPECT_EQ(source.a, alpha);
        // Index 2 lies in the shadow's half: the copy keeps the source's texture coordinates.
        EXPECT_EQ(m_Vertices->Uv0s()[2], (Vector2{1, 1}));
    }
    // Without the scaling the vertex alpha of 128 is ignored and the shade keeps its own 127.
    shadow->SetScaleByGraphicAlpha(false);
    shadow->ModifyMesh(&Quad(128));
    EXPECT_EQ(ColorOf(0).a, 127);
}

TEST_F(MeshEffectTest, AnOutlineDrawsFourShadowsInDiagonalOrderUnderTheSource)
{
    Managed::Ref<Outline> outline = Effect<Outline>();
    // Two different lengths, so that swapped axes would show in the expected corners.
    outline->SetShadeOffset(Vector2{2, 3});
    outline->ModifyMesh(&Quad());
    // Four shadow passes and the source, six vertices each. The outline copies only the source in
    // each pass; shadowing its own shadows as well would double the count every time.
    ASSERT_EQ(m_Vertices->GetVertexCount(), 30);
    // The first vertex of every pass: the quad's lower left corner, moved.
    const Vector3 expected[] = {{2, 3, 0}, {2, -3, 0}, {-2, 3, 0}, {-2, -3, 0}, {0, 0, 0}};
    for (int32_t pass = 0; pass < 5; ++pass)
        EXPECT_EQ(Position(pass * 6), expected[pass]) << pass;
    // Vertex 24 is 4 * 6, the first after the four shadow passes, and has the quad's own red.
    EXPECT_EQ(ColorOf(24).r, 200);
}

TEST_F(MeshEffectTest, DisabledShadowsLeaveTheGeometryWhileThePositionCopyStillApplies)
{
    Managed::Ref<Shadow> shadow = Effect<Shadow>();
    Managed::Ref<Outline> outline = Effect<Outline>();
    Managed::Ref<PositionAsUV1> positions = Effect<PositionAsUV1>();
    shadow->SetEnabled(false);
    outline->SetEnabled(false);
    positions->SetEnabled(false);
    shadow->ModifyMesh(&Quad());
    // Works on the helper the shadow has just had. A count still at 4 shows that neither effect
    // even expanded the quad to its six triangle corners.
    outline->ModifyMesh(m_Vertices.Get());
    EXPECT_EQ(m_Vertices->GetVertexCount(), 4);
    positions->ModifyMesh(m_Vertices.Get());
    VornaEngine::UIVertex vertex{};
    // The quad is still indexed, so vertex 2 is its upper right corner and uv1 holds that
    // position's x and y.
    m_Vertices->ReadVertex(vertex, 2);
    EXPECT_EQ(vertex.uv1, (Vector2{10, 10}));
}

TEST_F(MeshEffectTest, TwoShadowsOnAGraphicShadowEachOtherAndTheOffsetIsClamped)
{
    Managed::Ref<Shadow> first = Effect<Shadow>();
    Managed::Ref<Shadow> second = Effect<Shadow>();
    Frame();
    // The second shadow copies all that the first one left, its shadow included: 6 corners become
    // 12, then 24.
    EXPECT_EQ(VornaEngine::UI::GraphicElement::GetScratchMesh()->GetVertices()->GetLength(), 24);

    Managed::Ref<CallCounter> geometry = Managed::New<CallCounter>();
    m_Graphic->AddGeometryDirtiedListener(geometry->Callback().Get());
    // Each axis is clamped by itself to the range -600 to 600, and the clamped value is the one
    // stored.
    first->SetShadeOffset(Vector2{1000, -1000});
    EXPECT_EQ(first->GetShadeOffset(), (Vector2{600, -600}));
    EXPECT_EQ(geometry->calls, 1);
    // Equal to the stored offset, so nothing is marked.
    first->SetShadeOffset(Vector2{600, -600});
    EXPECT_EQ(geometry->calls, 1);
    // Unlike the offset, the colour and the alpha scaling mark the geometry even when the value
    // stays the same: 1 + 2 = 3.
    first->SetShadeColor(first->GetShadeColor());
    first->SetScaleByGraphicAlpha(true);
    EXPECT_EQ(geometry->calls, 3);
    // Disabling marks the geometry too, so the next frame rebuilds it with the first shadow alone:
    // 12 vertices.
    second->SetEnabled(false);
    EXPECT_EQ(geometry->calls, 4);
    Frame();
    EXPECT_EQ(VornaEngine::UI::GraphicElement::GetScratchMesh()->GetVertices()->GetLength(), 12);
}

TEST_F(MeshEffectTest, TheMeshRouteGivesItsStreamsBackAlsoWhenTheEffectThrows)
{
    Managed::Ref<MeshEffectTests::ThrowingEffect> effect = Effect<MeshEffectTests::ThrowingEffect>();
    Managed::Ref<VornaEngine::Mesh> mesh = VornaEngine::UI::GraphicElement::GetScratchMesh();
    auto& pool = VornaEngine::UI::ListPoolCache<Vector3>::Pool();
    // Warm: the helper's lists exist and wait in their pools.
    VertexHelper::Make()->ReleaseStreams();
    // The count is taken after the warm-up, because a list made for the first time during the
    // calls below would add to the waiting ones and hide or fake a difference.
    const int32_t waiting = pool.GetWaitingCount();
    EXPECT_THROW(effect->ModifyMesh(mesh.Get()), Managed::Thrown<System::InvalidOperationException>);
    EXPECT_EQ(pool.GetWaitingCount(), waiting);
    // A shadow through the mesh route: the quad's 6 triangle corners and their shadows.
    Managed::Ref<Shadow> shadow = Effect<Shadow>();
    effect->SetEnabled(false);
    // The mesh gets the indexed quad of four vertices; the shadow's mesh overload reads it into a
    // helper of its own and writes the result back to the same mesh.
    Quad().FillMesh(mesh.Get());
    shadow->ModifyMesh(mesh.Get());
    EXPECT_EQ(mesh->GetVertices()->GetLength(), 12);
    EXPECT_EQ(pool.GetWaitingCount(), waiting);
}
