/*
 * Sets up one engine environment for the whole test program and gives each test a scene on top of
 * it. The environment registers the classes, starts the script runtime and installs the managers,
 * screen and recording device, then removes them after the last test. The clock and the screen's
 * values are plain variables in this file: Frame and SetScreen change them, and the engine reads
 * them through the installed clock function and screen class. Test raycasters, receivers and input
 * modules supply set answers or write to the shared log, which a test takes with TakeLog. Objects
 * made through the scene are listed, so that its teardown can destroy them and check that no event
 * system or raycaster is left.
 */
#include "Tests/DrawingClassesForTests.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/UIClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/ScreenForTests.h"
#include "Tests/ScriptHostForTests.h"

namespace UIFrameworkTests
{
VORNA_ASSEMBLY(UIFrameworkTestAssembly, "UIFrameworkTestClasses.dll")

std::vector<std::string>& Log()
{
    // Constructed on the first call, so it is ready whichever static initialiser or test asks
    // first. Receivers and input modules share it, which keeps the order of events between
    // different objects visible.
    static std::vector<std::string> s_Log;
    return s_Log;
}

// Answers the same hits whatever the pointer's position, since the pointer is not read. Results
// are appended and the list is not cleared, so entries of other raycasters stay in place.
void ScriptedRaycaster::Cast(VornaEngine::UI::PointerEventRecord*, VornaEngine::UI::RaycastResultList* results)
{
    for (const Hit& hit : hits)
    {
        VornaEngine::UI::RaycastResult result;
        result.m_GameObject = hit.object;
        result.m_Raycaster = this;
        result.m_Distance = hit.distance;
        // The count is read before Add, so it equals the index the result will get: with two
        // results already in the list, the first hit here gets 2 and the next 3.
        result.m_HitOrder = float(results->GetCount());
        result.m_Depth = hit.depth;
        result.m_SortingLayerId = hit.sortingLayerId;
        result.m_SortingRank = hit.sortingRank;
        results->Add(result);
    }
}

// All the Handle methods end here. The event data goes unused, so a test that wants to look at
// more than the kind has to do so from onReceive.
void RecordingReceiver::Record(const char* kind, VornaEngine::UI::SelectionEventData*)
{
    ++received;
    // A quiet receiver leaves before the log and before the throw, so throws has no effect on it;
    // the counter and the action still work.
    if (quiet)
    {
        if (onReceive)
            onReceive(kind);
        return;
    }
    // Logged before the action and the exception, so the entry exists even if either one ends the
    // call, and entries caused by the action come after it.
    Log().push_back(label + ":" + kind);
    if (onReceive)
        onReceive(kind);
    if (throws)
        Managed::Raise<System::InvalidOperationException>("The receiver failed on purpose.");
}
}

using namespace UIFrameworkTests;
using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(ScriptedRaycaster, "UIFrameworkTests", "ScriptedRaycaster", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RecordingReceiver, "UIFrameworkTests", "RecordingReceiver", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(PointerEnterReceiver);
    // The C++ class derives from GameBehaviour alone, so these rows are what tie it to the
    // receiver interfaces. A new kind needs a row here, a method row below and a handler in the
    // class.
    VORNA_IMPLEMENTS(PointerExitReceiver);
    VORNA_IMPLEMENTS(PressReceiver);
    VORNA_IMPLEMENTS(ClickReceiver);
    VORNA_IMPLEMENTS(SelectReceiver);
    VORNA_IMPLEMENTS(DeselectReceiver);
    VORNA_IMPLEMENTS(MoveReceiver);
    VORNA_METHOD(HandlePointerEnter);
    VORNA_METHOD(HandlePointerExit);
    VORNA_METHOD(HandlePress);
    VORNA_METHOD(HandleClick);
    VORNA_METHOD(HandleSelect);
    VORNA_METHOD(HandleDeselect);
    VORNA_METHOD(HandleMove);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptedInputModule, "UIFrameworkTests", "ScriptedInputModule", UIFrameworkTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(RunFrame).Override();
    VORNA_METHOD(WantsActivation).Override();
    VORNA_METHOD(IsUsableHere).Override();
    VORNA_METHOD(OnModuleActivated).Override();
    VORNA_METHOD(OnModuleDeactivated).Override();
    VORNA_METHOD(PreFrameUpdate).Override();
VORNA_CLASS_END

namespace
{
// Seconds, moved by Frame alone and not set back between tests, so a test should compare times
// with each other and not with 100.
double s_Now = 100.0;
// The addresses of the width and height are template arguments of the screen class, which requires
// variables with static storage; they can't become members of the scene.
int32_t s_ScreenWidth = UIFrameworkScene::kScreenWidth;
int32_t s_ScreenHeight = UIFrameworkScene::kScreenHeight;
float s_ScreenDpi = 0.0f;

// Makes a manager in code, with Reset for its default values before the awake call. The caller
// owns the result: it has to put it in its context slot and delete it with DeleteLocked at the
// end.
template<class T>
T* ProduceManager()
{
    T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    object->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return object;
}

// A screen whose cursor lock holds what scripts set, as a desktop's does (the input modules read it).
class UIFrameworkScreen : public ScreenForTests<&s_ScreenWidth, &s_ScreenHeight>
{
public:
    int32_t GetCursorLockMode() const override { return m_LockMode; }
    float GetDPI() const override { return s_ScreenDpi; }
    void SetCursorLockMode(int32_t mode) override { m_LockMode = mode; }
    static ScreenManager* Make() { return VORNA_NEW(UIFrameworkScreen, kMemManager)(); }

private:
    int32_t m_LockMode = 0;
};

// The test shaders' programs are names only: the device makes no program of them (and says nothing).
class UIFrameworkTestDevice : public RecordingGfxDevice
{
public:
    // Type value 0 gets a null program without reaching the recording device; other types are
    // passed on to it.
    GpuProgram* NewGpuProgram(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs) override
    {
        return type == GpuProgramType(0) ? nullptr : RecordingGfxDevice::NewGpuProgram(type, source, outputs);
    }
};

// The canvases batch every frame (on the main thread: no job system): a recording device, the
// vertex formats, the shader globals, the built-in textures, a script mapper (the default UI material's lookup) and sorting layers; a screen
// and the 3D and 2D physics (Bullet, Box2D) answer the raycasters; fonts are registered for the
// texts, and an input manager (the default axes) serves the input modules.
class UIFrameworkEnvironment : public testing::Environment
{
public:
    // Class registration comes first, because the host and the managers below are made from
    // registered classes. Each later step may lean on the earlier ones, so a new step belongs
    // after whatever it uses, with its counterpart at the mirrored place in TearDown.
    void SetUp() override
    {
        RegisterDrawingClassesForTests();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeUIClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokePhysics2DClassRegistrations();
        InvokeInputClassRegistrations();
        // The animator-trigger look drives a real animator.
        InvokeAnimationClassRegistrations();
        InvokeDirectorClassRegistrations();
        // Texts lay out with a dynamic font.
        Font::StaticRegisterClassID();
        EnsureUIFrameworkClasses();
        m_Host.Start("UIFrameworkTests", {"VornaEngine.UI.dll", "UIFrameworkTestClasses.dll", "UIFrameworkSerializationTests.dll"});
        // The lambda captures nothing and reads s_Now at each call, so a change made by Frame
        // shows at once. It is in place before the time manager is installed.
        SetPlatformClock([] { return s_Now; });
        m_Time = InstallTimeManagerForTests();
        ASSERT_NE(m_Time, nullptr);
        // The device is a member and is handed over by address, so it must be uninstalled before
        // this environment is destroyed.
        InstallGfxDevice(&m_Device);
        ShaderPropertySheet::CreateShared();
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
        CreateBuiltinTextures();
        m_Mapper = ProduceManager<ScriptMapper>();
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
        m_Tags = ProduceManager<TagManager>();
        SetManagerInContext(kTagManagerSlot, m_Tags);
        m_Input = ProduceManager<InputManager>();
        SetManagerInContext(kInputManagerSlot, m_Input);
        // The factory has to be set before the next call, which creates the screen manager through
        // it.
        SetScreenManagerFactory(&UIFrameworkScreen::Make);
        CreateScreenManager();
        m_Physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        // Unlike the managers from ProduceManager, this one is in its slot before it awakes, so
        // code run by the awake call can find it there.
        SetManagerInContext(kPhysicsManagerSlot, m_Physics);
        m_Physics->AwakeFromLoad(kAwakeFromLoadDefault);
        SetPhysics2DManager(VORNA_NEW(Physics2DManager, kMemPhysics)());
        CreateAnimationBindingCache();
    }

    // Undoes SetUp from the last step to the first: users of the device go before the device, and
    // the clock and script host, which the rest runs on, go last.
    void TearDown() override
    {
        DestroyAnimationBindingCache();
        // Fetched before the setter clears it, since the pointer is kept nowhere else here. The
        // delete names the same memory label as the allocation.
        Physics2DManager* physics2D = GetPhysics2DManagerInstance();
        SetPhysics2DManager(nullptr);
        VORNA_DELETE(physics2D, kMemPhysics);
        m_Physics->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Physics);
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
        DestroyScreenManager();
        SetScreenManagerFactory(nullptr);
        // These slots are emptied before their managers are deleted, so none of them points to
        // freed memory.
        SetManagerInContext(kInputManagerSlot, nullptr);
        SetManagerInContext(kTagManagerSlot, nullptr);
        SetManagerInContext(kScriptMapperSlot, nullptr);
        Object::DeleteLocked(m_Input);
        Object::DeleteLocked(m_Tags);
        Object::DeleteLocked(m_Mapper);
        DestroyBuiltinTextures();
        CleanupMeshVertexFormatManager();
        DestroyGlobalShaderProperties();
        InstallGfxDevice(nullptr);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
        SetPlatformClock(nullptr);
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
    TimeManager* m_Time = nullptr;
    UIFrameworkTestDevice m_Device;
    ScriptMapper* m_Mapper = nullptr;
    TagManager* m_Tags = nullptr;
    InputManager* m_Input = nullptr;
    PhysicsManager* m_Physics = nullptr;
};

// The initialiser registers the environment before main runs; the pointer itself isn't read again.
// GoogleTest owns the object and deletes it, so it must not be deleted here.
testing::Environment* const s_UIFrameworkEnvironment = testing::AddGlobalTestEnvironment(new UIFrameworkEnvironment);
}

namespace
{
// The const_cast is valid because the registered pointer comes from a non-const UIFrameworkLog.
// The message is copied into a string, so the line outlives the logger's buffer.
void RecordLogLine(const void* self, const char* message, const char*, LogType, bool)
{
    static_cast<UIFrameworkLog*>(const_cast<void*>(self))->lines.push_back(message);
}
}

// The function and this address together identify the registration, and the destructor passes the
// same pair. The object must therefore stay at one address while it listens.
UIFrameworkLog::UIFrameworkLog()
{
    RegisterLogMessageCallback(&RecordLogLine, this);
}

UIFrameworkLog::~UIFrameworkLog()
{
    UnregisterLogMessageCallback(&RecordLogLine, this);
}

// Counts lines, not occurrences: a line holding the text twice adds 1, and an empty text matches
// every line.
int32_t UIFrameworkLog::Count(const std::string& text) const
{
    int32_t count = 0;
    for (const std::string& line : lines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void UIFrameworkScene::SetUp()
{
    Log().clear();
}

// MakeObject lists a parent before the children made under it, so walking backwards reaches the
// children first: canvas then button is destroyed as button, canvas. The check in the loop skips
// objects that the test has already destroyed.
void UIFrameworkScene::TearDown()
{
    // Children first, so a parent's destruction never destroys a listed object twice.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (VornaEngine::Object::OperatorBool(it->Get()))
            VornaEngine::Object::DestroyImmediate(it->Get(), false);
    m_Objects.clear();
    // Cleared after the destruction, so entries written while objects go away do not reach the
    // next test.
    Log().clear();
    SetScreen(kScreenWidth, kScreenHeight, 0.0f);
    // Checked once the objects are gone, so a leftover is blamed on the test that made it and not
    // on a later one.
    EXPECT_EQ(EventSystem::GetActiveInstance(), nullptr) << "an event system outlived its test";
    EXPECT_EQ(RaycasterRegistry::All()->GetCount(), 0) << "a raycaster outlived its test";
}

void UIFrameworkScene::SetScreen(int32_t width, int32_t height, float dpi)
{
    s_ScreenWidth = width;
    s_ScreenHeight = height;
    s_ScreenDpi = dpi;
}

// The other Make helpers come through here, so their objects are listed for teardown as well. An
// object created any other way has to be destroyed by its test.
Managed::Ref<VornaEngine::GameObject> UIFrameworkScene::MakeObject(const char* name, VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    m_Objects.push_back(object);
    return object;
}

Managed::Ref<RecordingReceiver> UIFrameworkScene::AddReceiver(VornaEngine::GameObject* object, const char* label)
{
    Managed::Ref<RecordingReceiver> receiver = object->AddComponentOfType<RecordingReceiver>();
    // The converted name is a temporary that lives until the end of this statement, long enough
    // for label to copy it. Keeping the c_str pointer in a variable first would leave it dangling.
    receiver->label = label != nullptr ? label : System::String::ToUTF8(object->GetName().Get()).c_str();
    return receiver;
}

Managed::Ref<VornaEngine::Camera> UIFrameworkScene::MakeCamera(const char* name, float depth)
{
    Managed::Ref<VornaEngine::Camera> camera = MakeObject(name)->AddComponentOfType<VornaEngine::Camera>();
    camera->SetDepth(depth);
    // Drawn by nobody: the tests read the camera's depth only.
    camera->SetEnabled(false);
    return camera;
}

// The clock moves before the loop runs, so this frame already sees the new time: a first default
// frame runs at about 100.0167. Passing 0 runs a frame in which no time goes by.
void UIFrameworkScene::Frame(double seconds)
{
    s_Now += seconds;
    PlayerLoop(false);
}

Managed::Ref<VornaEngine::Canvas> UIFrameworkScene::MakeCanvas(const char* name, VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, parent);
    object->AddComponentOfType<VornaEngine::RectTransform>();
    Managed::Ref<VornaEngine::Canvas> canvas = object->AddComponentOfType<VornaEngine::Canvas>();
    NativeCanvas(canvas.Get()).SetRenderMode(kCanvasRenderOverlay);
    return canvas;
}

// The cast is unchecked and the result is dereferenced, so the canvas must be non-null and still
// have its native object.
UI::Canvas& UIFrameworkScene::NativeCanvas(VornaEngine::Canvas* canvas)
{
    return *static_cast<UI::Canvas*>(canvas->GetCachedPtr());
}

// Swapping empties the shared log without copying, so two calls in a row give the entries so far
// and then an empty list.
std::vector<std::string> UIFrameworkScene::TakeLog()
{
    std::vector<std::string> log;
    log.swap(Log());
    return log;
}
