/*
 * Tests the curl-based HTTP client against local HTTPS servers, and the fake client against the
 * same contract. A posted request is carried out by a worker, but its callback runs only inside
 * pump(), on the thread that calls it, so the tests keep pumping until the reply they wait for has
 * arrived. The fixture creates a certificate authority, a server with a credential from it, and a
 * file that makes clients accept that server. What the server records is the second source of
 * evidence: it shows whether a request got through and whether a reply could be written whole.
 */
#include "engine/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "tests/support/https_test_server.h"
#include "tests/support/temp_directory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test_support::HttpsTestServer;
using test_support::TempDirectory;
using test_support::CertificateAuthority;

// Pumps the client until `done` holds; false when it still does not after a few seconds (a hang).
bool pumpUntil(HttpClient& client, const std::function<bool()>& done) {
    // A steady clock is used so that a change of the system time cannot shorten or stretch the
    // wait.
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    // The condition is tested before pumping, so nothing more is delivered once it holds. The
    // short sleep leaves the processor to the worker and the server between pumps.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        client.pump();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class CurlHttpClientTest : public ::testing::Test {
  protected:
    // The total time-out is the part tests vary: short to provoke a time-out, long to show that
    // nothing waits for it.
    std::unique_ptr<HttpClient> makeClient(long totalTimeoutMs = 5000) {
        return makeCurlHttpClient({caFile, 5000, totalTimeoutMs});
    }

    // Posts one request and pumps until its reply; nullopt when none came in time.
    std::optional<HttpResponse> send(HttpClient& client, const std::string& url,
                                     const std::string& body = "") {
        std::optional<HttpResponse> reply;
        client.post({url, body, {}}, [&](const HttpResponse& response) { reply = response; });
        if (!pumpUntil(client, [&] { return reply.has_value(); })) return std::nullopt;
        return reply;
    }

    // The order of these members matters, because later initialisers use earlier ones: `caFile`
    // needs `folder`, and `server` needs `authority`. The credential names the loopback address
    // and localhost, the hosts for which its certificate is valid.
    TempDirectory folder;
    CertificateAuthority authority{"Farkle test authority"};
    std::string caFile = folder.file("authority.pem");
    HttpsTestServer server{authority.issueServerCredential("IP:127.0.0.1,DNS:localhost")};

    // Runs before the test body, so the certificate file exists by the time a client is made with
    // its path.
    void SetUp() override { test_support::writeFile(caFile, authority.certificatePem()); }
};

TEST_F(CurlHttpClientTest, PostsBodyAndHeadersAndDeliversTheReplyInPumpOnTheCallingThread) {
    auto client = makeClient();
    std::optional<HttpResponse> reply;
    std::thread::id callbackThread;
    client->post(
        {server.url("/echo"), "platform=android&package_name=com.vorlaxi.game", {"X-Farkle-Test: yes"}},
        [&](const HttpResponse& response) {
            reply = response;
            callbackThread = std::this_thread::get_id();
        });
    // Reaching the server proves that the worker sends without any pump. The request still counts
    // as pending afterwards, because only delivering the callback ends it.
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    // Time for the worker to finish the transfer: the reply must still wait for pump().
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(reply.has_value());
    EXPECT_EQ(client->pendingCount(), 1u);

    ASSERT_TRUE(pumpUntil(*client, [&] { return reply.has_value(); }));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "platform=android&package_name=com.vorlaxi.game");
    EXPECT_EQ(reply->error, "");
    EXPECT_EQ(client->pendingCount(), 0u);

    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/echo");
    // The leading line break ties the match to the start of a header line, so the text cannot be
    // found inside another header's value.
    EXPECT_NE(requests[0].head.find("\r\nX-Farkle-Test: yes"), std::string::npos) << requests[0].head;
}

// `ok` says that an HTTP reply arrived, not that its status means success: 500 and 404 are ok with
// an empty error, and a redirect is handed over as a plain 302.
TEST_F(CurlHttpClientTest, AnyStatusIsAReplyAndRedirectsAreNotFollowed) {
    struct Case {
        std::string path;
        long status;
    };
    const Case cases[] = {
        {"/status/500", 500}, {"/status/404", 404}, {"/status/204", 204}, {"/redirect", 302}};
    auto client = makeClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto reply = send(*client, server.url(c.path));
        ASSERT_TRUE(reply.has_value());
        EXPECT_TRUE(reply->ok);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->error, "");
    }
    // One request per case: the redirect's target was never asked for.
    EXPECT_EQ(server.received().size(), std::size(cases));
}

TEST_F(CurlHttpClientTest, TransportFailuresReachTheCallbackAsFailures) {
    const std::string closed = "https://127.0.0.1:" + std::to_string(test_support::closedPort()) + "/echo";
    // Covers a refused connection, two schemes that are not HTTP and a string that is no address
    // at all. Status 0 tells such a failure from an HTTP reply, and the empty body shows that the
    // file address did not yield a local file's contents.
    const std::string cases[] = {closed, "file:///etc/hostname", "ftp://127.0.0.1/", "not a url"};
    auto client = makeClient();
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        const auto reply = send(*client, url);
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->status, 0);
        EXPECT_EQ(reply->body, "");
        EXPECT_NE(reply->error, "");
    }
}

TEST_F(CurlHttpClientTest, HostsInTheReservedInvalidDomainFailAtOnceWithoutALookup) {
    // The forms vary what a plain suffix comparison would miss: mixed case with a trailing dot,
    // the bare name `invalid`, and a host wrapped in user information, port and query.
    const std::string cases[] = {"https://config.vorlaxi.invalid/advertisement/ads/list",
                                 "https://CONFIG.Vorlaxi.INVALID./list", "http://invalid/",
                                 "https://user@store.vorlaxi.invalid:8443/developer?id=Vorlaxi"};
    auto client = makeClient();
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> reply;
        client->post({url, "platform=android", {}}, [&](const HttpResponse& response) { reply = response; });
        // Refused before the worker sees it: the very first pump has the answer, with no time for a
        // resolver to be asked.
        client->pump();
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->status, 0);
        EXPECT_NE(reply->error.find("reserved .invalid domain"), std::string::npos) << reply->error;
    }
    EXPECT_EQ(client->pendingCount(), 0u);

    // Only the host counts: ".invalid" elsewhere in the address is an ordinary request.
    const auto reply = send(*client, server.url("/config.invalid"), "x.invalid");
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(CurlHttpClientTest, AServerThatNeverAnswersTimesOutAsAFailure) {
    // Long enough for the TLS handshake to finish first under emulation (qemu on a busy machine
    // needs over 300 ms), so it is the silent server that times out.
    auto client = makeClient(/*totalTimeoutMs=*/1500);
    // The client gives up after 1.5 s, well within the 5 s that send() is willing to wait. A
    // missing reply would therefore mean a hang, while a reply with an error is the expected
    // time-out.
    const auto reply = send(*client, server.url("/hang"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->status, 0);
    EXPECT_NE(reply->error.find("timed out"), std::string::npos) << reply->error;
    EXPECT_EQ(server.received().size(), 1u);  // it did get through: the time-out is what failed
}

TEST_F(CurlHttpClientTest, CertificatesThatAreNotTrustedForTheHostAreRefused) {
    CertificateAuthority stranger("Some other authority");
    const std::string strangerFile = folder.file("stranger.pem");
    test_support::writeFile(strangerFile, stranger.certificatePem());
    // Signed by the same authority the client accepts, but issued for a different host name, so
    // only the host check can refuse it.
    HttpsTestServer otherName(authority.issueServerCredential("DNS:config.example.com"));

    struct Case {
        const char* what;
        std::string caFile;
        const HttpsTestServer* target;
    };
    const Case cases[] = {
        {"signed by an authority we do not trust", strangerFile, &server},
        {"checked against the system's store", "", &server},
        {"trusted authority, but issued for another host", caFile, &otherName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built per case because the authority file is fixed when a client is made. An empty path
        // names no extra authority, which leaves the system's store alone to judge the server.
        auto client = makeCurlHttpClient({c.caFile, 5000, 5000});
        const auto reply = send(*client, c.target->url("/echo"), "secret");
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->status, 0);
        EXPECT_NE(reply->error, "");
    }
    // The refusal comes during the handshake, before the request is sent, so neither server ever
    // sees the body "secret".
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(otherName.received().empty());
}

TEST_F(CurlHttpClientTest, TheExtraAuthorityIsTrustedBesidesTheSystemsAndNoOther) {
    // A stand-in for the system's bundle, so that a test server can be signed by a "system" authority.
    CertificateAuthority systemAuthority("Stand-in system authority");
    const std::string systemFile = folder.file("system.pem");
    test_support::writeFile(systemFile, systemAuthority.certificatePem());
    // Three servers with three different signers let the table tell apart the system store, the
    // extra authority and neither of them.
    HttpsTestServer systemSigned(systemAuthority.issueServerCredential("IP:127.0.0.1"));
    CertificateAuthority stranger("Some other authority");
    HttpsTestServer strangerSigned(stranger.issueServerCredential("IP:127.0.0.1"));

    struct Case {
        const char* what;
        std::string extraFile;
        const HttpsTestServer* target;
        bool trusted;
    };
    const Case cases[] = {
        {"system authority, with an extra one", caFile, &systemSigned, true},
        {"the extra authority", caFile, &server, true},
        {"neither, with an extra one", caFile, &strangerSigned, false},
        {"system authority, no extra one", "", &systemSigned, true},
        {"the extra authority, not named", "", &server, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpSettings settings{c.extraFile, 5000, 5000};
        settings.systemCaFile = systemFile;
        auto client = makeCurlHttpClient(settings);
        const auto reply = send(*client, c.target->url("/echo"), "hello");
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->ok, c.trusted) << reply->error;
        // The server echoes the request, so "hello" comes back only over an accepted connection; a
        // refused one leaves the body empty.
        EXPECT_EQ(reply->body, c.trusted ? "hello" : "");
    }
    EXPECT_TRUE(strangerSigned.received().empty());
}

TEST_F(CurlHttpClientTest, ABodyLargerThanTheRequestsBoundFailsAndIsNotReadToItsEnd) {
    constexpr std::size_t kBound = 32 * 1024;
    constexpr std::size_t kHuge = 32 << 20;  // far more than the sockets between us can buffer
    struct Case {
        std::size_t size;
        bool unsized;  // no Content-Length: only reading tells the size
        std::size_t bound;
        bool ok;
        bool readToItsEnd;
    };
    // The bound is inclusive: 32768 bytes pass and 32769 fail, with or without a declared length.
    // The 32 MB rows show that the client stops early instead of reading everything and then
    // complaining. The last row uses bound 0, which means no limit, and lets 131072 bytes through.
    const Case cases[] = {
        {kBound, false, kBound, true, true},      {kBound, true, kBound, true, true},
        {kBound + 1, false, kBound, false, true}, {kBound + 1, true, kBound, false, true},
        {kHuge, false, kBound, false, false},     {kHuge, true, kBound, false, false},
        {kBound * 4, true, 0, true, true},
    };
    auto client = makeClient();
    std::size_t answered = 0;
    for (const Case& c : cases) {
        const std::string path = "/bytes/" + std::to_string(c.size) + (c.unsized ? "/unsized" : "");
        SCOPED_TRACE(path + " bound " + std::to_string(c.bound));
        HttpRequest request{server.url(path), "", {}};
        request.largestReplyBytes = c.bound;
        std::optional<HttpResponse> reply;
        client->post(std::move(request), [&](const HttpResponse& response) { reply = response; });
        ASSERT_TRUE(pumpUntil(*client, [&] { return reply.has_value(); }));
        EXPECT_EQ(reply->ok, c.ok) << reply->error;
        if (c.ok) {
            EXPECT_EQ(reply->body.size(), c.size);
        } else {
            // An oversized reply is dropped whole: the caller gets no truncated body, only an
            // error that names the bound.
            EXPECT_EQ(reply->body, "");
            EXPECT_EQ(reply->error, "the reply is larger than " + std::to_string(c.bound) + " bytes");
        }
        // The server finishes its side independently of the client, so the test waits until this
        // case's answer is recorded before it looks at the last one. `answered` grows by one per
        // case because the server is shared by all of them.
        ASSERT_TRUE(server.waitForAnswers(++answered, 5s));
        if (!c.readToItsEnd) {
            // The client hung up instead of reading on: the server could not write the reply whole.
            EXPECT_FALSE(server.answers().back().whole);
        }
    }
}

TEST(FakeHttpClientTest, AReplyLargerThanTheRequestsBoundFailsAsTheRealClientDoes) {
    FakeHttpClient client;
    client.responder = [](const HttpRequest& request) {
        HttpResponse response;
        response.ok = true;
        response.status = 200;
        response.body = request.body;  // echoes
        return response;
    };
    std::vector<HttpResponse> replies;
    // Five bytes meet the bound exactly and six exceed it by one. Both requests are queued before
    // the single pump, which answers them in the order they were posted.
    for (const std::string body : {"12345", "123456"}) {
        HttpRequest request{"https://config.example/list", body, {}};
        request.largestReplyBytes = 5;
        client.post(std::move(request), [&](const HttpResponse& response) { replies.push_back(response); });
    }
    client.pump();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies[0].ok);
    EXPECT_EQ(replies[0].body, "12345");
    EXPECT_FALSE(replies[1].ok);
    EXPECT_EQ(replies[1].error, "the reply is larger than 5 bytes");
}

TEST_F(CurlHttpClientTest, PumpReturnsWhileAServerHangsAndDestructionDropsTheCallback) {
    // Declared outside the client's scope so that it can still be read after the client has been
    // destroyed.
    bool called = false;
    {
        auto client = makeClient(/*totalTimeoutMs=*/60000);
        client->post({server.url("/hang"), "", {}}, [&](const HttpResponse&) { called = true; });
        ASSERT_TRUE(server.waitForRequests(1, 5s));
        // The server stays silent and the time-out is a minute, so a pump that waited for the
        // transfer would hold the test up here.
        for (int frame = 0; frame < 10; ++frame) client->pump();
        EXPECT_FALSE(called);
        EXPECT_EQ(client->pendingCount(), 1u);
        // Leaving the scope aborts the transfer instead of waiting out its minute.
    }
    EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, ConcurrentRequestsEachGetTheirOwnReplyAndMayPostAgain) {
    auto client = makeClient();
    // Sized in advance because each callback writes to its own index, whatever order the replies
    // arrive in.
    std::vector<std::string> bodies(3);
    std::string followUp;
    for (int i = 0; i < 3; ++i) {
        client->post({server.url("/echo"), "request " + std::to_string(i), {}},
                     [&, i](const HttpResponse& response) {
                         // `i` is captured by value, since the loop variable is gone by the time a
                         // callback runs. The first callback posts again from inside pump(), so
                         // the client has to accept a new request while it is delivering replies.
                         bodies[i] = response.body;
                         if (i == 0) {
                             client->post({server.url("/echo"), "again", {}},
                                          [&](const HttpResponse& second) { followUp = second.body; });
                         }
                     });
    }
    EXPECT_EQ(client->pendingCount(), 3u);
    ASSERT_TRUE(server.waitForRequests(3, 5s));
    EXPECT_EQ(client->pendingCount(), 3u);  // answered or not, nothing is done until pumped

    // Both conditions are needed: the follow-up can finish while another of the first three
    // replies is still outstanding.
    ASSERT_TRUE(pumpUntil(*client, [&] { return followUp == "again" && client->pendingCount() == 0; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"request 0", "request 1", "request 2"}));
}

TEST(FakeHttpClientTest, AnswersAtTheNextPumpWithTheResponderOrOffline) {
    FakeHttpClient client;
    std::vector<HttpResponse> replies;
    auto record = [&](const HttpResponse& response) { replies.push_back(response); };

    // No responder is set yet, so this request is answered as a failure with the error "offline".
    // The answer still waits for pump(), as with the real client.
    client.post({"https://config.example/list", "a=1", {}}, record);
    EXPECT_EQ(client.pendingCount(), 1u);
    EXPECT_TRUE(replies.empty());
    client.pump();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(replies[0].ok);
    EXPECT_EQ(replies[0].error, "offline");
    EXPECT_EQ(client.pendingCount(), 0u);

    client.responder = [](const HttpRequest& request) {
        HttpResponse response;
        response.ok = true;
        response.status = 200;
        response.body = "echo " + request.body;
        return response;
    };
    // The callback records its reply and then posts again. That new request is left for the
    // following pump, so a callback that keeps posting cannot keep a single pump() running for
    // ever.
    client.post({"https://config.example/list", "b=2", {}}, [&](const HttpResponse& response) {
        record(response);
        client.post({"https://config.example/list", "c=3", {}}, record);
    });
    client.pump();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].body, "echo b=2");
    EXPECT_EQ(client.pendingCount(), 1u);  // posted by the callback: answered next time
    client.pump();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[2].body, "echo c=3");

    // `sent` keeps the requests in posting order, including the first one, which was answered as
    // offline.
    ASSERT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(client.sent[0].body, "a=1");
    EXPECT_EQ(client.sent[2].body, "c=3");
}

}  // namespace
}  // namespace engine
