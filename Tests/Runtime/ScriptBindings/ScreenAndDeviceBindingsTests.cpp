// VornaEngine.Screen, Cursor, SystemInfo, QualitySettings and Display through their bindings, over
// a screen manager, a quality settings manager and display sizes the tests control.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/Shell/DeviceServices.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "ScriptingAPI/Core/Cursor.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/QualitySettings.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
// One recorded call to RequestResolution. The flag is kept as the integer that the manager
// received, so a test can see what the binding made of the script's bool.
struct ResolutionRequest
{
    int32_t width, height, fullscreen, refreshRate;
    bool operator==(const ResolutionRequest&) const = default;
};
// Kept outside the manager because the factory makes that object and the tests hold no pointer to
// it.
std::vector<ResolutionRequest> s_ResolutionRequests;

// Answers with constants, so expected values do not depend on the machine, and records resolution
// requests without acting on them.
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1334; }
    int32_t GetHeight() const override { return 750; }
    float GetDPI() const override { return 326.0f; }
    void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override
    {
        s_ResolutionRequests.push_back({width, height, fullscreen, refreshRate});
    }
};

ScreenManager* MakeFixedScreen()
{
    return new FixedScreen();
}

class ScreenBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        s_ResolutionRequests.clear();
        // The factory has to be in place before the manager is created, or the tests would not get
        // the fixed screen.
        SetScreenManagerFactory(&MakeFixedScreen);
        CreateScreenManager();
    }
    void TearDown() override
    {
        // Destroying the manager leaves no instance behind, which the test without a screen
        // asserts before it starts.
        DestroyScreenManager();
        SetScreenManagerFactory(nullptr);
    }
};
}

TEST_F(ScreenBindings, TheScreenAnswersFromItsManagerAndRequestsCarryNormalisedFlags)
{
    using VornaEngine::Screen;
    EXPECT_EQ(Screen::GetWidth(), 1334);
    EXPECT_EQ(Screen::GetHeight(), 750);
    EXPECT_EQ(Screen::GetDpi(), 326.0f);
    Screen::SetResolution(640, 360, true, 30);
    Screen::SetResolutionWithDefaults(320, 180, false);
    // The bool arrives as 1 or 0, and the overload without a refresh rate passes 0 for it.
    EXPECT_EQ(s_ResolutionRequests, (std::vector<ResolutionRequest>{{640, 360, 1, 30}, {320, 180, 0, 0}}));
}

TEST_F(ScreenBindings, TheCursorOfATouchDeviceStaysUnlocked)
{
    using VornaEngine::Cursor;
    Cursor::SetVisible(false);
    Cursor::SetLockState(VornaEngine::kCursorLocked);
    // The lock request is made but has no effect: the state still reads as unlocked.
    EXPECT_EQ(Cursor::GetLockState(), VornaEngine::kCursorLockNone);
}

TEST(ScreenBindingsWithoutAScreen, QueriesAnswerZeroAndRequestsDoNothing)
{
    ASSERT_EQ(GetScreenManagerInstance(), nullptr);
    EXPECT_EQ(VornaEngine::Screen::GetWidth(), 0);
    EXPECT_EQ(VornaEngine::Screen::GetDpi(), 0.0f);
    // With no manager to pass the request to, the call must simply return; reaching the next line
    // is the check.
    VornaEngine::Screen::SetResolution(1, 1, true, 1);
    EXPECT_EQ(VornaEngine::Cursor::GetLockState(), 0);
}

TEST(SystemInfoBindings, TheCapabilitiesAnswerAndABadRenderTextureFormatRaises)
{
    using VornaEngine::SystemInfo;
    // Expected values are read from the live capabilities, so the test holds on whatever device it
    // runs.
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    EXPECT_EQ(SystemInfo::GetGraphicsShaderLevel(), caps.shaderLevel);
    EXPECT_EQ(SystemInfo::GetGraphicsDeviceVersion()->ToUTF8(), caps.fixedVersionString);
    EXPECT_EQ(SystemInfo::GetSupportsRenderTextures(), caps.supportsRenderTextures);
    EXPECT_EQ(SystemInfo::GetSupports3DTextures(), caps.supports3DTextures);
    EXPECT_EQ(SystemInfo::GetSupportsComputeShaders(), caps.supportsComputeShaders);
    EXPECT_FALSE(SystemInfo::GetOperatingSystem()->ToUTF8().empty());
    // Support needs both conditions: the device must have render textures at all, and the table
    // must mark this format.
    for (int32_t format = 0; format < kCapsRenderTextureFormatCount; ++format)
        EXPECT_EQ(SystemInfo::SupportsRenderTextureFormat(format), caps.supportsRenderTextures && caps.renderTextureFormatSupported[format]);
    // Bad values at both ends, including a negative one, must raise instead of indexing the table.
    for (int32_t format : {23, 100, -1})
        EXPECT_EQ("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat",
                  MessageRaisedBy<System::ArgumentException>([&] { SystemInfo::SupportsRenderTextureFormat(format); }))
            << format;
}

TEST(SystemInfoBindings, TheDeviceIdentifierGoesToTheScriptAndIntoNoLog)
{
    // The recorder is created before the identifier is fetched, so anything logged during the
    // fetch would be caught.
    LogRecorder log;
    const core::string identifier = VornaEngine::SystemInfo::GetDeviceUniqueIdentifier()->ToUTF8();
    EXPECT_EQ(identifier, GetDeviceIdentifier());
    EXPECT_TRUE(log.entries.empty());
}

namespace
{
// Counts how often a level is applied, through a hook that is called once per application.
int s_QualityApplications = 0;
void CountQualityApplication(int32_t)
{
    ++s_QualityApplications;
}

// The six built-in levels in the context slot, their level kept in an in-memory store.
class QualityBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        // Store, hooks and settings object are members of the fixture, while the engine keeps bare
        // pointers to them; TearDown therefore has to clear all three.
        SetPlayerPreferenceStore(&m_Store);
        FillPreferenceQualitySettingsHooks(m_Hooks);
        // Replaced after the fill, which supplies the hooks that reach the preference store; in
        // the other order the fill could overwrite the counter.
        m_Hooks.setAnisoFilteringMode = &CountQualityApplication;
        SetQualitySettingsHooks(&m_Hooks);
        m_Settings.Reset();
        SetManagerInContext(kQualitySettingsSlot, &m_Settings);
        s_QualityApplications = 0;
    }
    void TearDown() override
    {
        SetManagerInContext(kQualitySettingsSlot, nullptr);
        SetQualitySettingsHooks(nullptr);
        SetPlayerPreferenceStore(nullptr);
    }
    InMemoryPlayerPreferenceStore m_Store;
    QualitySettingsHooks m_Hooks = {};
    QualitySettings m_Settings{kMemManager, kCreateObjectDefault};
};
}

TEST_F(QualityBindings, StepsAreClampedAndStoredAndAppliedEveryTime)
{
    using Quality = VornaEngine::QualitySettings;
    Managed::Ref<System::Array> names = Quality::GetNames();
    ASSERT_EQ(names->GetLength(), 6);
    EXPECT_EQ(static_cast<System::String*>(names->GetRef(0))->ToUTF8(), "Fastest");
    EXPECT_EQ(static_cast<System::String*>(names->GetRef(5))->ToUTF8(), "Fantastic");

    // Levels are counted from 0, so 5 is the highest of the six and the next step up has nowhere
    // to go.
    EXPECT_EQ(Quality::GetQualityLevel(), 5);
    Quality::IncreaseLevel(false);
    EXPECT_EQ(Quality::GetQualityLevel(), 5);
    // The default of -1 tells a stored level from a missing one: reading 5 proves that the clamped
    // step was still written.
    EXPECT_EQ(m_Store.GetInt(QualitySettings::kPreferenceKey, -1), 5);
    EXPECT_EQ(s_QualityApplications, 1);
    Quality::DecreaseLevel(false);
    EXPECT_EQ(m_Store.GetInt(QualitySettings::kPreferenceKey, -1), 4);
    // Setting the level directly counts as an application too, the third one here.
    m_Settings.SetQualityLevel(0, false);
    Quality::DecreaseLevel(true);
    EXPECT_EQ(Quality::GetQualityLevel(), 0);
    EXPECT_EQ(m_Store.GetInt(QualitySettings::kPreferenceKey, -1), 0);
    // Four applications: the step up held at 5, the step down to 4, the direct set to 0 and the
    // step down held at 0. Clamped steps count like the others.
    EXPECT_EQ(s_QualityApplications, 4);
}

TEST_F(QualityBindings, TheColourSpaceIsGammaWithoutLinearSupport)
{
    // The gamma answer is only expected on a device without sRGB support, so that condition is
    // asserted first.
    ASSERT_FALSE(GetDeviceCapabilities().hasSRGBReadWrite);
    EXPECT_EQ(VornaEngine::QualitySettings::GetActiveColorSpace(), VornaEngine::kColorSpaceGamma);
}

TEST(QualityBindingsWithoutSettings, NoLevelsAndStepsDoNothing)
{
    ASSERT_EQ(GetQualitySettingsUnchecked(), nullptr);
    EXPECT_EQ(VornaEngine::QualitySettings::GetNames()->GetLength(), 0);
    EXPECT_EQ(VornaEngine::QualitySettings::GetQualityLevel(), 0);
    VornaEngine::QualitySettings::IncreaseLevel(true);
}

namespace
{
// Only the addresses of these two are used, as native display pointers; their values are never
// read.
int32_t s_ScreenA = 0;
int32_t s_ScreenB = 0;

// Knows two displays: null is the main one with 750 by 1334, and s_ScreenA has 1024 by 768. For
// another pointer it returns false and leaves the sizes untouched.
bool FakeSystemSize(void* display, int32_t& width, int32_t& height)
{
    if (display != nullptr && display != &s_ScreenA)
        return false;
    width = display == nullptr ? 750 : 1024;
    height = display == nullptr ? 1334 : 768;
    return true;
}

// Half the system size, so a test can tell which of the two queries was used: the main display
// renders at 375 by 667.
bool FakeRenderingSize(void* display, int32_t& width, int32_t& height)
{
    if (!FakeSystemSize(display, width, height))
        return false;
    width /= 2;
    height /= 2;
    return true;
}

// The list as before any rebuild; the sizes from a fake shell.
class DisplayBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetDisplays();
        m_Services.getDisplaySystemSize = &FakeSystemSize;
        m_Services.getDisplayRenderingSize = &FakeRenderingSize;
        SetScriptShellServices(&m_Services);
    }
    void TearDown() override
    {
        SetScriptShellServices(nullptr);
        ResetDisplays();
    }
    // Clears the list, the main display and the handler together. They are statics, so a list
    // rebuilt in one test would otherwise still be there in the next.
    static void ResetDisplays()
    {
        VornaEngine::Display::s_Displays = nullptr;
        VornaEngine::Display::s_MainDisplay = nullptr;
        VornaEngine::Display::s_OnDisplaysUpdated = nullptr;
    }
    static Managed::Ref<System::Array> NativeList(std::vector<void*> pointers)
    {
        Managed::Ref<System::Array> list = System::Array::NewOf<void*>(int64_t(pointers.size()));
        // At returns a reference to the array slot, so the raw pointer is stored in the managed
        // array itself.
        for (size_t i = 0; i < pointers.size(); ++i)
            list->At<void*>(int32_t(i)) = pointers[i];
        return list;
    }
    ScriptShellServices m_Services = {};
};
}

TEST_F(DisplayBindings, BeforeARebuildThereIsOneMainDisplayWithPointerZero)
{
    using VornaEngine::Display;
    Managed::Ref<System::Array> displays = Display::GetDisplays();
    ASSERT_EQ(displays->GetLength(), 1);
    // The main display and the first list entry must be the same object, not two with equal
    // contents.
    EXPECT_EQ(displays->GetRef(0), Display::GetMain().Get());
    EXPECT_EQ(Display::GetMain()->m_NativeDisplay, nullptr);
    EXPECT_EQ(Display::GetMain()->GetSystemWidth(), 750);
    EXPECT_EQ(Display::GetMain()->GetSystemHeight(), 1334);
    EXPECT_EQ(Display::GetMain()->GetRenderingWidth(), 375);
    EXPECT_EQ(Display::GetMain()->GetRenderingHeight(), 667);
    const VornaEngine::Vector3 relative = Display::RelativeMouseAt(VornaEngine::Vector3{3.7f, -5.2f, 9.0f});
    EXPECT_EQ(relative.x, 0.0f);
    EXPECT_EQ(relative.y, 0.0f);
    EXPECT_EQ(relative.z, 0.0f);
}

TEST_F(DisplayBindings, ARebuildReplacesEveryDisplayAndOldOnesKeepTheirPointers)
{
    using VornaEngine::Display;
    // Holding a reference keeps the old main display alive through the rebuild, so its pointer can
    // be checked afterwards.
    Managed::Ref<Display> oldMain = Display::GetMain();
    Display::RecreateDisplayList(NativeList({&s_ScreenA, &s_ScreenB}).Get());
    Managed::Ref<System::Array> displays = Display::GetDisplays();
    ASSERT_EQ(displays->GetLength(), 2);
    // The first pointer of the list becomes the main display.
    EXPECT_EQ(Display::GetMain()->m_NativeDisplay, &s_ScreenA);
    EXPECT_EQ(static_cast<Display*>(displays->GetRef(1))->m_NativeDisplay, &s_ScreenB);
    EXPECT_EQ(oldMain->m_NativeDisplay, nullptr);
    EXPECT_EQ(Display::GetMain()->GetSystemWidth(), 1024);
    // A screen the shell does not know reads 0.
    EXPECT_EQ(static_cast<Display*>(displays->GetRef(1))->GetSystemWidth(), 0);

    // An empty list raises, as there is no first entry to make the main display; a null list
    // raises a different exception.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::IndexOutOfRangeException>([] {
        Display::RecreateDisplayList(NativeList({}).Get());
    }));
    EXPECT_NE("nothing raised", MessageRaisedBy<System::NullReferenceException>([] { Display::RecreateDisplayList(nullptr); }));
    // Both refused calls came after the rebuild with two screens, so a length of 2 shows that
    // neither replaced the list.
    EXPECT_EQ(Display::GetDisplays()->GetLength(), 2) << "a refused rebuild keeps the list";
}

TEST_F(DisplayBindings, TheUpdatedNoticeRunsTheHandlerWhenThereIsOne)
{
    using VornaEngine::Display;
    BindingTests::LogListener::Clear();
    // Fired without a handler first. The single entry expected below shows that this call reached
    // nobody and the second reached the handler once.
    Display::FireDisplaysUpdated();
    Managed::Ref<System::MulticastDelegate> handler = System::MulticastDelegate::Create(
        System::MulticastDelegate::StaticClass(), nullptr, *BindingTests::LogListener::StaticClass().FindMethod("OnDisplaysUpdated"));
    Display::SetOnDisplaysUpdated(handler.Get());
    Display::FireDisplaysUpdated();
    EXPECT_EQ(BindingTests::LogListener::Heard(), std::vector<std::string>{"displays updated"});
    BindingTests::LogListener::Clear();
}
