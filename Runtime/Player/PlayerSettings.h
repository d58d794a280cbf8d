// The project's player configuration: identity, screen and orientation defaults, rendering
// switches, the log's stack-trace modes, the default cursor, per-platform switches, the
// assets to preload and the cloud-project identity. Loaded with the global managers and read
// field by field by many subsystems; nothing writes it at run time.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/EngineString.h"

enum ScreenOrientation : int32_t
{
    kPortrait = 0,
    kPortraitUpsideDown = 1,
    kLandscapeRight = 2,
    kLandscapeLeft = 3,
    kAutoRotation = 4,
};

// Indexed by aspect kind: 0 "Others", 1 "4:3", 2 "5:4", 3 "16:10", 4 "16:9".
struct SupportedAspectRatios
{
    static constexpr int32_t kCount = 5;
    bool flags[kCount] = {true, true, true, true, true};

    static const char* GetTypeString() { return "AspectRatios"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flags[1], "4:3");
        transfer.Transfer(flags[2], "5:4");
        transfer.Transfer(flags[3], "16:10");
        transfer.Transfer(flags[4], "16:9");
        transfer.Transfer(flags[0], "Others");
        transfer.Align();
    }
};

struct ProductGUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    static const char* GetTypeString() { return "GUID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

// What the graphics device supplies; installed by the device's start-up, absent until then.
struct PlayerSettingsGraphicsHooks
{
    bool (*hasGfxDevice)();
    bool (*supportsSRGB)();
    // The resolved cursor texture (null when none) and its hotspot.
    void (*setDefaultCursor)(Object* texture, const Vector2f& hotspot);
};
void SetPlayerSettingsGraphicsHooks(const PlayerSettingsGraphicsHooks* hooks);

class PlayerSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager, 129)
public:
    static constexpr int32_t kSerializedVersion = 8;

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    ~PlayerSettings() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override {}

    // Instantiated for the six transfer kinds in PlayerSettings.cpp.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // 0-3 answer the matching autorotation flag; anything else is an error.
    bool IsOrientationAllowed(int32_t orientation) const;
    // The stored colour space when the device writes sRGB, else gamma (0).
    int32_t GetDesiredColorSpace() const;
    int32_t GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // Makes the stored cursor the default one when a graphics device exists.
    void ApplyDefaultCursor();

    ProductGUID m_ProductGUID;
    bool m_AndroidProfiler;
    int32_t m_DefaultScreenOrientation;
    int32_t m_TargetDevice;
    bool m_UseOnDemandResources;
    int32_t m_AccelerometerFrequency;
    core::string m_CompanyName;
    core::string m_ProductName;
    // Texture references; the texture class lives above this module.
    PPtr<Object> m_DefaultCursor;
    Vector2f m_CursorHotspot;
    int32_t m_ReservedInteger;
    bool m_ReservedFlag;
    PPtr<Object> m_VirtualRealitySplashScreen;
    int32_t m_DefaultScreenWidth;
    int32_t m_DefaultScreenHeight;
    int32_t m_DefaultScreenWidthWeb;
    int32_t m_DefaultScreenHeightWeb;
    int32_t m_RenderingPath;
    int32_t m_MobileRenderingPath;
    int32_t m_ActiveColorSpace;
    bool m_MTRendering;
    bool m_MobileMTRendering;
    // One mode per log type.
    std::vector<int32_t> m_StackTraceTypes;
    int32_t m_IOSShowActivityIndicatorOnLoading;
    int32_t m_AndroidShowActivityIndicatorOnLoading;
    int32_t m_TizenShowActivityIndicatorOnLoading;
    int32_t m_IOSAppInBackgroundBehavior;
    int32_t m_DisplayResolutionDialog;
    bool m_IOSAllowHTTPDownload;
    bool m_AllowedAutorotateToPortrait;
    bool m_AllowedAutorotateToPortraitUpsideDown;
    bool m_AllowedAutorotateToLandscapeRight;
    bool m_AllowedAutorotateToLandscapeLeft;
    bool m_UseOSAutorotation;
    bool m_Use32BitDisplayBuffer;
    bool m_DisableDepthAndStencilBuffers;
    bool m_DefaultIsFullScreen;
    bool m_DefaultIsNativeResolution;
    bool m_RunInBackground;
    bool m_CaptureSingleScreen;
    bool m_OverrideIPodMusic;
    bool m_MuteOtherAudioSources;
    bool m_PrepareIOSForRecording;
    bool m_SubmitAnalytics;
    bool m_UsePlayerLog;
    bool m_BakeCollisionMeshes;
    bool m_ForceSingleInstance;
    bool m_ResizableWindow;
    bool m_ReservedWindowFlag;
    bool m_GpuSkinning;
    bool m_GraphicsJobs;
    bool m_XboxPIXTextureCapture;
    bool m_XboxEnableAvatar;
    bool m_XboxEnableKinect;
    bool m_XboxEnableKinectAutoTracking;
    bool m_XboxEnableFitness;
    bool m_VisibleInBackground;
    bool m_AllowFullscreenSwitch;
    int32_t m_MacFullscreenMode;
    int32_t m_D3D9FullscreenMode;
    int32_t m_D3D11FullscreenMode;
    uint32_t m_XboxSpeechDB;
    bool m_XboxEnableHeadOrientation;
    bool m_XboxEnableGuest;
    bool m_XboxEnablePIXSampling;
    bool m_N3DSDisableStereoscopicView;
    bool m_N3DSEnableSharedListOpt;
    bool m_N3DSEnableVSync;
    bool m_UIUse16BitDepthBuffer;
    bool m_IgnoreAlphaClear;
    int32_t m_XboxOneResolution;
    int32_t m_XboxOneManagedLoggingLevel;
    int32_t m_XboxOneLoggingLevel;
    PPtr<Object> m_PS3SplashScreen;
    int32_t m_VideoMemoryForVertexBuffers;
    int32_t m_PSP2PowerMode;
    bool m_PSP2AcquireBGM;
    int32_t m_WiiUTVResolution;
    int32_t m_WiiUGamePadMSAA;
    bool m_WiiUSupportsNunchuk;
    bool m_WiiUSupportsClassicController;
    bool m_WiiUSupportsBalanceBoard;
    bool m_WiiUSupportsMotionPlus;
    bool m_WiiUSupportsProController;
    bool m_WiiUAllowScreenCapture;
    int32_t m_WiiUControllerCount;
    SupportedAspectRatios m_SupportedAspectRatios;
    core::string m_BundleIdentifier;
    core::string m_BundleVersion;
    std::vector<PPtr<Object>> m_PreloadedAssets;
    bool m_MetroEnableIndependentInputSource;
    bool m_XboxOneDisableKinectGpuReservation;
    bool m_SinglePassStereoRendering;
    bool m_ProtectGraphicsMemory;
    core::string m_CloudProjectId;
    core::string m_ProjectName;
    core::string m_OrganizationId;
    bool m_CloudEnabled;

private:
    void SetDefaults();
};

// Manager-context slot 0; the caller relies on it being loaded.
PlayerSettings& GetPlayerSettings();
// Null before the global managers are loaded.
PlayerSettings* TryGetPlayerSettings();
// -1 when no player settings are loaded (nothing is cached then); otherwise the desired
// colour space, which is also cached for the process.
int32_t GetActiveColorSpace();
// -1 until GetActiveColorSpace has answered once with settings loaded.
int32_t GetCachedActiveColorSpace();
// submitAnalytics, for analytics; false before the settings are loaded.
bool GetPlayerSettingsByteField();
