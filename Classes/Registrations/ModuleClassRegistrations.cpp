#include "Classes/Registrations/ModuleClassRegistrations.h"

#include "Game/GameClasses.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/FlareLayer.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/Projector.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/CloudServices/CloudWebServicesManager.h"
#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/Renderer/ParticleRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIElement.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/GUITexture.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace EngineClasses
{
template<class T>
constexpr EngineClassEntry Entry()
{
    return {T::kClassID, T::kClassName, &T::StaticRegisterClassID};
}

const EngineClassEntry kEntries[] = {
    Entry<Object>(),
    Entry<RenderSettings>(),
    Entry<LevelGameManager>(),
    Entry<GameManager>(),
    Entry<QualitySettings>(),
    Entry<GlobalGameManager>(),
    Entry<MeshFilter>(),
    Entry<Vorna::Component>(),
    Entry<EditorExtension>(),
    Entry<SkinnedMeshRenderer>(),
    Entry<Renderer>(),
    Entry<TrailRenderer>(),
    Entry<LineRenderer>(),
    Entry<LightmapSettings>(),
    Entry<MeshRenderer>(),
    Entry<GUIElement>(),
    Entry<Behaviour>(),
    Entry<GUITexture>(),
    Entry<GUILayer>(),
    Entry<Texture>(),
    Entry<NamedObject>(),
    Entry<Texture2D>(),
    Entry<Texture3D>(),
    Entry<RenderTexture>(),
    Entry<Mesh>(),
    Entry<NetworkView>(),
    Entry<UI::RectTransform>(),
    Entry<Transform>(),
    Entry<TextAsset>(),
    Entry<Shader>(),
    Entry<Material>(),
    Entry<Sprite>(),
    Entry<SpriteRenderer>(),
    Entry<Camera>(),
    Entry<GameBehaviour>(),
    Entry<Light>(),
    Entry<GameObject>(),
    Entry<ParticleSystem>(),
    Entry<ParticleEmitter>(),
    Entry<Rigidbody>(),
    Entry<Vorna::Joint>(),
    Entry<SpringJoint>(),
    Entry<Collider>(),
    Entry<BoxCollider>(),
    Entry<SphereCollider>(),
    Entry<MeshCollider>(),
    Entry<CapsuleCollider>(),
    Entry<Rigidbody2D>(),
    Entry<Collider2D>(),
    Entry<BoxCollider2D>(),
    Entry<AudioClip>(),
    Entry<SampleClip>(),
    Entry<AudioListener>(),
    Entry<AudioBehaviour>(),
    Entry<AudioSource>(),
    Entry<AnimationClip>(),
    Entry<Motion>(),
    Entry<Animation>(),
    Entry<Animator>(),
    Entry<DirectorPlayer>(),
    Entry<GUIText>(),
    Entry<TextMesh>(),
    Entry<Font>(),
    Entry<UI::Canvas>(),
    Entry<UI::CanvasGroup>(),
    Entry<UI::CanvasRenderer>(),
    Entry<PhysicMaterial>(),
    Entry<HingeJoint>(),
    Entry<Projector>(),
    Entry<EllipsoidParticleEmitter>(),
    Entry<RuntimeAnimatorController>(),
    Entry<AnimatorController>(),
    Entry<PreloadData>(),
    Entry<Cubemap>(),
    Entry<Texture2DArray>(),
    Entry<TimeManager>(),
    Entry<AudioManager>(),
    Entry<ParticleAnimator>(),
    Entry<InputManager>(),
    Entry<Physics2DSettings>(),
    Entry<ParticleRenderer>(),
    Entry<GraphicsSettings>(),
    Entry<PhysicsManager>(),
    Entry<TagManager>(),
    Entry<Avatar>(),
    Entry<ScriptMapper>(),
    Entry<DelayedCallManager>(),
    Entry<GameScript>(),
    Entry<GameScriptManager>(),
    Entry<FlareLayer>(),
    Entry<PlayerSettings>(),
    Entry<BuildSettings>(),
    Entry<CharacterJoint>(),
    Entry<ResourceManager>(),
    Entry<NetworkManager>(),
    Entry<MasterServerInterface>(),
    Entry<ParticleSystemRenderer>(),
    Entry<RuntimeInitializeOnLoadManager>(),
    Entry<CloudWebServicesManager>(),
    Entry<VornaConnectSettings>(),
};
}

const EngineClassEntry* GetEngineClassEntries(size_t& count)
{
    count = sizeof(EngineClasses::kEntries) / sizeof(EngineClasses::kEntries[0]);
    return EngineClasses::kEntries;
}

void InvokeClassRegistrations()
{
    for (const EngineClassEntry& entry : EngineClasses::kEntries)
        entry.registerClass();
    // The scripting API's managed classes and the game's script classes, written as managed code,
    // register before main; these calls keep their registrars in the program.
    EnsureScriptingAPIClasses();
    EnsureUIFrameworkClasses();
    EnsureUIToolkitClasses();
    EnsureGameClasses();
    EnsureSampleScriptClasses();
    EnsureRealtimeGI();
}
