/*
 * Keeps the project's player configuration: gives it defaults, streams it field by field, repairs
 * values out of range and hands some of them to skinning, the cursor and the log when the object
 * awakes. The constructor and Reset share one defaults routine, so a field that a stream leaves
 * alone still has a known value. The graphics device is reached only through a hook table
 * installed from outside; until it is there, the cursor is left alone and the colour space falls
 * back to 0. That table's pointer and the last colour space answered are shared by the whole
 * process.
 */
#include "Runtime/Player/PlayerSettings.h"

#include <algorithm>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Mesh/SkinningSettings.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Names the stored references' class in type trees; the texture class itself lives above.
struct Texture2DReference
{
    static constexpr const char* kClassName = "Texture2D";
};

// Meta flag of the hotspot's type-tree node.
constexpr uint32_t kHotspotMetaFlag = 0x200000;
// Used for a fresh object and for entries missing from a loaded table, so both end up with the
// same mode.
constexpr int32_t kDefaultStackTraceMode = 1;
// Awake modes in which the default cursor is applied.
constexpr AwakeFromLoadMode kAwakeFromLoadFile = 1;
constexpr AwakeFromLoadMode kAwakeFromLoadFileCreated = 2;

// Points at the installer's table without copying it, so the table must live as long as it stays
// installed.
const PlayerSettingsGraphicsHooks* s_GraphicsHooks = nullptr;
// Written only by GetActiveColorSpace; -1 means no answer yet and lies outside the 0 to 1 range
// CheckConsistency allows.
int32_t s_CachedActiveColorSpace = -1;

// Streams the reference through a temporary of the texture type, so the transfer sees the
// texture's class name while the member stays a plain object reference. Only the instance ID
// travels between the two.
template<class TransferFunction>
void TransferTexture(TransferFunction& transfer, PPtr<Object>& reference, const char* name)
{
    PPtr<Texture2DReference> texture(reference.GetInstanceID());
    transfer.Transfer(texture, name);
    // The ID is copied back only when the transfer reads references; any other kind leaves the
    // member untouched.
    if (transfer.IsReadingPPtr())
        reference.SetInstanceID(texture.GetInstanceID());
}

// Supplies the table whose address the initialise callback registers and whose registration the
// clean-up callback clears.
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings, s_PlayerSettingsTransfer);

void InitializePlayerSettingsClass()
{
    // Its field renames are in the engine's rename table.
    RegisterObjectTransferFunctions(PlayerSettings::kClassID, &s_PlayerSettingsTransfer);
}

// Runs after the graphics device exists.
void PostInitializePlayerSettingsClass()
{
    // Settings that awoke before a device existed had their cursor request dropped by
    // ApplyDefaultCursor, so it is made again here. With no settings loaded there is nothing to
    // apply.
    if (PlayerSettings* settings = TryGetPlayerSettings())
        settings->ApplyDefaultCursor();
}

void CleanupPlayerSettingsClass()
{
    // Clears the entry under the same class ID, so nothing looks up this class's transfer
    // functions after clean-up.
    RegisterObjectTransferFunctions(PlayerSettings::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(PlayerSettings, &InitializePlayerSettingsClass, &PostInitializePlayerSettingsClass, &CleanupPlayerSettingsClass)

void SetPlayerSettingsGraphicsHooks(const PlayerSettingsGraphicsHooks* hooks)
{
    // Null uninstalls the table. The readers below test the table and then the entry they need
    // before calling it, so a table may leave entries null.
    s_GraphicsHooks = hooks;
}

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The plain integers and bools have no initialisers in the class, so their values would be
    // indeterminate without this call.
    SetDefaults();
}

PlayerSettings::~PlayerSettings() = default;

void PlayerSettings::Reset()
{
    Super::Reset();
    SetDefaults();
}

// A new field needs a line here as well as in Transfer. The constructor depends on this for the
// plain members, and Reset depends on it for the strings and vectors too, which is why they are
// cleared although a new object already has them empty.
void PlayerSettings::SetDefaults()
{
    m_ProductGUID = ProductGUID();
    m_AndroidProfiler = false;
    // Valid as a stored default but not as an argument of IsOrientationAllowed, which accepts only
    // the four fixed orientations.
    m_DefaultScreenOrientation = kAutoRotation;
    m_TargetDevice = 2;
    m_UseOnDemandResources = false;
    m_AccelerometerFrequency = 60;
    m_CompanyName.clear();
    m_ProductName.clear();
    m_DefaultCursor = PPtr<Object>();
    m_CursorHotspot = Vector2f();
    m_ReservedInteger = 0;
    m_ReservedFlag = true;
    m_VirtualRealitySplashScreen = PPtr<Object>();
    m_DefaultScreenWidth = 1024;
    m_DefaultScreenHeight = 768;
    m_DefaultScreenWidthWeb = 960;
    m_DefaultScreenHeightWeb = 600;
    m_RenderingPath = 1;
    // GetPlayerCameraRenderingPath in PlayerStartup.cpp answers the same 1 when no settings are
    // loaded; keep the two in step.
    m_MobileRenderingPath = 1;
    m_ActiveColorSpace = 0;
    m_MTRendering = true;
    m_MobileMTRendering = false;
    // Replaces the whole table, so a Reset also discards a loaded table's length and leaves one
    // entry per log type.
    m_StackTraceTypes.assign(kStackTraceTableSize, kDefaultStackTraceMode);
    m_IOSShowActivityIndicatorOnLoading = -1;
    m_AndroidShowActivityIndicatorOnLoading = -1;
    m_TizenShowActivityIndicatorOnLoading = -1;
    m_IOSAppInBackgroundBehavior = 0;
    m_DisplayResolutionDialog = 1;
    m_IOSAllowHTTPDownload = true;
    m_AllowedAutorotateToPortrait = true;
    m_AllowedAutorotateToPortraitUpsideDown = true;
    m_AllowedAutorotateToLandscapeRight = true;
    m_AllowedAutorotateToLandscapeLeft = true;
    m_UseOSAutorotation = true;
    m_Use32BitDisplayBuffer = true;
    m_DisableDepthAndStencilBuffers = false;
    m_DefaultIsFullScreen = true;
    m_DefaultIsNativeResolution = true;
    m_RunInBackground = false;
    m_CaptureSingleScreen = false;
    m_OverrideIPodMusic = false;
    m_MuteOtherAudioSources = false;
    m_PrepareIOSForRecording = false;
    // Applies only once a settings object exists; GetPlayerSettingsByteField answers false before
    // that.
    m_SubmitAnalytics = true;
    m_UsePlayerLog = true;
    m_BakeCollisionMeshes = false;
    m_ForceSingleInstance = false;
    m_ResizableWindow = false;
    m_ReservedWindowFlag = false;
    m_GpuSkinning = false;
    m_GraphicsJobs = false;
    m_XboxPIXTextureCapture = false;
    m_XboxEnableAvatar = false;
    m_XboxEnableKinect = false;
    m_XboxEnableKinectAutoTracking = false;
    m_XboxEnableFitness = false;
    m_VisibleInBackground = false;
    m_AllowFullscreenSwitch = true;
    // Must not be 0, because the end of Transfer turns 0 into 1.
    m_MacFullscreenMode = 2;
    m_D3D9FullscreenMode = 1;
    m_D3D11FullscreenMode = 1;
    m_XboxSpeechDB = 0;
    m_XboxEnableHeadOrientation = false;
    m_XboxEnableGuest = false;
    m_XboxEnablePIXSampling = false;
    m_N3DSDisableStereoscopicView = false;
    m_N3DSEnableSharedListOpt = true;
    m_N3DSEnableVSync = false;
    m_UIUse16BitDepthBuffer = false;
    m_IgnoreAlphaClear = false;
    m_XboxOneResolution = 0;
    m_XboxOneManagedLoggingLevel = 0;
    m_XboxOneLoggingLevel = 1;
    m_PS3SplashScreen = PPtr<Object>();
    m_VideoMemoryForVertexBuffers = 0;
    m_PSP2PowerMode = 0;
    m_PSP2AcquireBGM = true;
    m_WiiUTVResolution = 0;
    m_WiiUGamePadMSAA = 1;
    m_WiiUSupportsNunchuk = false;
    m_WiiUSupportsClassicController = false;
    m_WiiUSupportsBalanceBoard = false;
    m_WiiUSupportsMotionPlus = false;
    m_WiiUSupportsProController = false;
    m_WiiUAllowScreenCapture = true;
    m_WiiUControllerCount = 0;
    // The fresh value has all five aspect flags on, through its member initialisers.
    m_SupportedAspectRatios = SupportedAspectRatios();
    m_BundleIdentifier = "com.Company.ProductName";
    m_BundleVersion = "1.0";
    m_PreloadedAssets.clear();
    m_MetroEnableIndependentInputSource = false;
    m_XboxOneDisableKinectGpuReservation = false;
    m_SinglePassStereoRendering = false;
    m_ProtectGraphicsMemory = false;
    m_CloudProjectId.clear();
    m_ProjectName.clear();
    m_OrganizationId.clear();
    m_CloudEnabled = false;
}

// One body serves reading, writing and the other transfer kinds, so the order, names and Align
// calls here are the serialised format itself. Moving a line, dropping an Align or renaming a key
// changes how existing data is read. The key strings are independent of the member names: renaming
// a member is harmless, renaming its key is not.
template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kSerializedVersion);
    Super::Transfer(transfer);
    transfer.Transfer(m_ProductGUID, "productGUID");
    transfer.Transfer(m_AndroidProfiler, "AndroidProfiler");
    // Bools are narrower than the integers and strings around them, so a run of them is closed
    // with Align to put the next field back on an aligned position. The same pattern recurs below;
    // a bool added to a run belongs before its Align.
    transfer.Align();
    transfer.Transfer(m_DefaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(m_TargetDevice, "targetDevice");
    transfer.Transfer(m_UseOnDemandResources, "useOnDemandResources");
    transfer.Align();
    transfer.Transfer(m_AccelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(m_CompanyName, "companyName");
    transfer.Transfer(m_ProductName, "productName");
    // The three texture references go through the helper; a direct transfer would describe them as
    // plain object references.
    TransferTexture(transfer, m_DefaultCursor, "defaultCursor");
    transfer.Transfer(m_CursorHotspot, "cursorHotspot", kHotspotMetaFlag);
    transfer.Transfer(m_ReservedInteger, "m_ReservedInteger");
    transfer.Transfer(m_ReservedFlag, "m_ReservedFlag");
    transfer.Align();
    TransferTexture(transfer, m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen");
    transfer.Transfer(m_DefaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(m_DefaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(m_DefaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(m_DefaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Align();
    // The length comes from the data, so the table can have any size after a read, even none,
    // until CheckConsistency restores it.
    transfer.Transfer(m_StackTraceTypes, "m_StackTraceTypes");
    transfer.Transfer(m_IOSShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(m_AndroidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(m_TizenShowActivityIndicatorOnLoading, "tizenShowActivityIndicatorOnLoading");
    transfer.Transfer(m_IOSAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(m_DisplayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(m_IOSAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(m_AllowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(m_AllowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(m_AllowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(m_AllowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(m_UseOSAutorotation, "useOSAutorotation");
    transfer.Transfer(m_Use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(m_DisableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    transfer.Align();
    transfer.Transfer(m_DefaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(m_DefaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(m_RunInBackground, "runInBackground");
    transfer.Transfer(m_CaptureSingleScreen, "captureSingleScreen");
    // The spaces and capitals belong to the key, here and two lines below.
    transfer.Transfer(m_OverrideIPodMusic, "Override IPod Music");
    transfer.Transfer(m_MuteOtherAudioSources, "muteOtherAudioSources");
    transfer.Transfer(m_PrepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(m_SubmitAnalytics, "submitAnalytics");
    transfer.Transfer(m_UsePlayerLog, "usePlayerLog");
    transfer.Transfer(m_BakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(m_ForceSingleInstance, "forceSingleInstance");
    transfer.Transfer(m_ResizableWindow, "resizableWindow");
    transfer.Transfer(m_ReservedWindowFlag, "m_ReservedWindowFlag");
    transfer.Transfer(m_GpuSkinning, "gpuSkinning");
    transfer.Transfer(m_GraphicsJobs, "graphicsJobs");
    transfer.Transfer(m_XboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(m_XboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(m_XboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(m_XboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(m_XboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(m_VisibleInBackground, "visibleInBackground");
    transfer.Transfer(m_AllowFullscreenSwitch, "allowFullscreenSwitch");
    transfer.Align();
    transfer.Transfer(m_MacFullscreenMode, "macFullscreenMode");
    transfer.Transfer(m_D3D9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(m_D3D11FullscreenMode, "d3d11FullscreenMode");
    transfer.Align();
    transfer.Transfer(m_XboxSpeechDB, "xboxSpeechDB");
    // This bool and the next two each have their own Align, so they are not packed together like
    // the longer runs. Merging them into one run would shift every later field of a binary stream.
    transfer.Transfer(m_XboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Align();
    transfer.Transfer(m_XboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(m_XboxEnablePIXSampling, "xboxEnablePIXSampling");
    transfer.Align();
    transfer.Transfer(m_N3DSDisableStereoscopicView, "n3dsDisableStereoscopicView");
    transfer.Transfer(m_N3DSEnableSharedListOpt, "n3dsEnableSharedListOpt");
    transfer.Transfer(m_N3DSEnableVSync, "n3dsEnableVSync");
    transfer.Transfer(m_UIUse16BitDepthBuffer, "uiUse16BitDepthBuffer");
    transfer.Transfer(m_IgnoreAlphaClear, "ignoreAlphaClear");
    transfer.Align();
    transfer.Transfer(m_XboxOneResolution, "xboxOneResolution");
    transfer.Transfer(m_XboxOneManagedLoggingLevel, "xboxOneManagedLoggingLevel");
    transfer.Transfer(m_XboxOneLoggingLevel, "xboxOneLoggingLevel");
    TransferTexture(transfer, m_PS3SplashScreen, "ps3SplashScreen");
    transfer.Transfer(m_VideoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(m_PSP2PowerMode, "psp2PowerMode");
    transfer.Transfer(m_PSP2AcquireBGM, "psp2AcquireBGM");
    transfer.Align();
    transfer.Transfer(m_WiiUTVResolution, "wiiUTVResolution");
    transfer.Transfer(m_WiiUGamePadMSAA, "wiiUGamePadMSAA");
    transfer.Transfer(m_WiiUSupportsNunchuk, "wiiUSupportsNunchuk");
    transfer.Transfer(m_WiiUSupportsClassicController, "wiiUSupportsClassicController");
    transfer.Transfer(m_WiiUSupportsBalanceBoard, "wiiUSupportsBalanceBoard");
    transfer.Transfer(m_WiiUSupportsMotionPlus, "wiiUSupportsMotionPlus");
    transfer.Transfer(m_WiiUSupportsProController, "wiiUSupportsProController");
    transfer.Transfer(m_WiiUAllowScreenCapture, "wiiUAllowScreenCapture");
    transfer.Align();
    transfer.Transfer(m_WiiUControllerCount, "wiiUControllerCount");
    // Needs no Align after it, because the struct's own Transfer ends with one. It streams flags 1
    // to 4 first and flag 0 last.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(m_BundleIdentifier, "bundleIdentifier");
    transfer.Transfer(m_BundleVersion, "bundleVersion");
    // Streamed as plain object references, so the list can hold assets of any class.
    transfer.Transfer(m_PreloadedAssets, "preloadedAssets");
    transfer.Transfer(m_MetroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(m_XboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Align();
    transfer.Transfer(m_SinglePassStereoRendering, "singlePassStereoRendering");
    transfer.Transfer(m_ProtectGraphicsMemory, "protectGraphicsMemory");
    transfer.Align();
    // The position is already aligned by the call before, so this one moves nothing.
    transfer.Align();
    transfer.Transfer(m_CloudProjectId, "cloudProjectId");
    transfer.Transfer(m_ProjectName, "projectName");
    transfer.Transfer(m_OrganizationId, "organizationId");
    transfer.Transfer(m_CloudEnabled, "cloudEnabled");

    // Runs after every transfer, whatever its kind: a 0 becomes 1, while the default 2 and other
    // values stay as they are.
    if (m_MacFullscreenMode == 0)
        m_MacFullscreenMode = 1;
}

// Repairs what a file may hold out of range: a rendering path of 7 becomes 3 and one of -1 becomes
// 0, and a colour space of 4 becomes 1. Only these two values and the length of the stack-trace
// table are adjusted here.
void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 3);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
    // Entries already present are kept: a table of four gains two default modes, a table of eight
    // loses its last two.
    if (m_StackTraceTypes.size() != size_t(kStackTraceTableSize))
        m_StackTraceTypes.resize(kStackTraceTableSize, kDefaultStackTraceMode);
}

void PlayerSettings::ApplyDefaultCursor()
{
    // The tests run left to right, so a missing table or entry is found before it would be called.
    // A table may leave setDefaultCursor null, as the player's own does in PlayerStartup.cpp; the
    // call then does nothing even with a device present.
    if (s_GraphicsHooks == nullptr || s_GraphicsHooks->hasGfxDevice == nullptr || !s_GraphicsHooks->hasGfxDevice() ||
        s_GraphicsHooks->setDefaultCursor == nullptr)
        return;
    // The reference is resolved at this moment, so the hook gets the object itself and not an ID.
    s_GraphicsHooks->setDefaultCursor(PPtrBase::Dereference(m_DefaultCursor.GetInstanceID()), m_CursorHotspot);
}

// Hands the loaded values on to skinning, the cursor and the log. Changing a member afterwards
// does not reach them until the object awakes again or, for the cursor, ApplyDefaultCursor is
// called.
void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    SetGpuSkinningEnabled(m_GpuSkinning);
    // Other awake modes leave the cursor as it is, while skinning and the log modes are set in
    // every mode.
    if (mode == kAwakeFromLoadFile || mode == kAwakeFromLoadFileCreated)
        ApplyDefaultCursor();
    // A list shorter than six (possible only before the consistency check) defaults the rest.
    for (int32_t type = 0; type < kStackTraceTableSize; ++type)
    {
        // With two entries stored, types 0 and 1 take theirs and types 2 to 5 take mode 1. The
        // size test comes first, so a short table is never read past its end.
        const int32_t stackTraceMode = size_t(type) < m_StackTraceTypes.size() ? m_StackTraceTypes[size_t(type)] : kDefaultStackTraceMode;
        SetLogStackTraceMode(static_cast<LogType>(type), static_cast<StackTraceLogType>(stackTraceMode));
    }
}

bool PlayerSettings::IsOrientationAllowed(int32_t orientation) const
{
    switch (orientation)
    {
    case kPortrait:
        return m_AllowedAutorotateToPortrait;
    case kPortraitUpsideDown:
        return m_AllowedAutorotateToPortraitUpsideDown;
    case kLandscapeRight:
        return m_AllowedAutorotateToLandscapeRight;
    case kLandscapeLeft:
        return m_AllowedAutorotateToLandscapeLeft;
    // kAutoRotation (4) lands here as well: a caller must pick one of the four fixed orientations
    // before asking. The call logs an error and refuses.
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int32_t PlayerSettings::GetDesiredColorSpace() const
{
    // The device is asked on each call, so the answer can change from 0 to the stored value once
    // the hooks and a device are in place.
    const bool srgb = s_GraphicsHooks != nullptr && s_GraphicsHooks->supportsSRGB != nullptr && s_GraphicsHooks->supportsSRGB();
    // A stored 1 gives 1 with sRGB support and 0 without it; a stored 0 gives 0 either way.
    return srgb ? m_ActiveColorSpace : 0;
}

PlayerSettings& GetPlayerSettings()
{
    // The settings must be loaded already. Code that may run earlier has to use
    // TryGetPlayerSettings and test for null.
    return *TryGetPlayerSettings();
}

PlayerSettings* TryGetPlayerSettings()
{
    // The cast relies on this slot holding nothing but the player settings; an empty slot stays
    // null through it.
    return static_cast<PlayerSettings*>(GetManagerFromContext(kPlayerSettingsSlot));
}

int32_t GetActiveColorSpace()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    // Returns before the cache is touched, so an earlier answer survives the settings being
    // unloaded.
    if (settings == nullptr)
        return -1;
    s_CachedActiveColorSpace = settings->GetDesiredColorSpace();
    return s_CachedActiveColorSpace;
}

int32_t GetCachedActiveColorSpace()
{
    // Looks up neither the settings nor the device, so it keeps the old answer until
    // GetActiveColorSpace runs again.
    return s_CachedActiveColorSpace;
}

bool GetPlayerSettingsByteField()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr && settings->m_SubmitAnalytics;
}
