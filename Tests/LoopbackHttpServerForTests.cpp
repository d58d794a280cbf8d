/*
 * Runs a small HTTP server on the loopback address for tests, plain or over TLS with certificates
 * made on the spot. One thread accepts connections and gives each a thread of its own, which reads
 * one request, records it, sends the prepared answer and closes. A mutex guards the answers, the
 * handler, the recorded requests and the list of connections. Stopping writes a byte to a pipe
 * that both the accept loop and the waiting connections poll, then joins the threads before the
 * descriptors they use are closed.
 */
#include "Tests/LoopbackHttpServerForTests.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <csignal>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace loopback
{
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// The issuer must already carry its own key identifier when "keyid:always" is asked for, because
// the value is read from there. X509_add_ext stores a copy, so the extension made here is freed
// again.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Without an issuer the result is a CA certificate that names itself as issuer, otherwise a server
// certificate below the given one. It is returned unsigned: the signature covers the extensions,
// so the caller adds its last one first and then signs.
Certificate MakeCertificate(EVP_PKEY* key, X509* issuer, const char* commonName, long serial)
{
    Certificate certificate(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, the version that has extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Valid from an hour ago until a day from now, so a small difference between clocks does not
    // matter.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* issuedBy = issuer != nullptr ? issuer : certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(issuedBy));
    // The "hash" is taken from the certificate's public key, which therefore has to be set before
    // this.
    AddExtension(certificate.get(), issuedBy, NID_subject_key_identifier, "hash");
    if (issuer == nullptr)
    {
        AddExtension(certificate.get(), issuedBy, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate.get(), issuedBy, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        AddExtension(certificate.get(), issuedBy, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(certificate.get(), issuedBy, NID_authority_key_identifier, "keyid:always");
        AddExtension(certificate.get(), issuedBy, NID_ext_key_usage, "serverAuth");
    }
    return certificate;
}

std::string ToPEM(X509* certificate)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so the text is copied out before the BIO is freed.
    std::string text(data, static_cast<size_t>(length));
    BIO_free(bio);
    return text;
}

std::string ToPEM(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher and no password: the key is written unencrypted, and the server reads it back
    // without asking for one.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(length));
    BIO_free(bio);
    return text;
}

bool IsIPAddress(const std::string& host)
{
    in_addr address {};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}
}

LoopbackTlsIdentity::LoopbackTlsIdentity(const std::string& host)
{
    loopback::Key caKey(EVP_EC_gen("P-256"));
    loopback::Certificate ca = loopback::MakeCertificate(caKey.get(), nullptr, "Loopback Test CA", 1);
    X509_sign(ca.get(), caKey.get(), EVP_sha256());

    loopback::Key serverKey(EVP_EC_gen("P-256"));
    loopback::Certificate server = loopback::MakeCertificate(serverKey.get(), ca.get(), host.c_str(), 2);
    const std::string alternativeName = (loopback::IsIPAddress(host) ? "IP:" : "DNS:") + host;
    loopback::AddExtension(server.get(), ca.get(), NID_subject_alt_name, alternativeName.c_str());
    X509_sign(server.get(), caKey.get(), EVP_sha256());

    m_CertificatePEM = loopback::ToPEM(server.get());
    m_KeyPEM = loopback::ToPEM(serverKey.get());
    char path[] = "/tmp/vorna-loopback-ca-XXXXXX";
    // mkstemp writes the real name over the X's in path, so path can be kept afterwards. If it
    // fails, m_CAFile stays empty and the destructor removes nothing.
    const int file = mkstemp(path);
    const std::string caPEM = loopback::ToPEM(ca.get());
    if (file >= 0)
    {
        const ssize_t written = write(file, caPEM.data(), caPEM.size());
        (void)written;
        close(file);
        m_CAFile = path;
    }
}

LoopbackTlsIdentity::~LoopbackTlsIdentity()
{
    if (!m_CAFile.empty())
        unlink(m_CAFile.c_str());
}

// Header names compare without regard to case, and the first match wins. A missing header and an
// empty one both give an empty string; HasHeader tells them apart.
std::string LoopbackHttpRequest::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return "";
}

bool LoopbackHttpRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

struct LoopbackHttpServer::TlsContext
{
    SSL_CTX* context = nullptr;
    ~TlsContext() { SSL_CTX_free(context); }
};

LoopbackHttpServer::LoopbackHttpServer(const LoopbackTlsIdentity* tls)
{
    if (tls != nullptr)
    {
        m_Tls = std::make_unique<TlsContext>();
        m_Tls->context = SSL_CTX_new(TLS_server_method());
        BIO* certificate = BIO_new_mem_buf(tls->GetCertificatePEM().data(), static_cast<int>(tls->GetCertificatePEM().size()));
        X509* x509 = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
        // The context takes its own reference to the certificate, and below to the key, so both
        // are freed here. The identity is not kept and need not outlive this constructor.
        SSL_CTX_use_certificate(m_Tls->context, x509);
        X509_free(x509);
        BIO_free(certificate);
        BIO* keyText = BIO_new_mem_buf(tls->GetKeyPEM().data(), static_cast<int>(tls->GetKeyPEM().size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
        SSL_CTX_use_PrivateKey(m_Tls->context, key);
        EVP_PKEY_free(key);
        BIO_free(keyText);
    }
    // A TLS write to a client that has gone (one that refused the certificate) must not end the program,
    // as it does not end the player, which ignores the signal too.
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe(m_StopPipe) != 0)
        m_StopPipe[0] = m_StopPipe[1] = -1;
    m_Listener = socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so several servers can run side by side.
    // getsockname below reads back which one it was.
    address.sin_port = 0;
    bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_Listener, 64);
    socklen_t length = sizeof(address);
    getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    // Started last, because the loop uses the listener and the pipe at once.
    m_AcceptThread = std::thread([this]() { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    Stop();
}

std::string LoopbackHttpServer::URL(const std::string& path) const
{
    return std::string(m_Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

// The path is given without a query, since Serve cuts the target at the question mark before it
// looks here. A second answer for the same path replaces the first.
void LoopbackHttpServer::Answer(const std::string& path, const LoopbackHttpAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answers[path] = answer;
}

// The handler is asked when no fixed answer matches the path. It runs with m_Mutex held, so it
// must not call Answer, SetHandler or GetRequests on this server.
void LoopbackHttpServer::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handler = std::move(handler);
}

std::vector<LoopbackHttpRequest> LoopbackHttpServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

void LoopbackHttpServer::Stop()
{
    // The first call does the work and later ones return, so a test may stop the server itself
    // before the destructor does.
    if (m_Stopping.exchange(true))
        return;
    const char byte = 1;
    // Nobody reads this byte, so the pipe stays readable and wakes each waiting thread, not just
    // the first.
    const ssize_t written = write(m_StopPipe[1], &byte, 1);
    (void)written;
    // The accept thread goes first because it is the one that adds connections. Once it has ended,
    // the list taken below is complete.
    if (m_AcceptThread.joinable())
        m_AcceptThread.join();
    std::vector<Connection> connections;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The list is taken out under the lock but joined without it: a connection still needs the
        // mutex to find its answer, and joining while holding it would deadlock.
        connections.swap(m_Connections);
    }
    for (Connection& connection : connections)
        connection.thread.join();
    close(m_Listener);
    close(m_StopPipe[0]);
    close(m_StopPipe[1]);
}

void LoopbackHttpServer::AcceptLoop()
{
    for (;;)
    {
        pollfd fds[2] = {{m_Listener, POLLIN, 0}, {m_StopPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return;
        const int connection = accept(m_Listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Each new connection first clears away finished ones. The last entry moves into the gap
        // and i stays put, so the moved one is checked too: with A, B, C and A finished, C is
        // looked at next.
        for (size_t i = 0; i < m_Connections.size();)
        {
            if (m_Connections[i].finished->load())
            {
                m_Connections[i].thread.join();
                m_Connections[i] = std::move(m_Connections.back());
                m_Connections.pop_back();
            }
            else
                ++i;
        }
        // The flag is shared between the thread and its list entry, because the entry can move
        // within the vector while the thread runs.
        auto finished = std::make_shared<std::atomic<bool>>(false);
        m_Connections.push_back({std::thread([this, connection, finished]() {
                                     Serve(connection);
                                     finished->store(true);
                                 }),
                                 finished});
    }
}

namespace loopback
{
// A connection's byte stream, plain or through TLS.
struct Stream
{
    int socket;
    // Null on a plain connection.
    SSL* ssl;
    int stopFd;

    // Waits for input or the server's stop; false on stop.
    bool WaitReadable() const
    {
        // Bytes that TLS has already decrypted no longer show on the socket. Without this check
        // poll could wait for input that is already here.
        if (ssl != nullptr && SSL_pending(ssl) > 0)
            return true;
        pollfd fds[2] = {{socket, POLLIN, 0}, {stopFd, POLLIN, 0}};
        while (poll(fds, 2, -1) < 0)
        {
        }
        // A stop wins even when input is ready as well.
        return fds[1].revents == 0;
    }
    long Read(char* buffer, int size) const
    {
        if (!WaitReadable())
            return -1;
        return ssl != nullptr ? SSL_read(ssl, buffer, size) : read(socket, buffer, static_cast<size_t>(size));
    }
    void Write(const std::string& text) const
    {
        size_t sent = 0;
        while (sent < text.size())
        {
            const long n = ssl != nullptr ? SSL_write(ssl, text.data() + sent, static_cast<int>(text.size() - sent))
                                          : send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            // The client has gone or refused the data, so the rest of the text is dropped.
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }
};

bool ReadRequest(const Stream& stream, LoopbackHttpRequest& request)
{
    std::string data;
    char buffer[4096];
    size_t end = std::string::npos;
    // The head may arrive in pieces, so reading goes on until the blank line is there. A client
    // that closes earlier, or a stop, ends the request unanswered.
    while ((end = data.find("\r\n\r\n")) == std::string::npos)
    {
        const long n = stream.Read(buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    const std::string head = data.substr(0, end);
    // The last read may have brought the start of the body too. It is kept here and counts towards
    // the length below.
    std::string rest = data.substr(end + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4: "/a?b=1".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string::npos)
    {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ')
            ++valueStart;
        request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
    }
    // Without the header the text is empty and converts to 0, so no body is waited for.
    const size_t bodyLength = static_cast<size_t>(std::strtoull(request.Header("Content-Length").c_str(), nullptr, 10));
    while (rest.size() < bodyLength)
    {
        const long n = stream.Read(buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        rest.append(buffer, static_cast<size_t>(n));
    }
    request.body = rest.substr(0, bodyLength);
    return true;
}
}

void LoopbackHttpServer::Serve(int socket)
{
    SSL* ssl = nullptr;
    if (m_Tls)
    {
        ssl = SSL_new(m_Tls->context);
        SSL_set_fd(ssl, socket);
        // A client that rejects the certificate ends here, and no request is recorded for it.
        if (SSL_accept(ssl) <= 0)
        {
            SSL_free(ssl);
            close(socket);
            return;
        }
    }
    const loopback::Stream stream {socket, ssl, m_StopPipe[0]};
    LoopbackHttpRequest request;
    if (loopback::ReadRequest(stream, request))
    {
        LoopbackHttpAnswer answer;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Recorded before the answer is sent, so a test that has its answer will find the
            // request in GetRequests.
            m_Requests.push_back(request);
            const std::string path = request.target.substr(0, request.target.find('?'));
            auto found = m_Answers.find(path);
            if (found != m_Answers.end())
                answer = found->second;
            else if (m_Handler)
                answer = m_Handler(request);
            else
                answer = LoopbackHttpAnswer {404, {}, "not found", false, 0};
        }
        // A silent answer sends nothing and holds the connection open until the client sends more
        // or closes, or the server stops.
        if (answer.silent)
            stream.WaitReadable();
        else
        {
            std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " Answer\r\n";
            bool hasLength = false;
            for (const auto& [name, value] : answer.headers)
            {
                text += name + ": " + value + "\r\n";
                // An answer that brings its own Content-Length keeps it, even when it differs from
                // the size of the body.
                hasLength = hasLength || strcasecmp(name.c_str(), "Content-Length") == 0;
            }
            if (!hasLength)
                text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
            text += "Connection: close\r\n\r\n";
            // A HEAD request gets the headers, with the body's length among them, but no body.
            const bool head = request.method == "HEAD";
            if (answer.pauseMilliseconds > 0 && !head)
            {
                // The headers go out with the first half: a body of 5 bytes is sent as 2, the
                // pause, then 3. A stop does not cut the pause short, so Stop waits for it to end.
                const size_t half = answer.body.size() / 2;
                stream.Write(text + answer.body.substr(0, half));
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMilliseconds));
                stream.Write(answer.body.substr(half));
            }
            else
                stream.Write(head ? text : text + answer.body);
        }
    }
    if (ssl != nullptr)
    {
        // Tells the client that the TLS stream ends here on purpose; the SSL object is freed
        // before its socket is closed.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    shutdown(socket, SHUT_RDWR);
    close(socket);
}
