#include "ScriptingAPI/ScriptingAPIClasses.h"

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationClip.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/AnimatorInfo.h"
#include "ScriptingAPI/Animation/AvatarBones.h"
#include "ScriptingAPI/Animation/CustomAnimationPlayable.h"
#include "ScriptingAPI/Animation/Keyframe.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioListener.h"
#include "ScriptingAPI/Audio/AudioSettings.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/AssetBundleRequests.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/Cursor.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/DebugLogHandler.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Hash128.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/NativeHandleReference.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/QualitySettings.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/Core/SendMouseEvents.h"
#include "ScriptingAPI/Core/SetupCoroutine.h"
#include "ScriptingAPI/Core/StackTraceUtility.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "ScriptingAPI/Core/TagAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Core/WallClock.h"
#include "ScriptingAPI/Events/DelegateUtility.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutElement.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUILayoutOption.h"
#include "ScriptingAPI/GUI/GUILayoutScrollGroup.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUILayoutWrappedText.h"
#include "ScriptingAPI/GUI/GUIScrollView.h"
#include "ScriptingAPI/GUI/GUISettings.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStateObjects.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIStyleState.h"
#include "ScriptingAPI/GUI/GUITargetAttribute.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/GUI/SliderHandler.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/CombineInstance.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/CullingGroup.h"
#include "ScriptingAPI/Graphics/DataUtility.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Gizmos.h"
#include "ScriptingAPI/Graphics/Gradient.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/InternalDrawTextureArguments.h"
#include "ScriptingAPI/Graphics/Internal_DrawMeshMatrixArguments.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/LightmapData.h"
#include "ScriptingAPI/Graphics/LightmapSettings.h"
#include "ScriptingAPI/Graphics/LineRenderer.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/MeshSubsetCombineUtility.h"
#include "ScriptingAPI/Graphics/RenderBuffer.h"
#include "ScriptingAPI/Graphics/RenderSettings.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Graphics/SortingLayer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "ScriptingAPI/Graphics/StaticBatchCombiner.h"
#include "ScriptingAPI/Graphics/StaticBatchingUtility.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture3D.h"
#include "ScriptingAPI/Graphics/TrailRenderer.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/FloatLimits.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/ParticleSystem/ParticleEmitter.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "ScriptingAPI/Physics/Collision2D.h"
#include "ScriptingAPI/Physics/ControllerColliderHit.h"
#include "ScriptingAPI/Physics/Joint.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Physics/PhysicMaterial.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"
#include "ScriptingAPI/SceneManagement/Scene.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/Text/CharacterInfo.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/Text/TextMesh.h"
#include "ScriptingAPI/Text/UICharInfo.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/LayoutDriverTracker.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "ScriptingAPI/Networking/BitStream.h"
#include "ScriptingAPI/Networking/NetworkMessageInfo.h"
#include "ScriptingAPI/Networking/NetworkPlayer.h"
#include "ScriptingAPI/Networking/NetworkView.h"
#include "ScriptingAPI/Networking/NetworkViewID.h"
#include "ScriptingAPI/Networking/RPC.h"
#include "ScriptingAPI/Networking/VornaWebRequest.h"
#include "ScriptingAPI/Networking/HostData.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "ScriptingAPI/Networking/WebForm.h"
#include "ScriptingAPI/Networking/WebRequestHandlers.h"
#include "ScriptingAPI/Networking/WebTranscoder.h"
#include "ScriptingAPI/iOS/AdNotices.h"
#include "ScriptingAPI/iOS/Device.h"
#include "ScriptingAPI/iOS/LocalNotification.h"
#include "ScriptingAPI/iOS/RemoteNotification.h"

void EnsureScriptingAPIClasses()
{
    using Managed::ClassOf;
    // Core
    VornaEngine::FormatHelper::StaticClass();
    ClassOf<VornaEngine::Object>::Get();
    ClassOf<VornaEngine::LayerMask>::Get();
    ClassOf<VornaEngine::VornaException>::Get();
    ClassOf<VornaEngine::Component>::Get();
    ClassOf<VornaEngine::Behaviour>::Get();
    ClassOf<VornaEngine::GameBehaviour>::Get();
    ClassOf<VornaEngine::WaitInstruction>::Get();
    ClassOf<VornaEngine::WaitForEndOfFrame>::Get();
    ClassOf<VornaEngine::WaitForFixedUpdate>::Get();
    ClassOf<VornaEngine::WaitForSeconds>::Get();
    ClassOf<VornaEngine::Coroutine>::Get();
    ClassOf<VornaEngine::KeepWaitingInstruction>::Get();
    ClassOf<VornaEngine::RealtimeWait>::Get();
    VornaEngine::SetupCoroutine::StaticClass();
    ClassOf<VornaEngine::GameObject>::Get();
    ClassOf<VornaEngine::Transform>::Get();
    ClassOf<VornaEngine::Transform::ChildEnumerator>::Get();
    VornaEngine::Time::StaticClass();
    VornaEngine::Random::StaticClass();
    VornaEngine::PlayerPrefs::StaticClass();
    VornaEngine::PreferenceStoreException::StaticClass();
    VornaEngine::CloudKeyValueStore::StaticClass();
    VornaEngine::Input::StaticClass();
    VornaEngine::SendMouseEvents::StaticClass();
    ClassOf<VornaEngine::Touch>::Get();
    VornaEngine::LogMessageHandler::StaticClass();
    VornaEngine::Application::StaticClass();
    VornaEngine::Screen::StaticClass();
    VornaEngine::Cursor::StaticClass();
    VornaEngine::SystemInfo::StaticClass();
    VornaEngine::QualitySettings::StaticClass();
    VornaEngine::Display::StaticClass();
    VornaEngine::ILogOutput::StaticClass();
    VornaEngine::IMessageLogger::StaticClass();
    VornaEngine::FilteringLogger::StaticClass();
    VornaEngine::DebugLogHandler::StaticClass();
    VornaEngine::Debug::StaticClass();
    VornaEngine::StackTraceUtility::StaticClass();
    VornaEngine::UnhandledExceptionHandler::StaticClass();
    VornaEngine::AttributeHelperEngine::StaticClass();
    VornaEngine::DisallowMultipleInclusionAttribute::StaticClass();
    VornaEngine::EditorScriptAttribute::StaticClass();
    VornaEngine::RequiredComponentsAttribute::StaticClass();
    VornaEngine::ComponentMenuAttribute::StaticClass();
    ClassOf<VornaEngine::NativeHandleReference>::Get();
    ClassOf<VornaEngine::Hash128>::Get();
    VornaEngine::AsyncOperation::StaticClass();
    VornaEngine::AssetBundleCreateRequest::StaticClass();
    VornaEngine::AssetBundleRequest::StaticClass();
    VornaEngine::Resources::StaticClass();
    VornaEngine::ResourceRequest::StaticClass();
    VornaEngine::TextAsset::StaticClass();
    VornaEngine::AssetBundle::StaticClass();
    VornaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::StaticClass();
    VornaEngine::SocialPlatforms::GameCenter::GcLeaderboard::StaticClass();
    Managed::ClassOf<VornaEngine::SocialPlatforms::GameCenter::GcScoreData>::Get();
    VornaEngine::ScriptableObject::StaticClass();
    VornaEngine::TouchScreenKeyboard::StaticClass();
    // Scene management
    ClassOf<VornaEngine::SceneManagement::Scene>::Get();
    VornaEngine::SceneManagement::SceneManager::StaticClass();
    // Math
    VornaEngine::Mathf::StaticClass();
    ClassOf<VornaEngine::Vector2>::Get();
    ClassOf<VornaEngine::Vector3>::Get();
    ClassOf<VornaEngine::Vector4>::Get();
    ClassOf<VornaEngine::Quaternion>::Get();
    ClassOf<VornaEngine::Matrix4x4>::Get();
    ClassOf<VornaEngine::Bounds>::Get();
    ClassOf<VornaEngine::Rect>::Get();
    ClassOf<VornaEngine::Ray>::Get();
    ClassOf<VornaEngine::Plane>::Get();
    // Graphics
    ClassOf<VornaEngine::Camera>::Get();
    ClassOf<VornaEngine::Camera::CameraEventDelegate>::Get();
    ClassOf<VornaEngine::Color>::Get();
    ClassOf<VornaEngine::Color32>::Get();
    ClassOf<VornaEngine::GL>::Get();
    ClassOf<VornaEngine::Gizmos>::Get();
    ClassOf<VornaEngine::Graphics>::Get();
    ClassOf<VornaEngine::MeshFilter>::Get();
    ClassOf<VornaEngine::MeshRenderer>::Get();
    ClassOf<VornaEngine::SkinnedMeshRenderer>::Get();
    ClassOf<VornaEngine::CombineInstance>::Get();
    ClassOf<VornaEngine::MeshSubsetCombineUtility>::Get();
    ClassOf<VornaEngine::MeshSubsetCombineUtility::MeshInstance>::Get();
    ClassOf<VornaEngine::MeshSubsetCombineUtility::SubMeshInstance>::Get();
    ClassOf<VornaEngine::StaticBatchCombiner>::Get();
    ClassOf<VornaEngine::StaticBatchingUtility>::Get();
    ClassOf<VornaEngine::UIVertex>::Get();
    ClassOf<VornaEngine::Shader>::Get();
    ClassOf<VornaEngine::Material>::Get();
    ClassOf<VornaEngine::MaterialPropertyBlock>::Get();
    ClassOf<VornaEngine::ComputeBuffer>::Get();
    ClassOf<VornaEngine::Renderer>::Get();
    ClassOf<VornaEngine::RenderSettings>::Get();
    ClassOf<VornaEngine::Texture>::Get();
    ClassOf<VornaEngine::Texture2D>::Get();
    ClassOf<VornaEngine::Texture3D>::Get();
    ClassOf<VornaEngine::RenderTexture>::Get();
    ClassOf<VornaEngine::RenderBuffer>::Get();
    ClassOf<VornaEngine::Light>::Get();
    ClassOf<VornaEngine::LightmapData>::Get();
    ClassOf<VornaEngine::LightmapSettings>::Get();
    ClassOf<VornaEngine::SortingLayer>::Get();
    ClassOf<VornaEngine::CullingGroup>::Get();
    ClassOf<VornaEngine::CullingGroup::StateChanged>::Get();
    ClassOf<VornaEngine::CullingGroupEvent>::Get();
    ClassOf<VornaEngine::Sprite>::Get();
    VornaEngine::Sprites::DataUtility::StaticClass();
    ClassOf<VornaEngine::SpriteRenderer>::Get();
    ClassOf<VornaEngine::LineRenderer>::Get();
    ClassOf<VornaEngine::TrailRenderer>::Get();
    ClassOf<VornaEngine::InternalDrawTextureArguments>::Get();
    ClassOf<VornaEngine::Internal_DrawMeshMatrixArguments>::Get();
    // UI
    VornaEngine::Canvas::StaticClass();
    VornaEngine::Canvas::WillRenderCanvasesHandler::StaticClass();
    VornaEngine::CanvasGroup::StaticClass();
    VornaEngine::CanvasRenderer::StaticClass();
    VornaEngine::RectTransform::StaticClass();
    VornaEngine::RectTransform::ReapplyDrivenPropertiesHandler::StaticClass();
    VornaEngine::RectTransformUtility::StaticClass();
    ClassOf<VornaEngine::LayoutDriverTracker>::Get();
    // Audio
    ClassOf<VornaEngine::AudioClip>::Get();
    ClassOf<VornaEngine::AudioClip::SampleReaderCallback>::Get();
    ClassOf<VornaEngine::AudioClip::PositionSetCallback>::Get();
    ClassOf<VornaEngine::AudioListener>::Get();
    ClassOf<VornaEngine::AudioSettings>::Get();
    ClassOf<VornaEngine::AudioSettings::ConfigurationChangeCallback>::Get();
    ClassOf<VornaEngine::AudioSource>::Get();
    // Particle systems
    ClassOf<VornaEngine::ParticleEmitter>::Get();
    ClassOf<VornaEngine::ParticleSystem>::Get();
    ClassOf<VornaEngine::ParticleSystem::EmissionModule>::Get();
    VornaEngine::Gradient::StaticClass();
    // Physics
    ClassOf<VornaEngine::PhysicMaterial>::Get();
    ClassOf<VornaEngine::Mesh>::Get();
    ClassOf<VornaEngine::Rigidbody>::Get();
    ClassOf<VornaEngine::Collider>::Get();
    ClassOf<VornaEngine::BoxCollider>::Get();
    ClassOf<VornaEngine::SphereCollider>::Get();
    ClassOf<VornaEngine::MeshCollider>::Get();
    ClassOf<VornaEngine::CapsuleCollider>::Get();
    ClassOf<VornaEngine::Joint>::Get();
    ClassOf<VornaEngine::SpringJoint>::Get();
    ClassOf<VornaEngine::RaycastHit>::Get();
    ClassOf<VornaEngine::ContactPoint>::Get();
    ClassOf<VornaEngine::Collision>::Get();
    ClassOf<VornaEngine::ControllerColliderHit>::Get();
    VornaEngine::Physics::StaticClass();
    ClassOf<VornaEngine::Rigidbody2D>::Get();
    ClassOf<VornaEngine::Collider2D>::Get();
    ClassOf<VornaEngine::BoxCollider2D>::Get();
    ClassOf<VornaEngine::RaycastHit2D>::Get();
    ClassOf<VornaEngine::ContactPoint2D>::Get();
    ClassOf<VornaEngine::Collision2D>::Get();
    VornaEngine::Physics2D::StaticClass();
    VornaEngine::DelegateUtility::StaticClass();
    VornaEngine::FloatLimits::StaticClass();
    VornaEngine::ObjectStack::StaticClass();
    // GUI
    VornaEngine::Event::StaticClass();
    VornaEngine::GUI::StaticClass();
    VornaEngine::GUI::WindowFunction::StaticClass();
    VornaEngine::GUIClip::StaticClass();
    VornaEngine::GUIContent::StaticClass();
    VornaEngine::GUILayout::StaticClass();
    VornaEngine::GUILayoutElement::StaticClass();
    VornaEngine::GUILayoutGroup::StaticClass();
    VornaEngine::GUILayoutOption::StaticClass();
    VornaEngine::GUILayoutScrollGroup::StaticClass();
    VornaEngine::GUILayoutState::StaticClass();
    VornaEngine::GUILayoutUtility::StaticClass();
    VornaEngine::GUILayoutWindowAdapter::StaticClass();
    VornaEngine::GUILayoutWrappedText::StaticClass();
    VornaEngine::GUISettings::StaticClass();
    VornaEngine::GUISkin::StaticClass();
    VornaEngine::GUISkin::SkinChangedDelegate::StaticClass();
    VornaEngine::GUIStateObjects::StaticClass();
    VornaEngine::GUIStyle::StaticClass();
    VornaEngine::GUIStyleState::StaticClass();
    VornaEngine::GUITargetAttribute::StaticClass();
    VornaEngine::GUIUtility::StaticClass();
    VornaEngine::GuiAbortException::StaticClass();
    VornaEngine::RectOffset::StaticClass();
    VornaEngine::GUI::ScrollRegionState::StaticClass();
    VornaEngine::SliderState::StaticClass();
    ClassOf<VornaEngine::SliderHandler>::Get();
    VornaEngine::GuiTextEditState::StaticClass();
    // Events
    ClassOf<VornaEngine::Events::EventCallback>::Get();
    ClassOf<VornaEngine::Events::DelegateCall>::Get();
    ClassOf<VornaEngine::Events::CallList>::Get();
    ClassOf<VornaEngine::Events::StoredArguments>::Get();
    ClassOf<VornaEngine::Events::StoredCall>::Get();
    ClassOf<VornaEngine::Events::StoredCallGroup>::Get();
    ClassOf<VornaEngine::Events::PersistentEvent>::Get();
    VornaEngine::Events::RegisterEventGenericInstances();
    // Serialization
    VornaEngine::ISerializationCallbackReceiver::StaticClass();
    VornaEngine::HeaderAttribute::StaticClass();
    VornaEngine::TooltipAttribute::StaticClass();
    VornaEngine::StringTagAttribute::StaticClass();
    VornaEngine::PropertyAttribute::StaticClass();
    VornaEngine::FloatPropertyAttribute::StaticClass();
    VornaEngine::WallClock::StaticClass();
    VornaEngine::HideInInspector::StaticClass();
    VornaEngine::SerializeField::StaticClass();
    VornaEngine::SerializePrivateVariables::StaticClass();
    VornaEngine::ImageEffectOpaque::StaticClass();
    VornaEngine::ImageEffectTransformsToLDR::StaticClass();
    VornaEngine::Serialization::FormerlySerializedAsAttribute::StaticClass();
    // Animation
    ClassOf<VornaEngine::AnimationEvent>::Get();
    ClassOf<VornaEngine::AnimationState>::Get();
    ClassOf<VornaEngine::Motion>::Get();
    ClassOf<VornaEngine::AnimationClip>::Get();
    ClassOf<VornaEngine::Animation>::Get();
    ClassOf<VornaEngine::AnimationCurve>::Get();
    ClassOf<VornaEngine::Keyframe>::Get();
    ClassOf<VornaEngine::Animator>::Get();
    ClassOf<VornaEngine::Animation::Enumerator>::Get();
    ClassOf<VornaEngine::AnimatorStateInfo>::Get();
    ClassOf<VornaEngine::AnimatorTransitionInfo>::Get();
    ClassOf<VornaEngine::AnimatorClipInfo>::Get();
    ClassOf<VornaEngine::HumanLimit>::Get();
    ClassOf<VornaEngine::HumanBone>::Get();
    ClassOf<VornaEngine::SkeletonBone>::Get();
    ClassOf<VornaEngine::Experimental::Director::CustomAnimationPlayable>::Get();
    ClassOf<VornaEngine::Experimental::Director::Playable>::Get();
    ClassOf<VornaEngine::Experimental::Director::AnimatorControllerPlayable>::Get();
    ClassOf<VornaEngine::Experimental::Director::GenericMixerPlayable>::Get();
    ClassOf<VornaEngine::Experimental::Director::AnimationPlayable>::Get();
    ClassOf<VornaEngine::Experimental::Director::FrameData>::Get();
    ClassOf<VornaEngine::Experimental::Director::Playables>::Get();
    ClassOf<VornaEngine::Experimental::Director::ScriptPlayable>::Get();
    VornaEngine::StateMachineBehaviour::StaticClass();
    VornaEngine::SharedBetweenAnimatorsAttribute::StaticClass();
    // Text
    ClassOf<VornaEngine::CharacterInfo>::Get();
    ClassOf<VornaEngine::Font>::Get();
    ClassOf<VornaEngine::Font::FontTextureRebuiltCallback>::Get();
    ClassOf<VornaEngine::Font::RebuildCallback>::Get();
    ClassOf<VornaEngine::GUIElement>::Get();
    ClassOf<VornaEngine::GUILayer>::Get();
    ClassOf<VornaEngine::GUIText>::Get();
    ClassOf<VornaEngine::GUITexture>::Get();
    ClassOf<VornaEngine::TextGenerationSettings>::Get();
    ClassOf<VornaEngine::TextGenerator>::Get();
    ClassOf<VornaEngine::TextMesh>::Get();
    ClassOf<VornaEngine::UICharInfo>::Get();
    ClassOf<VornaEngine::UILineInfo>::Get();
    // iOS device, notifications and ads
    VornaEngine::iOS::Device::StaticClass();
    ClassOf<VornaEngine::iOS::AdNoticeCallback>::Get();
    ClassOf<VornaEngine::iOS::ADBannerView>::Get();
    ClassOf<VornaEngine::iOS::ADInterstitialAd>::Get();
    ClassOf<VornaEngine::iOS::LocalNotification>::Get();
    ClassOf<VornaEngine::iOS::RemoteNotification>::Get();
    // Web requests and the legacy download
    ClassOf<VornaEngine::Networking::VornaWebRequest>::Get();
    ClassOf<VornaEngine::Networking::DownloadHandler>::Get();
    ClassOf<VornaEngine::Networking::DownloadHandlerBuffer>::Get();
    ClassOf<VornaEngine::Networking::DownloadHandlerTexture>::Get();
    ClassOf<VornaEngine::Networking::DownloadHandlerAudioClip>::Get();
    ClassOf<VornaEngine::Networking::UploadHandler>::Get();
    ClassOf<VornaEngine::Networking::UploadHandlerRaw>::Get();
    ClassOf<VornaEngine::Networking::IFormPart>::Get();
    ClassOf<VornaEngine::WWW>::Get();
    ClassOf<VornaEngine::HostData>::Get();
    ClassOf<VornaEngine::WebForm>::Get();
    VornaEngine::WebTranscoder::StaticClass();
    // Legacy multiplayer
    ClassOf<VornaEngine::BitStream>::Get();
    ClassOf<VornaEngine::NetworkMessageInfo>::Get();
    ClassOf<VornaEngine::NetworkPlayer>::Get();
    ClassOf<VornaEngine::NetworkView>::Get();
    ClassOf<VornaEngine::NetworkViewID>::Get();
    ClassOf<VornaEngine::RPC>::Get();
}
