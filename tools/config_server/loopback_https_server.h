// A small HTTPS server on 127.0.0.1, one thread per connection, one request per connection. What it
// answers is up to a handler, called on the connection's thread; every request read in full is
// recorded, in arrival order. The configuration server of development and the HTTP tests both run
// on it. Setting-up failures throw std::runtime_error (these are tools, not the game).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

#include "tools/config_server/certificate_authority.h"

namespace loopback_https {

struct Request {
    std::string method;
    std::string path;
    std::string head;  // the request line and headers as sent
    std::string body;
};

struct Reply {
    int status = 200;
    std::string headers;  // extra header lines, each ending in "\r\n"
    std::string body;
    std::string contentType = "text/plain";
    // Read the request, then never answer (until the server stops): for clients' time-outs.
    bool hang = false;
    // false: no Content-Length header; the body ends when the connection closes.
    bool sendLength = true;
};

// How much of one reply reached the client's socket.
struct Answer {
    std::size_t bytesWritten = 0;
    bool whole = false;  // false: the client closed the connection before the reply was all written
};

using Handler = std::function<Reply(const Request&)>;

class Server {
  public:
    // Listens on 127.0.0.1:`port` (0: a free port the system picks).
    Server(const Credential& credential, Handler handler, int port = 0);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;
    std::vector<Request> received() const;
    // Waits up to `limit` for `count` requests to have been read; true when they have.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds limit) const;
    // Every reply written so far (hung ones excluded), in order.
    std::vector<Answer> answers() const;
    // Waits up to `limit` for `count` replies to have been written or cut off; true when they have.
    bool waitForAnswers(std::size_t count, std::chrono::milliseconds limit) const;

  private:
    struct Connection {
        std::thread thread;
        bool finished = false;
    };

    void acceptConnections();
    void serve(int socket, Connection* connection);
    void answer(SSL* tls, const Request& request);

    SSL_CTX* context_ = nullptr;
    Handler handler_;
    int listener_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<Request> received_;
    std::vector<Answer> answers_;
    std::set<int> openSockets_;
    std::list<Connection> connections_;  // finished ones are joined as new ones arrive

    std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
int closedPort();

}  // namespace loopback_https
