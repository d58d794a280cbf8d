// Crash reporting's exception collector: every exception the engine logs is posted to the
// crash-reporting endpoint as a small JSON report the first time it is seen; repeats of the same
// message and stack trace are only counted and posted with their count at the next flush. More
// than 100 different exceptions, or one repeated more than 10000 times between flushes, switch the
// collector off after a last flush.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/CloudServices/JsonTransferWriter.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Logging.h"

namespace VornaEngine::Connect
{
class ExceptionReportCollector
{
public:
    static constexpr size_t kMaxReports = 100;
    static constexpr uint32_t kMaxRepeats = 10000;
    static constexpr size_t kMessageKeyBytes = 255;
    static constexpr size_t kStackTraceKeyBytes = 4096;
    static constexpr size_t kMessageBytes = 255;
    static constexpr size_t kStackTraceBytes = 65535;

    ~ExceptionReportCollector() { Shutdown(); }

    // Posts go to "eventUrl/projectId"; the collector hears the log and flushes at player shut-down.
    void Start(const core::string& eventUrl, const core::string& projectId);
    // Stops hearing the log, then flushes.
    void Shutdown();
    // Posts every report with repeats since the last post, with their count; answers how many.
    int32_t Flush();
    void OnLogMessage(const char* message, const char* stackTrace, LogType type);

    bool IsActive() const { return m_Active.load(std::memory_order_acquire); }
    const core::string& GetUrl() const { return m_Url; }

private:
    using ExceptionKey = std::pair<uint64_t, uint64_t>;

    static void LogMessageCallback(const void* self, const char* message, const char* stackTrace, LogType type, bool);
    static void FlushCallback(const void* self);
    // A POST of the report's JSON; its answer is not read.
    void Send(const CloudWebService::ExceptionReport& report) const;

    // Read by whichever thread logs.
    std::atomic<bool> m_Active {false};
    core::string m_Url;
    core::string m_ProjectId;
    // What every report says of the player and the machine, read at the start.
    core::string m_Version;
    core::string m_Os;
    core::string m_Cpu;
    core::string m_Gfx;
    Mutex m_Mutex;
    std::map<ExceptionKey, CloudWebService::ExceptionReport> m_Reports;
};
}
