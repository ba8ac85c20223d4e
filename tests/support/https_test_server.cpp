#include "tests/support/https_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <sstream>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/pem.h>

namespace test_support {

namespace {

void check(bool success, const char* what) {
    if (!success) throw std::runtime_error(std::string("https test server: ") + what + " failed");
}

// Port 0 lets the kernel pick a free port, and getsockname reads the choice back into `port`, so
// servers running side by side don't collide. Since listen has already succeeded on return, a
// client can connect before anyone calls accept; it waits in the backlog.
int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(fd >= 0, "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    check(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
    check(::listen(fd, 16) == 0, "listen");
    socklen_t length = sizeof address;
    check(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0, "getsockname");
    port = ntohs(address.sin_port);
    return fd;
}

// SSL_write may take fewer bytes than offered, so the loop resumes from `written`. An empty string
// succeeds without a call, and a failed write gives false instead of throwing.
bool writeAll(SSL* tls, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const int count = SSL_write(tls, bytes.data() + written, static_cast<int>(bytes.size() - written));
        if (count <= 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The value of header `name` (lower case) in a request head, or "" when it is absent.
std::string headerValue(const std::string& head, const std::string& name) {
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);  // the request line
    while (std::getline(lines, line)) {
        // getline splits at '\n' only, so the '\r' of the CRLF ending is still there and would
        // otherwise end up in the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        // Header names are case-insensitive, so "Content-Length" must match "content-length". The
        // cast matters because tolower is undefined for negative char values.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key == name) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return {};
}

// Reads one request (head and a Content-Length body); false when the peer went away first.
bool readRequest(SSL* tls, ReceivedRequest& request) {
    std::string bytes;
    char buffer[4096];
    auto readMore = [&] {
        const int count = SSL_read(tls, buffer, sizeof buffer);
        if (count > 0) bytes.append(buffer, static_cast<std::size_t>(count));
        return count > 0;
    };
    std::size_t headEnd;
    // The whole buffer is searched again after each read, since the blank line can be split across
    // two reads. Bytes of the body that arrive along with the head stay in `bytes` for the step
    // below.
    while ((headEnd = bytes.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore()) return false;
    }
    request.head = bytes.substr(0, headEnd);
    const std::size_t methodEnd = request.head.find(' ');
    const std::size_t pathEnd = request.head.find(' ', methodEnd + 1);
    request.method = request.head.substr(0, methodEnd);
    // For "GET /echo HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from 4:
    // "/echo".
    request.path = request.head.substr(methodEnd + 1, pathEnd - methodEnd - 1);
    const std::string length = headerValue(request.head, "content-length");
    const std::size_t bodyStart = headEnd + 4;
    const std::size_t bodyLength = length.empty() ? 0 : std::stoul(length);
    while (bytes.size() < bodyStart + bodyLength) {
        if (!readMore()) return false;
    }
    request.body = bytes.substr(bodyStart, bodyLength);
    return true;
}

// `extraHeaders` is either empty or whole lines each ending in CRLF, because the blank line that
// ends the head follows it directly. "Connection: close" matches serve, which reads a single
// request per connection.
std::string reply(int status, const std::string& extraHeaders, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Test\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace

HttpsTestServer::HttpsTestServer(const Credential& credential) {
    // A client that gives up mid-reply must not kill the test process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    context_ = SSL_CTX_new(TLS_server_method());
    check(context_ != nullptr, "SSL_CTX_new");
    // Length -1 makes OpenSSL measure the text up to its terminating zero. The BIO reads the
    // string in place, so the credential has to outlive it.
    BIO* certificateText = BIO_new_mem_buf(credential.certificatePem.data(), -1);
    X509* certificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
    BIO_free(certificateText);
    BIO* keyText = BIO_new_mem_buf(credential.keyPem.data(), -1);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
    BIO_free(keyText);
    check(certificate != nullptr && key != nullptr, "reading the credential");
    check(SSL_CTX_use_certificate(context_, certificate) == 1, "SSL_CTX_use_certificate");
    check(SSL_CTX_use_PrivateKey(context_, key) == 1, "SSL_CTX_use_PrivateKey");
    // The context holds its own references to the certificate and the key, so these two are
    // released here.
    X509_free(certificate);
    EVP_PKEY_free(key);

    listener_ = listenOnLoopback(port_);
    // Started last, because the thread uses the listener and the context at once.
    acceptor_ = std::thread([this] { acceptConnections(); });
}

HttpsTestServer::~HttpsTestServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a /hang waiter can't test the flag, miss the notification
        // and then sleep forever.
        stopping_ = true;
        // Wakes every blocked accept and read; the threads then close their own sockets.
        ::shutdown(listener_, SHUT_RDWR);
        for (int socket : openSockets_) ::shutdown(socket, SHUT_RDWR);
    }
    changed_.notify_all();
    // The acceptor is joined first: it alone appends to `connections_`, so the loop after it can
    // walk the list without the lock. The context goes last, as serve needs it until its thread
    // ends.
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    ::close(listener_);
    SSL_CTX_free(context_);
}

std::string HttpsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> HttpsTestServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Returns true as soon as `count` requests are recorded, at once if they already are, and false if
// `limit` runs out first.
bool HttpsTestServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
}

void HttpsTestServer::acceptConnections() {
    for (;;) {
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        // A client may have been accepted just before the stop, too late for the destructor to see
        // its socket, so it is closed here and gets no thread.
        if (stopping_) {
            if (socket >= 0) ::close(socket);
            return;
        }
        if (socket < 0) continue;
        // Registered before its thread starts, so the destructor can shut down a connection that
        // is still in its handshake.
        openSockets_.insert(socket);
        connections_.emplace_back([this, socket] { serve(socket); });
    }
}

void HttpsTestServer::serve(int socket) {
    SSL* tls = SSL_new(context_);
    SSL_set_fd(tls, socket);
    ReceivedRequest request;
    // A refused handshake (the client distrusts our certificate) simply ends the connection.
    if (SSL_accept(tls) == 1 && readRequest(tls, request)) {
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer is sent, so a client that has its reply will find its
            // request in received(), and a /hang request is counted too.
            received_.push_back(request);
        }
        changed_.notify_all();
        answer(tls, request);
        SSL_shutdown(tls);
    }
    SSL_free(tls);
    // Erasing and closing under one lock keeps the destructor from shutting down a descriptor
    // number that the system has already reused.
    std::lock_guard lock(mutex_);
    openSockets_.erase(socket);
    ::close(socket);
}

void HttpsTestServer::answer(SSL* tls, const ReceivedRequest& request) {
    const std::string statusPrefix = "/status/";
    if (request.path == "/echo") {
        writeAll(tls, reply(200, "", request.body));
    } else if (request.path.rfind(statusPrefix, 0) == 0) {
        writeAll(tls, reply(std::stoi(request.path.substr(statusPrefix.size())), "", ""));
    } else if (request.path == "/redirect") {
        writeAll(tls, reply(302, "Location: " + url("/echo") + "\r\n", ""));
    } else if (request.path == "/hang") {
        std::unique_lock lock(mutex_);
        // The wait releases the mutex, so other connections go on being served while this one
        // hangs.
        changed_.wait(lock, [&] { return stopping_; });
    } else {
        writeAll(tls, reply(404, "", ""));
    }
}

// The port was free a moment ago and its listener is closed again, so a connection to it is
// refused unless something else binds it in the meantime.
int closedPort() {
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

}  // namespace test_support
