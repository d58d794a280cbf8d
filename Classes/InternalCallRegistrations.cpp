#include "Classes/InternalCallRegistrations.h"

#include "Runtime/Animation/ScriptBindings/AnimationBindings.h"
#include "Runtime/Audio/ScriptBindings/AudioBindings.h"
#include "Runtime/Camera/ScriptBindings/CameraBindings.h"
#include "Runtime/Camera/ScriptBindings/CullingGroupBindings.h"
#include "Runtime/Camera/ScriptBindings/ImmediateDrawingBindings.h"
#include "Runtime/Camera/ScriptBindings/LightScriptBindings.h"
#include "Runtime/Camera/ScriptBindings/MeshComponentBindings.h"
#include "Runtime/Camera/ScriptBindings/RendererScriptBindings.h"
#include "Runtime/Director/ScriptBindings/PlayableBindings.h"
#include "Runtime/GameCenter/ScriptBindings/GameCenterPlatformBindings.h"
#include "Runtime/Graphics/ScriptBindings/SpriteScriptBindings.h"
#include "Runtime/Graphics/ScriptBindings/TextureScriptBindings.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"
#include "Runtime/Mesh/ScriptBindings/MeshScriptBindings.h"
#include "Runtime/Network/ScriptBindings/NetworkBindings.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitterBindings.h"
#include "Runtime/ParticleSystem/ScriptBindings/ParticleSystemBindings.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptBindings.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DScriptBindings.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"
#include "Runtime/UI/ScriptBindings/UIScriptBindings.h"
#include "Runtime/WebRequest/ScriptBindings/WebRequestBindings.h"

namespace InternalCallGroups
{
const InternalCallGroup kGroups[] = {
    {"VornaEngine.Animation", &RegisterAnimationBindings},
    {"VornaEngine.AnimationClip", &RegisterAnimationClipBindings},
    {"VornaEngine.AnimationCurve", &RegisterAnimationCurveBindings},
    {"VornaEngine.AnimationState", &RegisterAnimationStateBindings},
    {"VornaEngine.Animator", &RegisterAnimatorBindings},
    {"VornaEngine.Application", &RegisterApplicationBindings},
    {"VornaEngine.AssetBundle", &RegisterAssetBundleBindings},
    {"VornaEngine.AssetBundleCreateRequest", &RegisterAssetBundleCreateRequestBindings},
    {"VornaEngine.AssetBundleRequest", &RegisterAssetBundleRequestBindings},
    {"VornaEngine.AsyncOperation", &RegisterAsyncOperationBindings},
    {"VornaEngine.AudioListener", &RegisterAudioListenerBindings},
    {"VornaEngine.AudioSource", &RegisterAudioSourceBindings},
    {"VornaEngine.Behaviour", &RegisterBehaviourBindings},
    {"VornaEngine.BitStream", &RegisterBitStreamBindings},
    {"VornaEngine.BoxCollider", &RegisterBoxColliderBindings},
    {"VornaEngine.BoxCollider2D", &RegisterBoxCollider2DBindings},
    {"VornaEngine.Camera", &RegisterCameraBindings},
    {"VornaEngine.Canvas", &RegisterCanvasBindings},
    {"VornaEngine.CanvasGroup", &RegisterCanvasGroupBindings},
    {"VornaEngine.CanvasRenderer", &RegisterCanvasRendererBindings},
    {"VornaEngine.CapsuleCollider", &RegisterCapsuleColliderBindings},
    {"VornaEngine.CloudKeyValueStore", &RegisterCloudKeyValueStoreBindings},
    {"VornaEngine.Collider", &RegisterColliderBindings},
    {"VornaEngine.Collider2D", &RegisterCollider2DBindings},
    {"VornaEngine.Component", &RegisterComponentBindings},
    {"VornaEngine.ComputeBuffer", &RegisterComputeBufferBindings},
    {"VornaEngine.Coroutine", &RegisterCoroutineBindings},
    {"VornaEngine.CullingGroup", &RegisterCullingGroupBindings},
    {"VornaEngine.Cursor", &RegisterCursorBindings},
    {"VornaEngine.Debug", &RegisterDebugBindings},
    {"VornaEngine.DebugLogHandler", &RegisterDebugLogHandlerBindings},
    {"VornaEngine.Display", &RegisterDisplayBindings},
    {"VornaEngine.Event", &RegisterEventBindings},
    {"VornaEngine.Experimental.Director.GenericMixerPlayable", &RegisterGenericMixerPlayableBindings},
    {"VornaEngine.Experimental.Director.Playable", &RegisterPlayableBindings},
    {"VornaEngine.Experimental.Director.Playables", &RegisterPlayablesBindings},
    {"VornaEngine.Font", &RegisterFontBindings},
    {"VornaEngine.GameObject", &RegisterGameObjectBindings},
    {"VornaEngine.Gizmos", &RegisterGizmosBindings},
    {"VornaEngine.GL", &RegisterGLBindings},
    {"VornaEngine.Gradient", &RegisterGradientBindings},
    {"VornaEngine.Graphics", &RegisterGraphicsBindings},
    {"VornaEngine.GUI", &RegisterGUIBindings},
    {"VornaEngine.GUIClip", &RegisterGUIClipBindings},
    {"VornaEngine.GUIElement", &RegisterGUIElementBindings},
    {"VornaEngine.GUILayer", &RegisterGUILayerBindings},
    {"VornaEngine.GUILayoutUtility", &RegisterGUILayoutUtilityBindings},
    {"VornaEngine.GUISettings", &RegisterGUISettingsBindings},
    {"VornaEngine.GUIStyle", &RegisterGUIStyleBindings},
    {"VornaEngine.GUIStyleState", &RegisterGUIStyleStateBindings},
    {"VornaEngine.GUIText", &RegisterGUITextBindings},
    {"VornaEngine.GUITexture", &RegisterGUITextureBindings},
    {"VornaEngine.GUIUtility", &RegisterGUIUtilityBindings},
    {"VornaEngine.Hash128", &RegisterHash128Bindings},
    {"VornaEngine.Input", &RegisterInputBindings},
    {"VornaEngine.iOS.ADBannerView", &RegisterADBannerViewBindings},
    {"VornaEngine.iOS.ADInterstitialAd", &RegisterADInterstitialAdBindings},
    {"VornaEngine.iOS.Device", &RegisterDeviceBindings},
    {"VornaEngine.iOS.LocalNotification", &RegisterLocalNotificationBindings},
    {"VornaEngine.iOS.RemoteNotification", &RegisterRemoteNotificationBindings},
    {"VornaEngine.Joint", &RegisterJointBindings},
    {"VornaEngine.LayerMask", &RegisterLayerMaskBindings},
    {"VornaEngine.Light", &RegisterLightBindings},
    {"VornaEngine.LightmapSettings", &RegisterLightmapSettingsBindings},
    {"VornaEngine.LineRenderer", &RegisterLineRendererBindings},
    {"VornaEngine.Material", &RegisterMaterialBindings},
    {"VornaEngine.MaterialPropertyBlock", &RegisterMaterialPropertyBlockBindings},
    {"VornaEngine.Mathf", &RegisterMathfBindings},
    {"VornaEngine.Matrix4x4", &RegisterMatrix4x4Bindings},
    {"VornaEngine.Mesh", &RegisterMeshBindings},
    {"VornaEngine.MeshCollider", &RegisterMeshColliderBindings},
    {"VornaEngine.MeshFilter", &RegisterMeshFilterBindings},
    {"VornaEngine.MeshRenderer", &RegisterMeshRendererBindings},
    {"VornaEngine.GameBehaviour", &RegisterGameBehaviourBindings},
    {"VornaEngine.Networking.DownloadHandler", &RegisterDownloadHandlerBindings},
    {"VornaEngine.Networking.DownloadHandlerAssetBundle", &RegisterDownloadHandlerAssetBundleBindings},
    {"VornaEngine.Networking.VornaWebRequest", &RegisterVornaWebRequestBindings},
    {"VornaEngine.Networking.UploadHandler", &RegisterUploadHandlerBindings},
    {"VornaEngine.Networking.UploadHandlerRaw", &RegisterUploadHandlerRawBindings},
    {"VornaEngine.NetworkMessageInfo", &RegisterNetworkMessageInfoBindings},
    {"VornaEngine.NetworkPlayer", &RegisterNetworkPlayerBindings},
    {"VornaEngine.NetworkView", &RegisterNetworkViewBindings},
    {"VornaEngine.NetworkViewID", &RegisterNetworkViewIDBindings},
    {"VornaEngine.Object", &RegisterObjectBindings},
    {"VornaEngine.ParticleEmitter", &RegisterParticleEmitterBindings},
    {"VornaEngine.ParticleSystem", &RegisterParticleSystemBindings},
    {"VornaEngine.ParticleSystem/EmissionModule", &RegisterEmissionModuleBindings},
    {"VornaEngine.Physics", &RegisterPhysicsBindings},
    {"VornaEngine.Physics2D", &RegisterPhysics2DBindings},
    {"VornaEngine.PlayerPrefs", &RegisterPlayerPrefsBindings},
    {"VornaEngine.QualitySettings", &RegisterQualitySettingsBindings},
    {"VornaEngine.Quaternion", &RegisterQuaternionBindings},
    {"VornaEngine.Random", &RegisterRandomBindings},
    {"VornaEngine.RectOffset", &RegisterRectOffsetBindings},
    {"VornaEngine.RectTransform", &RegisterRectTransformBindings},
    {"VornaEngine.RectTransformUtility", &RegisterRectTransformUtilityBindings},
    {"VornaEngine.Renderer", &RegisterRendererBindings},
    {"VornaEngine.RenderSettings", &RegisterRenderSettingsBindings},
    {"VornaEngine.RenderTexture", &RegisterRenderTextureBindings},
    {"VornaEngine.Resources", &RegisterResourcesBindings},
    {"VornaEngine.Rigidbody", &RegisterRigidbodyBindings},
    {"VornaEngine.Rigidbody2D", &RegisterRigidbody2DBindings},
    {"VornaEngine.SceneManagement.Scene", &RegisterSceneBindings},
    {"VornaEngine.SceneManagement.SceneManager", &RegisterSceneManagerBindings},
    {"VornaEngine.Screen", &RegisterScreenBindings},
    {"VornaEngine.ScriptableObject", &RegisterScriptableObjectBindings},
    {"VornaEngine.Shader", &RegisterShaderBindings},
    {"VornaEngine.SkinnedMeshRenderer", &RegisterSkinnedMeshRendererBindings},
    {"VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform", &RegisterGameCenterPlatformBindings},
    {"VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard", &RegisterGcLeaderboardBindings},
    {"VornaEngine.SortingLayer", &RegisterSortingLayerBindings},
    {"VornaEngine.SphereCollider", &RegisterSphereColliderBindings},
    {"VornaEngine.SpringJoint", &RegisterSpringJointBindings},
    {"VornaEngine.Sprite", &RegisterSpriteBindings},
    {"VornaEngine.SpriteRenderer", &RegisterSpriteRendererBindings},
    {"VornaEngine.Sprites.DataUtility", &RegisterDataUtilityBindings},
    {"VornaEngine.StaticBatchingUtility", &RegisterStaticBatchingUtilityBindings},
    {"VornaEngine.SystemInfo", &RegisterSystemInfoBindings},
    {"VornaEngine.TextAsset", &RegisterTextAssetBindings},
    {"VornaEngine.TextGenerator", &RegisterTextGeneratorBindings},
    {"VornaEngine.TextMesh", &RegisterTextMeshBindings},
    {"VornaEngine.Texture", &RegisterTextureBindings},
    {"VornaEngine.Texture2D", &RegisterTexture2DBindings},
    {"VornaEngine.Texture3D", &RegisterTexture3DBindings},
    {"VornaEngine.Time", &RegisterTimeBindings},
    {"VornaEngine.TouchScreenKeyboard", &RegisterTouchScreenKeyboardBindings},
    {"VornaEngine.TrailRenderer", &RegisterTrailRendererBindings},
    {"VornaEngine.Transform", &RegisterTransformBindings},
    {"VornaEngine.UnhandledExceptionHandler", &RegisterUnhandledExceptionHandlerBindings},
    {"VornaEngine.Vector3", &RegisterVector3Bindings},
    {"VornaEngine.WWW", &RegisterWWWBindings},
    // The game's platform bindings.
    {"GameCenterBinding", &RegisterGameCenterBindings},
    {"DiskSpaceQuery", &RegisterDiskSpaceQueryBindings},
    // The screen recorder's plug-in and the sharing plug-in.
    {"ScreenRecorder", &RegisterReplayKitBindings},
    {"SharingBinding", &RegisterSharingBindings},
    {"DeviceUtilities", &RegisterDeviceUtilitiesBindings},
};
}

const InternalCallGroup* GetInternalCallGroups(size_t& count)
{
    count = sizeof(InternalCallGroups::kGroups) / sizeof(InternalCallGroups::kGroups[0]);
    return InternalCallGroups::kGroups;
}

void RegisterAllInternalCalls()
{
    for (const InternalCallGroup& group : InternalCallGroups::kGroups)
        group.registerCalls();
}
