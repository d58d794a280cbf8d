#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Runtime/CloudServices/CloudServiceHandler.h"
#include "Runtime/CloudServices/CloudWebServicesManager.h"
#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/EngineClassesForTests.h"

void CloudFolderTest::SetUp()
{
    char pattern[] = "/tmp/vorna-cloud-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Folder = pattern;
}

void CloudFolderTest::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Folder, ignored);
}

std::string CloudFolderTest::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void CloudFolderTest::WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

void CloudHandlerTest::SetUp()
{
    CloudFolderTest::SetUp();
    const char* home = getenv("HOME");
    m_SavedHome = home != nullptr ? home : "";
    std::filesystem::create_directories(Home());
    setenv("HOME", Home().c_str(), 1);
    InitializeWebRequestModule();
    m_Manager = static_cast<CloudWebServicesManager*>(
        Object::Produce(CloudWebServicesManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kCloudWebServicesManagerSlot, m_Manager);
}

void CloudHandlerTest::TearDown()
{
    // What the handlers still queued runs before they go, as their own worker would.
    m_Scheduler.RunAll();
    m_Manager->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Manager);
    m_Manager = nullptr;
    m_Scheduler.RunAll();
    ShutdownWebRequestModule();
    setenv("HOME", m_SavedHome.c_str(), 1);
    CloudFolderTest::TearDown();
}

VornaEngine::CloudWebService::CloudServiceHandler& CloudHandlerTest::MakeHandler(int32_t type, const char* projectKey)
{
    VornaEngine::CloudWebService::CloudServiceHandler* handler = m_Manager->GetOrCreateHandler(type);
    EXPECT_NE(handler, nullptr);
    handler->UseScheduler(m_Scheduler);
    EXPECT_TRUE(handler->Initialize(projectKey));
    return *handler;
}

void CloudHandlerTest::PumpFrame()
{
    m_Scheduler.RunAll();
    CloudServicesFrameUpdate();
    m_Scheduler.RunAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

namespace
{
// The classes the manager needs and the file system (the connect client reads its user id from
// the player's folders), brought up once for the program, whatever case runs first.
class CloudServicesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        if (!IsFileSystemCreated())
            CreateFileSystem();
        InvokeCoreClassRegistrations();
        CloudWebServicesManager::StaticRegisterClassID();
        VornaConnectSettings::StaticRegisterClassID();
        PlayerSettings::StaticRegisterClassID();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CloudServicesEnvironment);
}
