#include "tools/config_server/loopback_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <csignal>
#include <sstream>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/pem.h>

namespace loopback_https {

namespace {

// Requests are small forms; anything larger is refused rather than buffered.
constexpr std::size_t kLargestBody = 1 << 20;

void check(bool success, const char* what) {
    if (!success) throw std::runtime_error(std::string("loopback https server: ") + what + " failed");
}

// The port goes in and out: 0 asks the system for a free one, and the number actually bound is
// written back.
int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(fd >= 0, "socket");
    // Lets a fixed port be bound again while old connections on it are still in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        check(false, "listening on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    check(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0, "getsockname");
    port = ntohs(address.sin_port);
    return fd;
}

// Returns how many bytes were written: fewer than all when the client went away.
std::size_t writeAll(SSL* tls, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const int count = SSL_write(tls, bytes.data() + written, static_cast<int>(bytes.size() - written));
        // Zero or less means the connection can take no more, so the count so far is returned.
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
    }
    return written;
}

// The value of header `name` (lower case) in a request head, or "" when it is absent.
std::string headerValue(const std::string& head, const std::string& name) {
    std::istringstream lines(head);
    std::string line;
    // Skipped so that a colon in the request's path is not taken for a header.
    std::getline(lines, line);  // the request line
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        // Header names are case-insensitive. The cast to unsigned char matters because tolower is
        // undefined for negative values.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key != name) continue;
        // A value of nothing but spaces comes back as "", the same as an absent header; with
        // duplicates the first one wins.
        const std::size_t start = line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string replyText(const Reply& reply) {
    // Without a length, the client can tell where the body ends only by the connection closing.
    const std::string length =
        reply.sendLength ? "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" : std::string();
    // The extra headers are inserted as they are, so each must bring its own "\r\n"; the "\r\n"
    // after them ends the head.
    return "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\nContent-Type: " + reply.contentType +
           "\r\n" + length + "Connection: close\r\n" + reply.headers + "\r\n" + reply.body;
}

// Malformed is answered with status 400, while Gone ends the connection without a reply. An
// oversized head also counts as Gone.
enum class ReadResult { Complete, Gone, Malformed };

// Reads one request (head and a Content-Length body).
ReadResult readRequest(SSL* tls, Request& request) {
    std::string bytes;
    char buffer[4096];
    auto readMore = [&] {
        const int count = SSL_read(tls, buffer, sizeof buffer);
        if (count > 0) bytes.append(buffer, static_cast<std::size_t>(count));
        return count > 0;
    };
    std::size_t headEnd;
    while ((headEnd = bytes.find("\r\n\r\n")) == std::string::npos) {
        // The size is tested before each read, so the buffer can exceed the limit by at most one
        // read of 4096 bytes.
        if (bytes.size() > kLargestBody || !readMore()) return ReadResult::Gone;
    }
    request.head = bytes.substr(0, headEnd);
    const std::size_t methodEnd = request.head.find(' ');
    // A missing first space carries npos through, so the single test below catches either space
    // being absent.
    const std::size_t pathEnd = methodEnd == std::string::npos ? methodEnd : request.head.find(' ', methodEnd + 1);
    if (pathEnd == std::string::npos) return ReadResult::Malformed;
    request.method = request.head.substr(0, methodEnd);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from 4: "/a".
    request.path = request.head.substr(methodEnd + 1, pathEnd - methodEnd - 1);
    const std::string length = headerValue(request.head, "content-length");
    std::size_t bodyLength = 0;
    if (!length.empty()) {
        auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bodyLength);
        // The whole value must be a number: "12x" stops early, "-1" does not parse as unsigned,
        // and an overflow sets the error.
        if (error != std::errc() || end != length.data() + length.size() || bodyLength > kLargestBody)
            return ReadResult::Malformed;
    }
    const std::size_t bodyStart = headEnd + 4;
    // Part of the body may have arrived with the head, so only what is still missing is read.
    while (bytes.size() < bodyStart + bodyLength) {
        if (!readMore()) return ReadResult::Gone;
    }
    request.body = bytes.substr(bodyStart, bodyLength);
    return ReadResult::Complete;
}

}  // namespace

Server::Server(const Credential& credential, Handler handler, int port) : handler_(std::move(handler)), port_(port) {
    // A client that gives up mid-reply must not kill the process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    context_ = SSL_CTX_new(TLS_server_method());
    check(context_ != nullptr, "SSL_CTX_new");
    // The BIO reads the string's memory in place, and -1 makes it run to the terminating null.
    BIO* certificateText = BIO_new_mem_buf(credential.certificatePem.data(), -1);
    X509* certificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
    BIO_free(certificateText);
    BIO* keyText = BIO_new_mem_buf(credential.keyPem.data(), -1);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
    BIO_free(keyText);
    const bool usable = certificate != nullptr && key != nullptr && SSL_CTX_use_certificate(context_, certificate) == 1 &&
                        SSL_CTX_use_PrivateKey(context_, key) == 1 && SSL_CTX_check_private_key(context_) == 1;
    // The context holds its own references, so these are released on success and failure alike;
    // both calls accept null.
    X509_free(certificate);
    EVP_PKEY_free(key);
    // The destructor does not run when a constructor throws, so the context is freed by hand here
    // and in the catch below.
    if (!usable) SSL_CTX_free(context_);
    check(usable, "reading the certificate and its key");

    try {
        listener_ = listenOnLoopback(port_);
    } catch (...) {
        SSL_CTX_free(context_);
        throw;
    }
    // Started last, because the thread uses the listener and context at once.
    acceptor_ = std::thread([this] { acceptConnections(); });
}

Server::~Server() {
    {
        // Setting the flag and shutting the sockets under one lock leaves no gap: a new connection
        // is either in openSockets_ and woken here, or the acceptor sees the flag and closes it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes every blocked accept and read; the threads then close their own sockets.
        ::shutdown(listener_, SHUT_RDWR);
        for (int socket : openSockets_) ::shutdown(socket, SHUT_RDWR);
    }
    changed_.notify_all();
    // Once the acceptor has ended nothing changes connections_, so the loop below needs no lock.
    // Holding one would deadlock, since serve() takes the mutex to finish.
    acceptor_.join();
    for (Connection& connection : connections_) connection.thread.join();
    ::close(listener_);
    SSL_CTX_free(context_);
}

std::string Server::url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

std::vector<Request> Server::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool Server::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Requests received before the call count too; false means the limit passed first.
    return changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
}

std::vector<Answer> Server::answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

bool Server::waitForAnswers(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Hung and malformed requests add no answer, so they do not count here.
    return changed_.wait_for(lock, limit, [&] { return answers_.size() >= count; });
}

void Server::acceptConnections() {
    for (;;) {
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        if (stopping_) {
            if (socket >= 0) ::close(socket);
            return;
        }
        // Finished threads are collected whenever accept returns, so they do not pile up until the
        // destructor.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (!it->finished) {
                ++it;
                continue;
            }
            it->thread.join();  // it has left serve(); joining is immediate
            it = connections_.erase(it);
        }
        if (socket < 0) continue;
        openSockets_.insert(socket);
        // The thread keeps a reference to this element, so the container must not move its
        // elements when others are added or erased.
        Connection& connection = connections_.emplace_back();
        connection.thread = std::thread([this, socket, &connection] { serve(socket, &connection); });
    }
}

void Server::serve(int socket, Connection* connection) {
    SSL* tls = SSL_new(context_);
    SSL_set_fd(tls, socket);
    Request request;
    // A refused handshake (the client distrusts our certificate) simply ends the connection.
    if (SSL_accept(tls) == 1) {
        switch (readRequest(tls, request)) {
            case ReadResult::Complete:
                {
                    std::lock_guard lock(mutex_);
                    // Recorded before the handler runs, so a request can be waited for even when
                    // its reply hangs.
                    received_.push_back(request);
                }
                changed_.notify_all();
                answer(tls, request);
                // Sends the TLS closing alert, which lets the client tell a finished reply from a
                // cut connection.
                SSL_shutdown(tls);
                break;
            case ReadResult::Malformed:
                writeAll(tls, replyText({400, "", "", "text/plain", false, true}));
                SSL_shutdown(tls);
                break;
            case ReadResult::Gone:
                break;
        }
    }
    SSL_free(tls);
    // Erasing and closing under one lock keeps the destructor from shutting down a descriptor
    // number that has been closed and reused.
    std::lock_guard lock(mutex_);
    openSockets_.erase(socket);
    ::close(socket);
    // Set last, because the acceptor may then join the thread and erase this Connection.
    connection->finished = true;
}

void Server::answer(SSL* tls, const Request& request) {
    // The handler runs without the lock and on the connection's own thread, so several calls can
    // overlap.
    const Reply reply = handler_(request);
    if (reply.hang) {
        std::unique_lock lock(mutex_);
        // Keeps the connection open without sending a byte until the destructor sets the flag and
        // notifies.
        changed_.wait(lock, [&] { return stopping_; });
        return;
    }
    const std::string text = replyText(reply);
    const std::size_t written = writeAll(tls, text);
    {
        std::lock_guard lock(mutex_);
        // The second value is true only if the whole reply was written; it does not show that the
        // client read it.
        answers_.push_back({written, written == text.size()});
    }
    changed_.notify_all();
}

// The system picks a free port, and closing its listener at once leaves a number on which
// connections are refused.
int closedPort() {
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

}  // namespace loopback_https
