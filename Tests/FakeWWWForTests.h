// A legacy download standing in for networking: the test sets what has arrived, and the
// download answers from that.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Player/WWW.h"

class FakeWWW : public WWW
{
public:
    explicit FakeWWW(const char* url, uint8_t cached = 0, uint64_t hashLow = 0, uint64_t hashHigh = 0, uint32_t crc = 0)
        : WWW(cached, hashLow, hashHigh, crc), m_URL(url)
    {
    }

    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    uint32_t GetSize() override { return static_cast<uint32_t>(m_Bytes.size()); }
    uint32_t GetPartialSize() override { return static_cast<uint32_t>(m_Bytes.size()); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { ++m_Locks; }
    void UnlockPartialData() override { --m_Locks; }
    void Cancel() override { m_Cancelled = true; }
    float GetProgress() override { return m_Progress; }
    float GetUploadProgress() override { return 0.0f; }
    const char* GetUrl() override { return m_URL.c_str(); }
    core::string GetResponseHeaders() override { return core::string(); }
    bool IsDownloadComplete() override { return m_Done; }
    void BlockUntilDone() override {}
    int32_t GetType() override { return kTypePlain; }
    bool IsDownloadDone() override { return m_Done || m_Cancelled; }
    uint64_t GetContentLength() override { return 0; }

    void Arrive(const std::vector<uint8_t>& bytes, float progress, bool done)
    {
        m_Bytes = bytes;
        m_Progress = progress;
        m_Done = done;
    }

    std::string m_URL;
    std::vector<uint8_t> m_Bytes;
    float m_Progress = 0.0f;
    bool m_Done = false;
    bool m_Cancelled = false;
    int m_Locks = 0;
};
