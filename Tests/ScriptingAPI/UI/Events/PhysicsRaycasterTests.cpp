// The physics raycasters on Bullet and Box2D: 3D hits nearest first with their hit order counting
// on from the list, a layer the camera does not render, the main camera standing in and no camera
// at all, the camera's depth rank, and 2D hits carrying their renderer's sorting layer, which
// orders them before a nearer hit on a lower layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/Physics2DRaycaster.h"
#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::UI::EventSystem;
using VornaEngine::UI::Physics2DRaycaster;
using VornaEngine::UI::PhysicsRaycaster;
using VornaEngine::UI::RaycastResult;
using VornaEngine::UI::RaycastResultList;
using Strings = std::vector<std::string>;

namespace
{
// The pointer sits at the screen centre, so the ray of an unmoved camera runs straight along +z,
// the axis Box places its objects on. Cast adds its hits to m_Results, and the tests read them
// back from there.
class PhysicsRaycasterTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_Pointer = VornaEngine::UI::PointerEventRecord::Make(nullptr);
        m_Pointer->SetScreenPosition(Vector2{kScreenWidth / 2.0f, kScreenHeight / 2.0f});
        m_Results = Managed::New<RaycastResultList>();
    }
    // A camera at the origin looking along +z, drawn by nobody (only its rays count).
    template<class T>
    Managed::Ref<T> CameraWith(const char* name)
    {
        Managed::Ref<VornaEngine::Camera> camera = MakeObject(name)->AddComponentOfType<VornaEngine::Camera>();
        camera->SetEnabled(false);
        // The raycaster goes on the camera's own object, which is where it looks for its view
        // camera first. Being disabled does not stop that camera from supplying the ray and the
        // culling mask.
        return camera->GetGameObject()->AddComponentOfType<T>();
    }
    // C picks the physics world, BoxCollider for 3D or BoxCollider2D for 2D. A 3D box is one unit
    // deep around z, so one placed at 5 is struck on its front face at 4.5. The tests run a Frame
    // after placing boxes and before casting.
    template<class C>
    Managed::Ref<VornaEngine::GameObject> Box(const char* name, float z)
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name);
        object->AddComponentOfType<C>();
        object->GetTransform()->SetPosition(Vector3{0, 0, z});
        return object;
    }
    // Names come out in list order, so comparing them checks the order of the hits as well as
    // which objects were hit.
    Strings Names() const
    {
        Strings names;
        for (int32_t i = 0; i < m_Results->GetCount(); ++i)
            names.push_back(System::String::ToUTF8((*m_Results)[i].m_GameObject->GetName().Get()));
        return names;
    }

    Managed::Ref<VornaEngine::UI::PointerEventRecord> m_Pointer;
    Managed::Ref<RaycastResultList> m_Results;
};
}

TEST_F(PhysicsRaycasterTest, HitsComeNearestFirstOnTheLayersTheCameraRendersCountingOnFromTheList)
{
    Managed::Ref<PhysicsRaycaster> raycaster = CameraWith<PhysicsRaycaster>("camera");
    // Created in the order far, near, middle, so creation order cannot pass for distance order.
    Box<VornaEngine::BoxCollider>("far", 15);
    Box<VornaEngine::BoxCollider>("near", 5);
    Box<VornaEngine::BoxCollider>("middle", 10);
    Managed::Ref<VornaEngine::GameObject> hidden = Box<VornaEngine::BoxCollider>("hidden", 7);
    hidden->SetLayer(8);
    // This clears bit 8 alone. The hidden box at 7 would otherwise be listed between near at 5 and
    // middle at 10.
    raycaster->ViewCamera()->SetCullingMask(~(1 << 8));
    Frame();
    // Two entries already in the list make the new hits count from 2, so the three hits get orders
    // 2, 3 and 4. They are removed before Names runs, since it reads a game object from each entry
    // and these were given none.
    m_Results->Add(RaycastResult{});
    m_Results->Add(RaycastResult{});
    raycaster->Cast(m_Pointer.Get(), m_Results.Get());
    m_Results->RemoveAt(0);
    m_Results->RemoveAt(0);
    EXPECT_EQ(Names(), (Strings{"near", "middle", "far"}));
    ASSERT_EQ(m_Results->GetCount(), 3);
    const RaycastResult& first = (*m_Results)[0];
    EXPECT_EQ(first.m_HitOrder, 2.0f);
    EXPECT_EQ((*m_Results)[2].m_HitOrder, 4.0f);
    EXPECT_NEAR(first.m_HitPoint.z, 4.5f, 1e-3f);
    // Distance is measured from the near clip plane, not from the camera: a near plane at 0.3
    // would give 4.5 - 0.3 = 4.2.
    EXPECT_NEAR(first.m_Distance, 4.5f - raycaster->ViewCamera()->GetNearClipPlane(), 1e-3f);
    EXPECT_EQ(first.m_HitNormal, (Vector3{0, 0, -1}));
    EXPECT_EQ(first.m_Raycaster.Get(), raycaster.Get());
    // With no layer filter set, the effective mask is just the camera's culling mask. A filter
    // narrows it: bit 0 is in both masks, so 1 remains.
    EXPECT_EQ(raycaster->EffectiveLayerMask(), ~(1 << 8));
    raycaster->SetLayerFilter(VornaEngine::LayerMask{1 << 0});
    EXPECT_EQ(raycaster->EffectiveLayerMask(), 1);
}

TEST_F(PhysicsRaycasterTest, TheCameraOnTheObjectElseTheMainCameraElseNothingAndItsDepthRank)
{
    Managed::Ref<PhysicsRaycaster> raycaster = CameraWith<PhysicsRaycaster>("raycaster");
    raycaster->ViewCamera()->SetDepth(-1.5f);
    // The rank drops the fraction towards zero: -1.5 gives -1, where rounding down would give -2.
    // Likewise 3.9 gives 3 below.
    EXPECT_EQ(raycaster->CameraDepthRank(), -1);
    Box<VornaEngine::BoxCollider>("box", 5);
    // Only the camera component goes; the raycaster stays on its object and has to look elsewhere
    // for a camera.
    VornaEngine::Object::DestroyImmediate(raycaster->GetComponent<VornaEngine::Camera>().Get(), false);
    Frame();
    raycaster->Cast(m_Pointer.Get(), m_Results.Get());
    EXPECT_EQ(m_Results->GetCount(), 0) << "no camera";
    EXPECT_EQ(raycaster->CameraDepthRank(), PhysicsRaycaster::kNoCameraDepthRank);
    // Without a camera there is no culling mask to apply, and the result is -1, which has all bits
    // set.
    EXPECT_EQ(raycaster->EffectiveLayerMask(), -1);
    Managed::Ref<VornaEngine::Camera> main = MakeObject("main")->AddComponentOfType<VornaEngine::Camera>();
    main->GetGameObject()->SetTag(System::String::New("MainCamera").Get());
    main->SetDepth(3.9f);
    EXPECT_EQ(raycaster->ViewCamera().Get(), main.Get());
    EXPECT_EQ(raycaster->CameraDepthRank(), 3);
    raycaster->Cast(m_Pointer.Get(), m_Results.Get());
    EXPECT_EQ(Names(), Strings{"box"});
}

TEST_F(PhysicsRaycasterTest, A2DHitCarriesItsRenderersSortingLayerAndSortsBeforeANearerLowerOne)
{
    // The context's tag manager is replaced by one with known sorting layers, and the previous one
    // is kept to be put back at the end.
    Object* previous = GetManagerFromContext(kTagManagerSlot);
    auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    dynamic_array<SortingLayerEntry> layers(kMemTempAlloc);
    layers.push_back(SortingLayerEntry{"Default", 0});
    // The id 31 differs from the layer's position 1 in the list, so the check on m_SortingLayerId
    // below can tell an id from a position.
    layers.push_back(SortingLayerEntry{"Front", 31});
    tags->SetSortingLayers(layers);
    SetManagerInContext(kTagManagerSlot, tags);

    Managed::Ref<Physics2DRaycaster> raycaster = CameraWith<Physics2DRaycaster>("camera");
    Box<VornaEngine::BoxCollider2D>("near", 5);
    // Only the far box gets a renderer. The near one has none and must report layer 0 and rank 0.
    Managed::Ref<VornaEngine::GameObject> far = Box<VornaEngine::BoxCollider2D>("far", 20);
    Managed::Ref<VornaEngine::SpriteRenderer> renderer = far->AddComponentOfType<VornaEngine::SpriteRenderer>();
    renderer->SetSortingLayerName(System::String::New("Front").Get());
    renderer->SetSortingOrder(4);
    Frame();
    raycaster->Cast(m_Pointer.Get(), m_Results.Get());
    ASSERT_EQ(m_Results->GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        const RaycastResult& hit = (*m_Results)[i];
        // The cast's own order of the two hits is left open: expectations follow the object, and
        // only the hit order must equal the index.
        const bool isFar = hit.m_GameObject.Get() == far.Get();
        EXPECT_EQ(hit.m_SortingLayerId, isFar ? 31 : 0);
        EXPECT_EQ(hit.m_SortingRank, isFar ? 4 : 0);
        EXPECT_EQ(hit.m_Distance, isFar ? 20.0f : 5.0f);
        EXPECT_EQ(hit.m_HitOrder, float(i));
        EXPECT_EQ(hit.m_HitPoint.z, 0.0f);
    }
    // A negative comparison means a goes first, which makes the lambda the less-than that
    // std::sort needs. Far wins on its layer although its distance is 20 against 5.
    std::sort(m_Results->begin(), m_Results->end(),
              [](const RaycastResult& a, const RaycastResult& b) { return EventSystem::CompareRaycastResults(a, b) < 0; });
    EXPECT_EQ(Names(), (Strings{"far", "near"}));

    // The old manager goes back before the test's own is destroyed, so the context never points at
    // a destroyed object.
    SetManagerInContext(kTagManagerSlot, previous);
    DestroySingleObject(tags);
}
