// The content build as the tests see it: a copy of the program's one build per fixture in a fresh
// folder for each suite (the start fixture: the engine's sample scenes with the game's shared assets),
// and the engine started on it as the player starts (global managers, script assemblies), with
// a recording device that keeps the size of every texture upload.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/Registrations/BuildRegistrationLists.h"
#include "Platform/FMOD/FMODCommon.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/GameManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/ContentBuildCopies.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"

// A guard against a hung build, not a time limit: on a loaded machine one build of the game's
// content takes over two minutes.
inline const int kBuildTimeoutMilliseconds = 300000;

// The device textures load into: it keeps the size of every 2D upload by texture id.
class ContentUploadDevice : public RecordingGfxDevice
{
public:
    struct Upload
    {
        int32_t width;
        int32_t height;
        int32_t format;
        int32_t mipCount;
    };
    std::map<TextureID, Upload> uploads;
    void CreateTexture2DWithData(TextureID texture, const void*, uint32_t, int32_t width, int32_t height,
                                 GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags) override
    {
        uploads[texture] = {width, height, int32_t(format), mipCount};
    }
};

// A GLES 3 device on the shell's context, with the native texture map and the device texture
// codec in place; null when there is no context or no device.
inline GfxDevice* MakeShellGLESDevice()
{
    if (!SetupGLESContextFromShell(3))
        return nullptr;
    if (GetNativeTextureMap() == nullptr)
        CreateNativeTextureMap();
    InstallDeviceTextureCodec();
    SetRenderingAPIFromShell(3);
    GfxDevice* device = CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x);
    SetRenderingAPIFromShell(0);
    return device;
}

class BuiltContentTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { StartOnBuild("start"); }
    // Builds the fixture (null: the game's own build) and starts the engine on it.
    static void StartOnBuild(const char* fixture)
    {
        char pattern[] = "/tmp/vorna-content-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        s_Folder = pattern;
        std::vector<std::string> arguments;
        if (fixture != nullptr)
            arguments = {"-fixture", fixture};
        s_BuildStatus = contentbuild::CopyBuild(VORNA_CONTENT_BUILDER_PATH, arguments, s_Folder, &RunBuilder, &s_BuildOutput);
        ASSERT_EQ(0, s_BuildStatus) << s_BuildOutput;

        CreateFileSystem();
        GetFileSystem().SetCurrentDirectory(s_Folder.c_str());
        const char* const managedArguments[] = {""};
        InstallBuildRegistrationLists();
        ASSERT_TRUE(InitializeScriptingRuntime("Managed", "Managed", 1, managedArguments));
        CreatePersistentManager();
        // The stored audio manager starts the sound system on the loopback output, which renders when asked.
        AudioManager::SetInitialOutput(FMOD::kOutputLoopback);
        ASSERT_TRUE(InitializeEngine());
        s_EngineStarted = true;
        // The player's graphics start-up builds the message table: transform changes reach the
        // renderers of the loaded scenes.
        BuildMessageHandlerMatrix();
        // Textures get their device ids when they are made and upload when they wake.
        s_Device = new ContentUploadDevice();
        s_Device->MutableCaps().npotSupport = 2;
        s_Device->MutableCaps().maxTextureSize = 4096;
        // It stands for GLES 3 to the shaders: they take the "gles3 " sub-programs.
        static const char* const kRendererTags[] = {"gles3 "};
        s_Device->MutableCaps().shaderPlatformNames = kRendererTags;
        s_Device->MutableCaps().shaderPlatformNameCount = 1;
        s_Device->MutableCaps().acceptsES30Shaders = true;
        InstallGfxDevice(s_Device);
        // As the player starts: every global manager in its slot, the script manager loading its
        // assemblies, and the global managers' assets with the script assets, which are in
        // memory before a scene's script components load.
        ASSERT_EQ("", LoadGameManagerAssets("globalgamemanagers", "globalgamemanagers.assets", ~0u));
    }
    // The start fixture with the engine's graphics started too.
    static void StartGraphicsOnStartBuild()
    {
        StartOnBuild("start");
        if (!s_EngineStarted)
            return;
        // As the player maps them: the built-in resources are the data folder's file.
        GetPersistentManager().SetPathRedirect("library/vorna default resources", (s_Folder + "/" + kBuiltinResourcesFile).c_str());
        ASSERT_TRUE(InitializeEngineGraphics());
    }
    static void TearDownTestSuite()
    {
        if (s_EngineStarted)
        {
            // The scene manager outlives the engine in a test program: scenes a suite loaded go with
            // its engine, or the next suite's unused-asset marking would take their level managers'
            // instance IDs, which its own objects may carry by then, for live roots.
            GetSceneManager().UnloadAllScenes();
            CleanupEngine();
            AudioManager::SetInitialOutput(0);
            InstallGfxDevice(nullptr);
            delete s_Device;
            s_Device = nullptr;
            CleanupScriptingRuntime();
            DestroyPersistentManager();
            GetFileSystem().SetCurrentDirectory("");
            DestroyFileSystem();
            s_EngineStarted = false;
        }
        std::error_code ignored;
        std::filesystem::remove_all(s_Folder, ignored);
    }
    // The suite's start on the start build with its first scene loaded (nothing when the engine
    // did not start).
    static void StartOnFirstScene()
    {
        BuiltContentTest::SetUpTestSuite();
        if (s_EngineStarted)
            LoadFirstScene();
    }
    // Loads the build's first scene in place of what is loaded.
    static void LoadFirstScene()
    {
        SceneResolution files;
        ASSERT_TRUE(ResolveSceneForLoad("", 0, files));
        ASSERT_NE(nullptr, GetSceneManager().LoadScene(files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex,
                                                       kLoadSceneFirst));
    }
    // The loaded scene's active game object of that name.
    static GameObject* FindLoaded(const char* name)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(GameObject::kClassID, objects, false);
        for (Object* object : objects)
            if (std::string(object->GetName()) == name && static_cast<GameObject*>(object)->IsActive())
                return static_cast<GameObject*>(object);
        return nullptr;
    }
    void SetUp() override { ASSERT_EQ(0, s_BuildStatus); }
    static int RunBuilder(const std::vector<std::string>& arguments, std::string* output)
    {
        return RunProgram(arguments, kBuildTimeoutMilliseconds, output);
    }

    template<class T>
    static T* Load(const char* file, int64_t pathID)
    {
        Object* object = PPtrBase::Dereference(GetPersistentManager().GetInstanceIDForPath(file, pathID));
        return object != nullptr && object->IsDerivedFromClassID(T::kClassID) ? static_cast<T*>(object) : nullptr;
    }
    static std::set<std::string> ChildNames(const Transform& transform)
    {
        std::set<std::string> names;
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            names.insert(transform.GetChild(i).GetGameObject().GetName());
        return names;
    }

    static inline std::string s_Folder;
    // What the builder printed.
    static inline std::string s_BuildOutput;
    static inline ContentUploadDevice* s_Device = nullptr;
    static inline int s_BuildStatus = -1;
    static inline bool s_EngineStarted = false;
};
