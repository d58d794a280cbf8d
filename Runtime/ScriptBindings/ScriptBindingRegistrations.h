// The registration functions of the binding files, one per managed class, each registering
// that class's internal-call names. The shell's RegisterAllInternalCalls calls each at its
// group's place; a new binding file adds its function here and its group there.
#pragma once

void RegisterVector3Bindings();
void RegisterQuaternionBindings();
void RegisterMatrix4x4Bindings();
void RegisterMathfBindings();
void RegisterLayerMaskBindings();
void RegisterRectOffsetBindings();
void RegisterRectTransformBindings();
void RegisterGradientBindings();
void RegisterAnimationCurveBindings();
void RegisterObjectBindings();
void RegisterComponentBindings();
void RegisterBehaviourBindings();
void RegisterGameObjectBindings();
void RegisterTransformBindings();
void RegisterTimeBindings();
void RegisterRandomBindings();
void RegisterPlayerPrefsBindings();
void RegisterCloudKeyValueStoreBindings();
void RegisterGameCenterBindings();
// The screen recorder's plug-in and the sharing plug-in.
void RegisterReplayKitBindings();
void RegisterSharingBindings();
void RegisterDeviceUtilitiesBindings();
void RegisterInputBindings();
void RegisterGameBehaviourBindings();
void RegisterCoroutineBindings();
void RegisterApplicationBindings();
void RegisterScreenBindings();
void RegisterCursorBindings();
void RegisterTouchScreenKeyboardBindings();
void RegisterADBannerViewBindings();
void RegisterADInterstitialAdBindings();
void RegisterDeviceBindings();
void RegisterLocalNotificationBindings();
void RegisterRemoteNotificationBindings();
void RegisterSystemInfoBindings();
void RegisterQualitySettingsBindings();
void RegisterDisplayBindings();
void RegisterDebugBindings();
void RegisterDebugLogHandlerBindings();
void RegisterUnhandledExceptionHandlerBindings();
void RegisterAssetBundleBindings();
void RegisterAssetBundleCreateRequestBindings();
void RegisterAssetBundleRequestBindings();
void RegisterAsyncOperationBindings();
void RegisterResourcesBindings();
void RegisterTextAssetBindings();
void RegisterHash128Bindings();
void RegisterScriptableObjectBindings();
void RegisterSceneBindings();
void RegisterSceneManagerBindings();
// The engine's scene events (loaded, unloaded, active scene changed) passed on to the scripting
// API's scene manager; RegisterSceneManagerBindings installs them. Idempotent.
void RegisterSceneEventForwarders();
// The game's disk-space query.
void RegisterDiskSpaceQueryBindings();
