/*
 * Runs a request from its first send to its final state, taking redirects one send at a time.
 * Execute, the job's entry, calls Run, which prepares the headers, alternates SendCurrent and
 * WaitForResponse until a response is final or a code other than 0 comes back, then leaves the
 * rest to Finish. The response list links the rounds: a send appends an entry, the wait fills in
 * its status and may move the request to a new URL, and the last entry decides whether another
 * send follows. Finish treats codes 0 and 1 as success and larger ones as failure.
 */
#include "Runtime/WebRequest/VornaWebRequestJob.h"

#include <strings.h>

#include "Platform/Shell/WebTransfer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/UploadHandler.h"
#include "Runtime/WebRequest/VornaWebRequest.h"

namespace
{
uint32_t Prepare(VornaWebRequest& request)
{
    HeaderHelper& headers = request.GetRequestHeaders();
    if (UploadHandler* upload = request.GetUploadHandler())
    {
        upload->Reset();
        // A content type already set wins; the handler's own type, or the generic binary one when
        // that is empty, only fills the gap.
        if (headers.Get("Content-Type") == nullptr)
        {
            const core::string& type = upload->GetContentType();
            headers.SetHeader("Content-Type", type.empty() ? "application/octet-stream" : type, true);
        }
    }
    headers.Set("X-Vorna-Version", GetEngineVersionText(), true);
    if (DownloadHandler* download = request.GetDownloadHandler())
        if (const uint32_t ready = download->CheckResultReady(); ready != 0)
            return ready;
    // An error the transport already holds keeps Run from sending at all, because its loop starts
    // only on 0.
    return request.GetTransport().GetErrorCode();
}

uint32_t SendCurrent(VornaWebRequest& request)
{
    UploadHandler* upload = request.GetUploadHandler();
    if (upload != nullptr)
        upload->Reset();
    ResponseHelper& responses = request.GetResponses();
    // Must be worked out before Append below changes which entry is last. The body goes with the
    // first send and again after a 307; after a 302 the transport gets a null upload handler.
    const bool sendBody = responses.IsEmpty() || !responses.Last().IsRedirect() || responses.Last().GetStatus() == 307;
    StatusHelper& response = responses.Append();
    request.SetState(VornaWebRequest::kStateInFlight);
    return request.GetTransport().SendRequest(request.GetURL().c_str(), request.GetTimeout(), request.GetMethod(),
                                              request.GetCustomMethod().c_str(), request.GetChunkedTransfer(),
                                              request.GetUseHttpContinue(), &request.GetRequestHeaders(),
                                              sendBody ? upload : nullptr, request.GetDownloadHandler(), &response);
}

bool IsWebScheme(const core::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

uint32_t WaitForResponse(VornaWebRequest& request)
{
    TransportiPhone& transport = request.GetTransport();
    StatusHelper& response = request.GetResponses().Last();
    const int64_t status = transport.GetResponseStatus();
    response.SetStatus(status);
    if (response.IsRedirect())
    {
        if (request.GetRedirects().CountRedirect(status) != 0)
            return 18;
        const core::string* location = response.GetHeaders().Get("Location");
        if (location == nullptr)
            return 30;
        core::string target = ResolveRedirectUrl(request.GetURL(), *location, transport);
        // Redirects lead to the web only: no server makes the engine read a local file.
        if (!IsWebScheme(target))
            return 30;
        // The URL changes only once the target has passed the checks above; the next SendCurrent
        // reads it from the request.
        request.GetURL() = target;
        if (RedirectHelper::ForcesGet(status))
        {
            request.SetMethod(VornaWebRequest::kMethodGet);
            if (request.GetDownloadHandler() == nullptr)
                WarningStringMsg("Redirect to %s expects a GET, but DownloadHandler is not set",
                                 WebURLWithoutUserInfo(target).c_str());
        }
    }
    // A redirect's own transfer is also waited for, so the next send does not start on a transport
    // still at work.
    return transport.WaitForCompletion();
}

void ScheduleWebRequestCompletion(VornaWebRequest& request);

void Finish(VornaWebRequest& request, uint32_t error)
{
    TransportiPhone& transport = request.GetTransport();
    if (error < 2)
        transport.WaitAndCancel();
    transport.Cleanup();
    if (DownloadHandler* download = request.GetDownloadHandler())
    {
        // The handler must be idle before its resources are released or its content is completed.
        while (download->IsBusy())
            Thread::Sleep(0.01);
        if (error > 1)
            download->ReleaseResources();
        else
        {
            download->OnCompleteContent();
            // The handler has the last word: a transfer that ended with 0 still leads to
            // kStateError if the handler now reports a code above 1.
            error = download->GetErrorCode();
        }
    }
    request.SetError(error);
    request.SetState(error < 2 ? VornaWebRequest::kStateDone : VornaWebRequest::kStateError);
    // Comes last, so that the callback finds the error and the state already set.
    if (request.GetAsyncOperation() != nullptr)
        ScheduleWebRequestCompletion(request);
}

void InvokeWebRequestCompletion(void* userData)
{
    VornaWebRequestAsyncOperation* operation = static_cast<VornaWebRequestAsyncOperation*>(userData);
    operation->InvokeCompletionCallback();
    operation->Release();
}

void ScheduleWebRequestCompletion(VornaWebRequest& request)
{
    VornaWebRequestAsyncOperation* operation = request.GetAsyncOperation();
    // The request lets go of the operation, and its reference passes to the main-thread job, which
    // releases it after the callback. If the job cannot be queued, the reference is dropped here
    // and the callback does not run.
    request.SetAsyncOperation(nullptr);
    // On the main thread, where the waiting coroutine resumes.
    if (!ScheduleJobOnMainQueue(&InvokeWebRequestCompletion, operation).IsSet())
        operation->Release();
}
}

namespace VornaWebRequestJob
{
void Execute(void* userData)
{
    VornaWebRequest* request = static_cast<VornaWebRequest*>(userData);
    Run(*request);
    request->Release();
}

void Run(VornaWebRequest& request)
{
    uint32_t error = Prepare(request);
    while (error == 0)
    {
        ResponseHelper& responses = request.GetResponses();
        if (!responses.IsEmpty() && responses.Last().IsFinal())
            break;
        error = SendCurrent(request);
        // A code of 1 from the send still goes on to the wait, whose result then replaces it.
        if (error > 1)
            break;
        error = WaitForResponse(request);
    }
    Finish(request, error);
}
}
