// What the analytics tests share: a worker whose jobs run when the test says, a clock the test
// sets, and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Runtime/CloudServices/CloudClock.h"
#include "Tests/Runtime/CloudServices/ManualCloudScheduler.h"

// The clock the analytics code reads while the fixture lives, at the seconds the test sets.
class CloudTestClock
{
public:
    explicit CloudTestClock(uint32_t seconds) { Set(seconds); VornaEngine::CloudWebService::SetCloudClockForTests(&Now); }
    ~CloudTestClock() { VornaEngine::CloudWebService::SetCloudClockForTests(nullptr); }
    static void Set(uint32_t seconds) { Seconds() = seconds; }
    static void Advance(uint32_t seconds) { Seconds() += seconds; }
    static uint32_t Now() { return Seconds(); }

private:
    static uint32_t& Seconds()
    {
        static uint32_t s_Seconds = 0;
        return s_Seconds;
    }
};

class CloudFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);

    std::string m_Folder;
};

class CloudWebServicesManager;
namespace VornaEngine::CloudWebService
{
class CloudServiceHandler;
}

// A cloud web-services manager in its context slot, with HOME moved into the test's folder (the
// service folders go under it), a worker whose jobs run when the fixture pumps, and a clock.
class CloudHandlerTest : public CloudFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes and initialises the analytics handler with the worker of the test.
    VornaEngine::CloudWebService::CloudServiceHandler& MakeHandler(int32_t type = 1, const char* projectKey = "ride-project");
    // Frames (worker jobs, then the player loop's cloud-services step) until done answers true or
    // a few seconds have passed; answers done's last answer.
    template<class Done>
    bool PumpUntil(Done done)
    {
        for (int frame = 0; frame < 5000; ++frame)
        {
            if (done())
                return true;
            PumpFrame();
        }
        return done();
    }
    void PumpFrame();
    std::string Home() const { return Path("home"); }

    CloudWebServicesManager* m_Manager = nullptr;
    ManualCloudScheduler m_Scheduler;
    CloudTestClock m_Clock {1700000000u};
    std::string m_SavedHome;
};
