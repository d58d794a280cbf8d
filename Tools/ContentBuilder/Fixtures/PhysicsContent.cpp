/*
 * Gives the ground a friction material and a box collider, then builds a crate under the world
 * with a body, a box, two scripts and a tap answer. The numbers come from one constant table that
 * GetPhysicsContentValues also hands out, so a reader of the table sees what was built. The
 * components are added and checked before their sizes and mass are set, and neither object is
 * placed in the level here.
 */
#include "Tools/ContentBuilder/Fixtures/PhysicsContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/TapAnswerContent.h"
#include "Tools/ContentBuilder/SampleScripts/CrateLanding.h"
#include "Tools/ContentBuilder/SampleScripts/MouseAnswer.h"

namespace
{
const PhysicsContentValues kPhysicsContent = {200.0f, 10.0f, 1.0f, 13, 0.6f, 3.0f, 1.0f};
}

const PhysicsContentValues& GetPhysicsContentValues()
{
    return kPhysicsContent;
}

bool AddPhysicsContent(SceneContent& scene, GameObject& world, GameObject& ground)
{
    const PhysicsContentValues& values = kPhysicsContent;
    PhysicMaterial& material = ProduceContentObject<PhysicMaterial>();
    material.SetName("Ground");
    material.m_DynamicFriction = values.groundFriction;
    material.m_StaticFriction = values.groundFriction;
    // The material joins the shared assets before the collider refers to it; a refusal returns
    // before the ground is changed.
    if (!scene.AddSharedAsset(material))
        return false;

    ground.SetLayer(uint32_t(values.groundLayer));
    auto* groundBox = static_cast<BoxCollider*>(AddComponentByClassID(ground, BoxCollider::kClassID));
    GameObject& crate = scene.CreateGameObject("Crate", &world, Vector3f(0.0f, values.crateHeight, 0.0f));
    auto* body = static_cast<Rigidbody*>(AddComponentByClassID(crate, Rigidbody::kClassID));
    auto* crateBox = static_cast<BoxCollider*>(AddComponentByClassID(crate, BoxCollider::kClassID));
    GameBehaviour* landing = AddContentScriptComponent(scene.GetBuild(), crate, &BmxSamples::CrateLanding::StaticClass());
    GameBehaviour* mouse = AddContentScriptComponent(scene.GetBuild(), crate, &BmxSamples::MouseAnswer::StaticClass());
    // One check covers all the components, and AddTapAnswer stands last so that it runs only on a
    // crate that has the rest.
    if (groundBox == nullptr || body == nullptr || crateBox == nullptr || landing == nullptr || mouse == nullptr ||
        !AddTapAnswer(scene, crate, "tapped"))
    {
        ErrorString("The physics content could not be added.");
        return false;
    }
    groundBox->SetSize(Vector3f(values.groundWidth, values.groundThickness, values.groundDepth));
    // The centre sinks by half the thickness: 1.0 gives -0.5, so the box spans -1 to 0 in the
    // ground's own space.
    groundBox->SetCenter(Vector3f(0.0f, -0.5f * values.groundThickness, 0.0f));
    groundBox->SetMaterial(&material);
    body->SetMass(values.crateMass);
    return true;
}
