// HTTP clients: CurlHttpClient (libcurl on one worker thread) and the FakeHttpClient of tests.
//
// CurlHttpClient's threads share only three things, under one mutex: the requests waiting to start,
// the replies waiting for pump(), and the stop flag. The callbacks never leave the main thread: the
// worker sees a request and its number, and pump() finds the callback by that number, so even the
// destruction of a callback's captures happens on the main thread.
#include "engine/http.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/log.h"

namespace engine {

namespace {

HttpResponse failure(std::string why) {
    HttpResponse response;
    response.error = std::move(why);
    return response;
}

// The host of `url` as curl reads it, lower case and without a final dot; empty when there is none.
std::string hostOf(const std::string& url) {
    std::string host;
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return host;
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, CURLU_URLDECODE) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!host.empty() && host.back() == '.') host.pop_back();
    return host;
}

// Names in the reserved ".invalid" domain never resolve, so asking a resolver only leaks the name.
bool isReservedInvalidHost(const std::string& host) {
    constexpr std::string_view kDomain = ".invalid";
    return host == kDomain.substr(1) ||
           (host.size() > kDomain.size() && host.compare(host.size() - kDomain.size(), kDomain.size(), kDomain) == 0);
}

// One transfer on the worker: it owns the request (curl reads the body in place) and gathers the reply.
struct Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool bodyTooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

std::string replyTooLarge(std::size_t largest) {
    return "the reply is larger than " + std::to_string(largest) + " bytes";
}

std::size_t appendToBody(char* data, std::size_t size, std::size_t count, void* destination) {
    auto& transfer = *static_cast<Transfer*>(destination);
    const std::size_t bytes = size * count;
    const std::size_t largest = transfer.request.largestReplyBytes;
    if (largest != 0 && bytes > largest - transfer.body.size()) {
        // Taking less than was offered aborts the transfer: the rest is never read.
        transfer.bodyTooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::string readFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The authorities to trust as one PEM text: the system's (given as text, or its bundle), then the
// extra authority. libcurl
// takes one bundle, so naming the extra file alone would replace the system's authorities. Empty when
// neither file is named: libcurl then uses its own defaults.
std::string trustedAuthorities(const HttpSettings& settings) {
    if (settings.caFile.empty() && settings.systemCaFile.empty() && settings.systemAuthorities.empty()) return {};
    std::string authorities = settings.systemAuthorities;
    if (authorities.empty()) {
        std::string systemBundle = settings.systemCaFile;
        if (systemBundle.empty()) {
            if (CURL* easy = curl_easy_init()) {
                char* builtIn = nullptr;
                if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &builtIn) == CURLE_OK && builtIn != nullptr)
                    systemBundle = builtIn;
                curl_easy_cleanup(easy);
            }
        }
        authorities = systemBundle.empty() ? std::string() : readFileText(systemBundle);
        if (authorities.empty() && !systemBundle.empty())
            log("http: cannot read the system's certificate bundle '%s'", systemBundle.c_str());
    }
    if (!settings.caFile.empty()) {
        const std::string extra = readFileText(settings.caFile);
        if (extra.empty()) log("http: cannot read the certificate authority '%s'", settings.caFile.c_str());
        authorities += "\n" + extra;
    }
    return authorities;
}

struct Reply {
    std::uint64_t id = 0;
    HttpResponse response;
};

class CurlHttpClient : public HttpClient {
  public:
    explicit CurlHttpClient(HttpSettings settings);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void post(HttpRequest request, HttpCallback done) override;
    void pump() override;
    // Every request whose callback has not run yet: waiting, in flight, or answered but not pumped.
    std::size_t pendingCount() const override { return callbacks_.size(); }

  private:
    void work();
    void start(std::uint64_t id, HttpRequest request);
    void collectFinished();
    void deliver(std::uint64_t id, HttpResponse response);

    const HttpSettings settings_;
    const std::string trustedAuthorities_;  // PEM; empty = libcurl's defaults
    CURLM* const multi_;

    // Main thread only.
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, HttpCallback> callbacks_;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, HttpRequest>> waiting_;
    std::vector<Reply> replies_;
    bool stopping_ = false;

    // Worker only.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running_;

    std::thread worker_;  // last, so it starts once everything above exists
};

CurlHttpClient::CurlHttpClient(HttpSettings settings)
    : settings_(std::move(settings)),
      trustedAuthorities_(trustedAuthorities(settings_)),
      multi_(curl_multi_init()) {
    if (multi_ == nullptr) {
        log("http: libcurl could not be set up; every request will fail");
        return;
    }
    worker_ = std::thread([this] { work(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_ != nullptr) {
        curl_multi_wakeup(multi_);
        worker_.join();
        curl_multi_cleanup(multi_);
    }
    // Callbacks still pending are dropped unrun: their callers are going away with us.
}

void CurlHttpClient::post(HttpRequest request, HttpCallback done) {
    const std::uint64_t id = nextId_++;
    callbacks_.emplace(id, std::move(done));
    if (multi_ == nullptr) {
        deliver(id, failure("libcurl is not available"));
        return;
    }
    if (const std::string host = hostOf(request.url); isReservedInvalidHost(host)) {
        deliver(id, failure("the host " + host + " is in the reserved .invalid domain and is never looked up"));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        waiting_.emplace_back(id, std::move(request));
    }
    curl_multi_wakeup(multi_);
}

void CurlHttpClient::pump() {
    std::vector<Reply> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(replies_);
    }
    for (Reply& reply : ready) {
        // Taken out of the map first, so a callback may post again (or read pendingCount) safely.
        auto callback = callbacks_.extract(reply.id);
        if (callback && callback.mapped()) callback.mapped()(reply.response);
    }
}

void CurlHttpClient::work() {
    std::vector<std::pair<std::uint64_t, HttpRequest>> starting;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            starting.swap(waiting_);
        }
        for (auto& [id, request] : starting) start(id, std::move(request));
        starting.clear();

        int active = 0;
        curl_multi_perform(multi_, &active);
        collectFinished();
        // Sleeps until a socket is ready, a curl timer is due, or post()/the destructor wakes us.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Removing a handle aborts its transfer at once, whatever state it is in.
    for (auto& [easy, transfer] : running_) curl_multi_remove_handle(multi_, easy);
    running_.clear();
}

void CurlHttpClient::start(std::uint64_t id, HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (easy == nullptr) {
        deliver(id, failure("libcurl could not start a transfer"));
        return;
    }
    for (const std::string& header : transfer->request.headers) {
        if (curl_slist* grown = curl_slist_append(transfer->headers, header.c_str()))
            transfer->headers = grown;
    }
    // Without this, curl sends "Expect: 100-continue" for larger bodies and waits a second for a
    // go-ahead that simple servers never send.
    if (curl_slist* grown = curl_slist_append(transfer->headers, "Expect:")) transfer->headers = grown;

    const HttpRequest& sent = transfer->request;
    curl_easy_setopt(easy, CURLOPT_URL, sent.url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sent.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (sent.largestReplyBytes != 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sent.largestReplyBytes));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    // Only web schemes, and redirects are handed back as replies rather than followed.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedAuthorities_.empty()) {
        curl_blob authorities{const_cast<char*>(trustedAuthorities_.data()), trustedAuthorities_.size(),
                              CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &authorities);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    // Signals would reach whichever thread the process picks; time-outs work without them.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        deliver(id, failure("libcurl could not start a transfer"));
        return;
    }
    running_.emplace(easy, std::move(transfer));
}

void CurlHttpClient::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle's removal: copy what it says first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto found = running_.find(easy);
        Transfer& transfer = *found->second;

        HttpResponse response;
        if (result == CURLE_OK) {
            response.ok = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer.body);
        } else if (transfer.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = replyTooLarge(transfer.request.largestReplyBytes);
        } else {
            // A reply cut off half-way is no reply: its status and partial body are not handed on.
            response.error = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(result);
        }
        const std::uint64_t id = transfer.id;
        curl_multi_remove_handle(multi_, easy);
        running_.erase(found);
        deliver(id, std::move(response));
    }
}

void CurlHttpClient::deliver(std::uint64_t id, HttpResponse response) {
    std::lock_guard lock(mutex_);
    replies_.push_back({id, std::move(response)});
}

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient(HttpSettings settings) {
    // libcurl's global set-up must run once, before any handle exists.
    static std::once_flag globalSetUp;
    std::call_once(globalSetUp, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log("http: libcurl's global set-up failed");
    });
    return std::make_unique<CurlHttpClient>(std::move(settings));
}

void FakeHttpClient::post(HttpRequest request, HttpCallback done) {
    queue_.emplace_back(std::move(request), std::move(done));
}

void FakeHttpClient::pump() {
    // Requests posted by a callback are answered at the next pump, as a real client would.
    std::vector<std::pair<HttpRequest, HttpCallback>> answering;
    answering.swap(queue_);
    for (auto& [request, done] : answering) {
        HttpResponse response = responder ? responder(request) : failure("offline");
        if (request.largestReplyBytes != 0 && response.body.size() > request.largestReplyBytes)
            response = failure(replyTooLarge(request.largestReplyBytes));
        sent.push_back(std::move(request));
        if (done) done(response);
    }
}

}  // namespace engine
