/*
 * Makes the sun's game object, turns it, adds a directional Light and hands the finished object to
 * the scene.
 */
#include "Tools/ContentBuilder/LightContent.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/SceneContent.h"

bool AddSunLight(SceneContent& scene)
{
    GameObject& gameObject = scene.CreateGameObject(kSunLightName, nullptr, kSunLightPosition);
    // EulerToQuaternion takes radians: 50 and -30 degrees become about 0.873 and -0.524.
    constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
    gameObject.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(kSunLightEulerDegrees * kDegreesToRadians));
    auto* light = static_cast<Light*>(AddComponentByClassID(gameObject, Light::kClassID));
    if (light == nullptr)
    {
        ErrorString("The sun light could not be added.");
        return false;
    }
    light->GetWritableLightData().m_Type = kLightDirectional;
    light->SetColor(kSunLightColor);
    light->SetIntensity(kSunLightIntensity);
    // Comes last, so a sun whose light could not be added is not handed over.
    return scene.AddHierarchy(gameObject);
}
