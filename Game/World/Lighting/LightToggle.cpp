/*
 * Classifies one light and keeps its place in LevelLighting's vertex list up to date. Refresh runs
 * on enable and again when a rebuild visits the light, and the tear-down steps take it out.
 * LevelLighting reads the light, transform and active flag from here.
 */
#include "Game/World/Lighting/LightToggle.h"

#include "Game/GameClasses.h"
#include "Game/World/Lighting/LevelLighting.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"

void LightToggle::Refresh()
{
    // Leaves the list under the old kind first, or a light whose render mode has changed would
    // stay linked.
    if (kind == kVertexLight)
        LevelLighting::UnregisterVertexLight(this);
    if (!VornaEngine::Object::OperatorBool(light.Get()))
        light = GetComponent<VornaEngine::Light>();
    if (!VornaEngine::Object::OperatorBool(light.Get()))
        return;
    lightTransform = light->GetTransform();
    distance = 0.0f;
    active = GetGameObject()->GetActiveSelf();
    if (light->GetRenderMode() == LevelLighting::kVertexRenderMode)
    {
        kind = kVertexLight;
        // An inactive vertex light keeps its kind but stays unlisted until a Refresh finds it
        // active.
        if (active)
            LevelLighting::RegisterVertexLight(this);
    }
    else
        kind = light->GetType() == LevelLighting::kPointLightType ? kPointLight : kMainLight;
    if (!LevelLighting::s_KeepEngineLights)
        light->SetEnabled(false);
}

void LightToggle::OnDisable()
{
    active = false;
    // Does nothing for a vertex light, whose colour goes when it leaves the list.
    LevelLighting::ClearLightColour(kind);
    if (kind == kVertexLight)
        LevelLighting::UnregisterVertexLight(this);
}

void LightToggle::OnDestroy()
{
    active = false;
    // If OnDisable has already unlinked the entry, its cleared registered flag makes this return
    // at once.
    if (kind == kVertexLight)
        LevelLighting::UnregisterVertexLight(this);
}

VORNA_CLASS_BEGIN(LightToggle, "", "LightToggle", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(nextEntry);
    VORNA_FIELD(previousEntry);
    VORNA_FIELD(light);
    VORNA_FIELD(kind);
    VORNA_FIELD(distance);
    VORNA_FIELD(lightTransform);
    VORNA_FIELD(active);
    VORNA_FIELD(registered);
    VORNA_FIELD(slotIndex);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
VORNA_CLASS_END
