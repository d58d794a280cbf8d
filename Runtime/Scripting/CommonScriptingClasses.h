// The class and method handles of the engine's managed assembly that the engine uses: one
// record, filled in a fixed order on first use and again whenever a scripting domain has
// been created. An entry that is not found stays null; every user tests it before use.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

// The record's entries in lookup order: CLASS(field, namespace after "VornaEngine", class, silent)
// and METHOD(field, namespace after "VornaEngine", class, method, silent). Missing entries
// that are not silent are counted in one log line each time the record fills.
#define VORNA_COMMON_SCRIPTING_CLASSES(CLASS, METHOD)                                                              \
    CLASS(androidJNIHelperInternal, "", "_AndroidJNIHelper", true)                                                 \
    CLASS(androidJNIHelper, "", "AndroidJNIHelper", true)                                                          \
    CLASS(animationCurve, "", "AnimationCurve", false)                                                             \
    CLASS(animator, "", "Animator", true)                                                                          \
    METHOD(applicationCallLogCallback, "", "Application", "CallLogCallback", false)                                \
    CLASS(assemblyIsEditorAssembly, "", "AssemblyIsEditorAssembly", false)                                         \
    CLASS(assetBundleCreateRequest, "", "AssetBundleCreateRequest", false)                                         \
    CLASS(assetBundleRequest, "", "AssetBundleRequest", false)                                                     \
    CLASS(asyncOperation, "", "AsyncOperation", false)                                                             \
    METHOD(attributeHelperEngineCheckIsEditorScript, "", "AttributeHelperEngine", "CheckIsEditorScript", false)    \
    METHOD(attributeHelperEngineGetParentTypeDisallowingMultipleInclusion, "", "AttributeHelperEngine",            \
           "GetParentTypeDisallowingMultipleInclusion", false)                                                     \
    METHOD(attributeHelperEngineGetRequiredComponents, "", "AttributeHelperEngine", "GetRequiredComponents", false) \
    METHOD(audioSettingsInvokeOnAudioConfigurationChanged, "", "AudioSettings", "InvokeOnAudioConfigurationChanged", \
           false)                                                                                                  \
    CLASS(bitStream, "", "BitStream", false)                                                                       \
    CLASS(boneWeight, "", "BoneWeight", true)                                                                      \
    CLASS(bounds, "", "Bounds", true)                                                                              \
    CLASS(cacheIndex, "", "CacheIndex", true)                                                                      \
    CLASS(camera, "", "Camera", true)                                                                              \
    METHOD(cameraFireOnPostRender, "", "Camera", "FireOnPostRender", false)                                        \
    METHOD(cameraFireOnPreCull, "", "Camera", "FireOnPreCull", false)                                              \
    METHOD(cameraFireOnPreRender, "", "Camera", "FireOnPreRender", false)                                          \
    METHOD(canvasSendWillRenderCanvases, "", "Canvas", "SendWillRenderCanvases", false)                            \
    CLASS(color, "", "Color", true)                                                                                \
    CLASS(color32, "", "Color32", true)                                                                            \
    CLASS(component, "", "Component", false)                                                                       \
    CLASS(coroutine, "", "Coroutine", false)                                                                       \
    METHOD(cullingGroupSendEvents, "", "CullingGroup", "SendEvents", false)                                        \
    CLASS(display, "", "Display", true)                                                                            \
    METHOD(displayFireDisplaysUpdated, "", "Display", "FireDisplaysUpdated", false)                                \
    METHOD(displayRecreateDisplayList, "", "Display", "RecreateDisplayList", false)                                \
    CLASS(genericMixerPlayable, ".Experimental.Director", "GenericMixerPlayable", false)                           \
    CLASS(playable, ".Experimental.Director", "Playable", true)                                                    \
    CLASS(scriptPlayable, ".Experimental.Director", "ScriptPlayable", false)                                       \
    CLASS(gradient, "", "Gradient", false)                                                                         \
    CLASS(gradientAlphaKey, "", "GradientAlphaKey", true)                                                          \
    CLASS(gradientColorKey, "", "GradientColorKey", true)                                                          \
    CLASS(hideInInspector, "", "HideInInspector", true)                                                            \
    CLASS(hostData, "", "HostData", false)                                                                         \
    CLASS(imageEffectOpaque, "", "ImageEffectOpaque", true)                                                        \
    CLASS(imageEffectTransformsToLDR, "", "ImageEffectTransformsToLDR", true)                                      \
    CLASS(adBannerView, ".iOS", "ADBannerView", false)                                                             \
    METHOD(adBannerViewFireBannerFailedToLoad, ".iOS", "ADBannerView", "FireBannerFailedToLoad", false)            \
    METHOD(adBannerViewFireBannerWasClicked, ".iOS", "ADBannerView", "FireBannerWasClicked", false)                \
    METHOD(adBannerViewFireBannerWasLoaded, ".iOS", "ADBannerView", "FireBannerWasLoaded", false)                  \
    CLASS(adInterstitialAd, ".iOS", "ADInterstitialAd", false)                                                     \
    METHOD(adInterstitialAdFireInterstitialWasLoaded, ".iOS", "ADInterstitialAd", "FireInterstitialWasLoaded", false) \
    METHOD(adInterstitialAdFireInterstitialWasViewed, ".iOS", "ADInterstitialAd", "FireInterstitialWasViewed", false) \
    CLASS(localNotification, ".iOS", "LocalNotification", false)                                                   \
    CLASS(onDemandResourcesRequest, ".iOS", "OnDemandResourcesRequest", true)                                      \
    CLASS(remoteNotification, ".iOS", "RemoteNotification", false)                                                 \
    CLASS(iSerializationCallbackReceiver, "", "ISerializationCallbackReceiver", false)                             \
    METHOD(iSerializationCallbackReceiverOnAfterDeserialize, "", "ISerializationCallbackReceiver", "OnAfterDeserialize", \
           true)                                                                                                   \
    METHOD(iSerializationCallbackReceiverOnBeforeSerialize, "", "ISerializationCallbackReceiver", "OnBeforeSerialize", \
           true)                                                                                                   \
    CLASS(keyframe, "", "Keyframe", false)                                                                         \
    CLASS(layerMask, "", "LayerMask", true)                                                                        \
    CLASS(lod, "", "LOD", true)                                                                                    \
    CLASS(matrix4x4, "", "Matrix4x4", true)                                                                        \
    CLASS(gameBehaviour, "", "GameBehaviour", false)                                                               \
    CLASS(networkMessageInfo, "", "NetworkMessageInfo", false)                                                     \
    CLASS(networkPlayer, "", "NetworkPlayer", false)                                                               \
    CLASS(networkViewID, "", "NetworkViewID", false)                                                               \
    CLASS(vornaEngineObject, "", "Object", false)                                                                  \
    CLASS(proceduralPropertyDescription, "", "ProceduralPropertyDescription", true)                                \
    CLASS(quaternion, "", "Quaternion", true)                                                                      \
    CLASS(rect, "", "Rect", true)                                                                                  \
    CLASS(rectOffset, "", "RectOffset", true)                                                                      \
    METHOD(rectTransformSendReapplyDrivenProperties, "", "RectTransform", "SendReapplyDrivenProperties", false)    \
    CLASS(commandBuffer, ".Rendering", "CommandBuffer", true)                                                      \
    CLASS(graphicsDeviceType, ".Rendering", "GraphicsDeviceType", true)                                            \
    CLASS(reflectionProbeBlendInfo, ".Rendering", "ReflectionProbeBlendInfo", true)                                \
    CLASS(sphericalHarmonicsL2, ".Rendering", "SphericalHarmonicsL2", true)                                        \
    CLASS(renderTexture, "", "RenderTexture", true)                                                                \
    CLASS(resolution, "", "Resolution", true)                                                                      \
    CLASS(resourceRequest, "", "ResourceRequest", false)                                                           \
    CLASS(rpc, "", "RPC", false)                                                                                   \
    CLASS(sceneManager, ".SceneManagement", "SceneManager", false)                                                 \
    METHOD(sceneManagerInternalActiveSceneChanged, ".SceneManagement", "SceneManager", "Internal_ActiveSceneChanged", \
           false)                                                                                                  \
    METHOD(sceneManagerInternalSceneLoaded, ".SceneManagement", "SceneManager", "Internal_SceneLoaded", false)     \
    METHOD(sceneManagerInternalSceneUnloaded, ".SceneManagement", "SceneManager", "Internal_SceneUnloaded", false) \
    CLASS(scriptableObject, "", "ScriptableObject", false)                                                         \
    METHOD(sendMouseEventsDoSendMouseEvents, "", "SendMouseEvents", "DoSendMouseEvents", false)                    \
    METHOD(sendMouseEventsSetMouseMoved, "", "SendMouseEvents", "SetMouseMoved", false)                            \
    CLASS(formerlySerializedAsAttribute, ".Serialization", "FormerlySerializedAsAttribute", false)                 \
    CLASS(serializeField, "", "SerializeField", false)                                                             \
    CLASS(serializePrivateVariables, "", "SerializePrivateVariables", false)                                       \
    CLASS(setupCoroutine, "", "SetupCoroutine", false)                                                             \
    METHOD(setupCoroutineInvokeMember, "", "SetupCoroutine", "InvokeMember", false)                                \
    METHOD(setupCoroutineInvokeMoveNext, "", "SetupCoroutine", "InvokeMoveNext", false)                            \
    CLASS(sharedBetweenAnimatorsAttribute, "", "SharedBetweenAnimatorsAttribute", false)                           \
    CLASS(gameCenterPlatform, ".SocialPlatforms.GameCenter", "GameCenterPlatform", false)                          \
    VORNA_GAME_CENTER_METHOD(METHOD, AchievementCallbackWrapper)                                                   \
    VORNA_GAME_CENTER_METHOD(METHOD, AuthenticateCallbackWrapper)                                                  \
    VORNA_GAME_CENTER_METHOD(METHOD, ClearAchievementDescriptions)                                                 \
    VORNA_GAME_CENTER_METHOD(METHOD, ClearFriends)                                                                 \
    VORNA_GAME_CENTER_METHOD(METHOD, ClearUsers)                                                                   \
    VORNA_GAME_CENTER_METHOD(METHOD, LeaderboardCallbackWrapper)                                                   \
    VORNA_GAME_CENTER_METHOD(METHOD, PopulateLocalUser)                                                            \
    VORNA_GAME_CENTER_METHOD(METHOD, ProgressCallbackWrapper)                                                      \
    VORNA_GAME_CENTER_METHOD(METHOD, SafeSetUserImage)                                                             \
    VORNA_GAME_CENTER_METHOD(METHOD, ScoreCallbackWrapper)                                                         \
    VORNA_GAME_CENTER_METHOD(METHOD, ScoreLoaderCallbackWrapper)                                                   \
    VORNA_GAME_CENTER_METHOD(METHOD, SetAchievementDescription)                                                    \
    VORNA_GAME_CENTER_METHOD(METHOD, SetAchievementDescriptionImage)                                               \
    VORNA_GAME_CENTER_METHOD(METHOD, SetFriendImage)                                                               \
    VORNA_GAME_CENTER_METHOD(METHOD, SetFriends)                                                                   \
    VORNA_GAME_CENTER_METHOD(METHOD, SetUser)                                                                      \
    VORNA_GAME_CENTER_METHOD(METHOD, SetUserImage)                                                                 \
    VORNA_GAME_CENTER_METHOD(METHOD, TriggerAchievementDescriptionCallback)                                        \
    VORNA_GAME_CENTER_METHOD(METHOD, TriggerFriendsCallbackWrapper)                                                \
    VORNA_GAME_CENTER_METHOD(METHOD, TriggerResetAchievementCallback)                                              \
    VORNA_GAME_CENTER_METHOD(METHOD, TriggerUsersCallbackWrapper)                                                  \
    CLASS(gcAchievementData, ".SocialPlatforms.GameCenter", "GcAchievementData", false)                            \
    CLASS(gcAchievementDescriptionData, ".SocialPlatforms.GameCenter", "GcAchievementDescriptionData", false)      \
    CLASS(gcScoreData, ".SocialPlatforms.GameCenter", "GcScoreData", false)                                        \
    CLASS(gcUserProfileData, ".SocialPlatforms.GameCenter", "GcUserProfileData", false)                            \
    METHOD(stackTraceUtilityExtractStackTrace, "", "StackTraceUtility", "ExtractStackTrace", false)                \
    METHOD(stackTraceUtilityPostprocessStacktrace, "", "StackTraceUtility", "PostprocessStacktrace", false)        \
    METHOD(stackTraceUtilityExtractStringFromExceptionInternal, "", "StackTraceUtility",                           \
           "ExtractStringFromExceptionInternal", false)                                                            \
    METHOD(stackTraceUtilitySetProjectFolder, "", "StackTraceUtility", "SetProjectFolder", false)                  \
    CLASS(stateMachineBehaviour, "", "StateMachineBehaviour", false)                                               \
    METHOD(unhandledExceptionHandlerRegisterUECatcher, "", "UnhandledExceptionHandler", "RegisterUECatcher", false) \
    CLASS(vornaException, "", "VornaException", false)                                                             \
    CLASS(vector2, "", "Vector2", true)                                                                            \
    CLASS(vector3, "", "Vector3", true)                                                                            \
    CLASS(vector4, "", "Vector4", true)                                                                            \
    CLASS(waitForEndOfFrame, "", "WaitForEndOfFrame", false)                                                       \
    CLASS(waitForFixedUpdate, "", "WaitForFixedUpdate", false)                                                     \
    CLASS(waitForSeconds, "", "WaitForSeconds", false)                                                             \
    CLASS(www, "", "WWW", true)

#define VORNA_GAME_CENTER_METHOD(METHOD, Name) \
    METHOD(gameCenterPlatform##Name, ".SocialPlatforms.GameCenter", "GameCenterPlatform", #Name, false)

struct CommonScriptingClasses
{
#define VORNA_COMMON_CLASS_FIELD(field, nameSpace, name, silent) ScriptingClassPtr field = nullptr;
#define VORNA_COMMON_METHOD_FIELD(field, nameSpace, className, name, silent) ScriptingMethodPtr field = nullptr;
    VORNA_COMMON_SCRIPTING_CLASSES(VORNA_COMMON_CLASS_FIELD, VORNA_COMMON_METHOD_FIELD)
#undef VORNA_COMMON_CLASS_FIELD
#undef VORNA_COMMON_METHOD_FIELD
};

// The record; the first call creates it, fills it when a script manager exists, and registers
// its refill (after a domain has been created) and its release (at domain teardown) as domain
// callbacks.
CommonScriptingClasses& GetCommonScriptingClasses();
