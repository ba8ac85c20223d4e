// HTTP POST with the reply delivered on the main thread. CurlHttpClient runs transfers on a worker
// thread (libcurl), checks TLS certificates, and hands replies back through pump(), which the engine
// calls once per frame: a slow or dead server never stalls a frame. Every failure (no server,
// time-out, bad certificate, status other than 2xx is still a reply) reaches the callback. A host in
// the reserved ".invalid" domain fails at once, without a name lookup: the built-in addresses use it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    // A reply body larger than this many bytes fails the request, and the client stops reading it
    // there (a Content-Length above it is refused before the body); 0 = no bound.
    std::size_t largestReplyBytes = 0;
};

struct HttpResponse {
    bool ok = false;      // a whole reply arrived, whatever its status
    long status = 0;      // HTTP status code, 0 when no reply
    std::string body;
    std::string error;    // why there is no reply (transport / TLS / time-out), empty when ok
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void post(HttpRequest request, HttpCallback done) = 0;
    // Runs the callbacks of finished requests on the calling (main) thread.
    virtual void pump() = 0;
    virtual std::size_t pendingCount() const = 0;
};

struct HttpSettings {
    // An extra certificate authority (PEM file) trusted besides the system's; empty = none.
    std::string caFile;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
    // The system's bundle of authorities (PEM file); empty = the one libcurl was built with.
    std::string systemCaFile{};
    // The system's authorities as PEM text, in place of systemCaFile: a device whose authorities are
    // no single file where this libcurl was built to look (Android's folders).
    std::string systemAuthorities{};
};

std::unique_ptr<HttpClient> makeCurlHttpClient(HttpSettings settings);

// For tests: every request is answered by `responder` at the next pump(); without one, requests
// fail with "offline".
class FakeHttpClient : public HttpClient {
public:
    std::function<HttpResponse(const HttpRequest&)> responder;
    std::vector<HttpRequest> sent;

    void post(HttpRequest request, HttpCallback done) override;
    void pump() override;
    std::size_t pendingCount() const override { return queue_.size(); }

private:
    std::vector<std::pair<HttpRequest, HttpCallback>> queue_;
};

}  // namespace engine
