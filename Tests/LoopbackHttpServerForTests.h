// An HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for tests of network code: it answers
// every request from a script (by path, or a handler), records the requests as it received them, and
// with a TLS identity serves HTTPS with a certificate signed by a CA the test made itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct LoopbackHttpRequest
{
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of a header (names compared without case), or "" when it is absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct LoopbackHttpAnswer
{
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Holds the connection open and never answers (until the server stops).
    bool silent = false;
    // Sends the body in two halves with this pause between them.
    int pauseMilliseconds = 0;
};

// A CA made for the test and a server certificate it signed, for one host (an IP address or a DNS
// name); the CA's certificate is written to a PEM file a client can be told to trust.
class LoopbackTlsIdentity
{
public:
    explicit LoopbackTlsIdentity(const std::string& host);
    ~LoopbackTlsIdentity();
    LoopbackTlsIdentity(const LoopbackTlsIdentity&) = delete;
    LoopbackTlsIdentity& operator=(const LoopbackTlsIdentity&) = delete;

    const std::string& GetCAFile() const { return m_CAFile; }
    const std::string& GetCertificatePEM() const { return m_CertificatePEM; }
    const std::string& GetKeyPEM() const { return m_KeyPEM; }

private:
    std::string m_CAFile;
    std::string m_CertificatePEM;
    std::string m_KeyPEM;
};

class LoopbackHttpServer
{
public:
    using Handler = std::function<LoopbackHttpAnswer(const LoopbackHttpRequest&)>;

    explicit LoopbackHttpServer(const LoopbackTlsIdentity* tls = nullptr);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port><path>" (https with a TLS identity).
    std::string URL(const std::string& path) const;

    // The answer for one path (the target without its query); other paths get 404.
    void Answer(const std::string& path, const LoopbackHttpAnswer& answer);
    // Answers every request not scripted by path.
    void SetHandler(Handler handler);
    std::vector<LoopbackHttpRequest> GetRequests() const;
    // Stops answering: open connections are closed, the threads joined.
    void Stop();

private:
    void AcceptLoop();
    void Serve(int socket);

    struct TlsContext;
    std::unique_ptr<TlsContext> m_Tls;
    int m_Listener = -1;
    int m_StopPipe[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::atomic<bool> m_Stopping {false};
    mutable std::mutex m_Mutex;
    std::map<std::string, LoopbackHttpAnswer> m_Answers;
    Handler m_Handler;
    std::vector<LoopbackHttpRequest> m_Requests;
    struct Connection
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    // Connection threads; finished ones are joined as new connections arrive.
    std::vector<Connection> m_Connections;
    std::thread m_AcceptThread;
};
