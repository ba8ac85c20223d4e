// A small HTTPS server on 127.0.0.1 for client tests, one thread per connection. What it does
// depends on the request's path:
//   /echo          200 with the request's body
//   /status/N      status N with an empty body
//   /redirect      302 to /echo on the same server
//   /hang          reads the request and never answers (until the server stops)
// Every request it reads in full is recorded, in arrival order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

#include "tests/support/test_certificates.h"

namespace test_support {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string head;  // the request line and headers as sent
    std::string body;
};

class HttpsTestServer {
  public:
    explicit HttpsTestServer(const Credential& credential);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;
    std::vector<ReceivedRequest> received() const;
    // Waits up to `limit` for `count` requests to have been read; true when they have.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds limit) const;

  private:
    void acceptConnections();
    void serve(int socket);
    void answer(SSL* tls, const ReceivedRequest& request);

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<ReceivedRequest> received_;
    std::set<int> openSockets_;
    std::vector<std::thread> connections_;

    std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
int closedPort();

}  // namespace test_support
