// One response of a request (its status and headers), and the list of a request's responses.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>

#include "Runtime/WebRequest/HeaderHelper.h"

class StatusHelper
{
public:
    virtual ~StatusHelper() = default;
    // The HTTP status, or a negative platform error number after a failed transfer.
    virtual int64_t GetStatus() const { return m_Status.load(std::memory_order_acquire); }
    virtual void SetStatus(int64_t status) { m_Status.store(status, std::memory_order_release); }
    virtual bool IsError() const { return GetStatus() >= 400; }
    virtual bool IsFinal() const;
    virtual bool IsRedirect() const;

    HeaderHelper& GetHeaders() { return m_Headers; }
    const HeaderHelper& GetHeaders() const { return m_Headers; }
    core::string& GetURL() { return m_URL; }

private:
    std::atomic<int64_t> m_Status {0};
    HeaderHelper m_Headers;
    core::string m_URL;
};

// A list keeps every response where it is while a new one is appended, and an empty one (every
// request starts so) allocates nothing.
class ResponseHelper
{
public:
    StatusHelper& Append() { return m_Responses.emplace_back(); }
    bool IsEmpty() const { return m_Responses.empty(); }
    size_t GetCount() const { return m_Responses.size(); }
    StatusHelper& Last() { return m_Responses.back(); }
    const StatusHelper& Last() const { return m_Responses.back(); }

private:
    std::list<StatusHelper> m_Responses;
};
