// The loopback HTTPS server with the routes the HTTP client tests use:
//   /echo          200 with the request's body
//   /status/N      status N with an empty body
//   /redirect      302 to /echo on the same server
//   /hang          reads the request and never answers (until the server stops)
//   /bytes/N       200 with a body of N bytes; /bytes/N/unsized the same without a Content-Length
//   anything else  404
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "tools/config_server/certificate_authority.h"
#include "tools/config_server/loopback_https_server.h"

namespace test_support {

using loopback_https::CertificateAuthority;
using loopback_https::closedPort;

class HttpsTestServer : public loopback_https::Server {
  public:
    explicit HttpsTestServer(const loopback_https::Credential& credential)
        : Server(credential, [this](const loopback_https::Request& request) { return route(request); }) {}

  private:
    loopback_https::Reply route(const loopback_https::Request& request) const {
        const std::string statusPrefix = "/status/";
        const std::string bytesPrefix = "/bytes/";
        loopback_https::Reply reply;
        if (request.path == "/echo") {
            reply.body = request.body;
        } else if (request.path.rfind(statusPrefix, 0) == 0) {
            const std::string code = request.path.substr(statusPrefix.size());
            std::from_chars(code.data(), code.data() + code.size(), reply.status);
        } else if (request.path.rfind(bytesPrefix, 0) == 0) {
            const std::string size = request.path.substr(bytesPrefix.size());
            std::size_t count = 0;
            const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), count);
            reply.body.assign(count, 'x');
            reply.sendLength = std::string_view(end) != "/unsized";
        } else if (request.path == "/redirect") {
            reply.status = 302;
            reply.headers = "Location: " + url("/echo") + "\r\n";
        } else if (request.path == "/hang") {
            reply.hang = true;
        } else {
            reply.status = 404;
        }
        return reply;
    }
};

}  // namespace test_support
