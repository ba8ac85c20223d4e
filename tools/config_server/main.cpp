// farkle_config_server: the ad configuration server for development and tests, on 127.0.0.1 only.
// It answers POST /advertisement/ads/list with the reply file (read again for every request, so it
// can be edited while the server runs) and the chosen status, writes every request it reads to the
// log file as one JSON line, prints its port as the first line of standard output, and stops
// cleanly on SIGTERM or SIGINT.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/config_server/certificate_authority.h"
#include "tools/config_server/loopback_https_server.h"

namespace {

// Compared with the request's path as a whole, so a path with anything added to it gets 404.
constexpr char kConfigurationPath[] = "/advertisement/ads/list";

const char* kUsage =
    "usage: farkle_config_server (--certs DIR | --cert FILE --key FILE) [--reply FILE] [--status N]\n"
    "                            [--port N] [--log FILE] [--hang]\n"
    "  --certs DIR   make a new certificate authority and a server certificate for 127.0.0.1 and\n"
    "                localhost, written to DIR/ca.pem, DIR/server.pem and DIR/server-key.pem;\n"
    "                point the game at DIR/ca.pem with --ca-file\n"
    "  --cert, --key serve this certificate and private key (PEM) instead\n"
    "  --reply FILE  the reply body (default: empty), read again for every request\n"
    "  --status N    the reply's status (default 200)\n"
    "  --port N      listen on 127.0.0.1:N (default: a free port)\n"
    "  --log FILE    append each request as a JSON line {\"method\", \"path\", \"body\"}\n"
    "  --hang        read each request and never answer (for time-outs)\n";

// An empty string means the option was not given; parseOptions and Configuration test for that
// rather than keep separate flags.
struct Options {
    std::string certsDir, certFile, keyFile, replyFile, logFile;
    int status = 200;
    int port = 0;
    bool hang = false;
};

// The whole text must be the number: "80x" stops at the x, so `end` falls short and the result is
// false. Empty text and a number too big for T come back as an error. A minus sign parses for an
// int, so callers check the range themselves.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Prints the reason and returns nullopt on a bad command line, which main turns into exit code 2.
// --help ends the process at once, before later arguments are looked at.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = true;
        // Options without a value are handled before the null check below, since --hang may be the
        // last argument.
        if (arg == "--hang") {
            o.hang = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        // An unknown option in last place also ends here, because its name has not been compared
        // yet; hence the wording of the message.
        if (value == nullptr) {
            std::fprintf(stderr, "farkle_config_server: unknown or incomplete option '%s'\n%s", argv[i], kUsage);
            return std::nullopt;
        }
        // Steps over the value, so from here on the option's own name is argv[i - 1].
        ++i;
        if (arg == "--certs") {
            o.certsDir = value;
        } else if (arg == "--cert") {
            o.certFile = value;
        } else if (arg == "--key") {
            o.keyFile = value;
        } else if (arg == "--reply") {
            o.replyFile = value;
        } else if (arg == "--log") {
            o.logFile = value;
        } else if (arg == "--status") {
            good = parseNumber(value, o.status) && o.status >= 100 && o.status <= 999;
        } else if (arg == "--port") {
            good = parseNumber(value, o.port) && o.port >= 0 && o.port <= 65535;
        } else {
            std::fprintf(stderr, "farkle_config_server: unknown option '%s'\n%s", argv[i - 1], kUsage);
            return std::nullopt;
        }
        if (!good) {
            std::fprintf(stderr, "farkle_config_server: bad value '%s' for %s\n%s", value, argv[i - 1], kUsage);
            return std::nullopt;
        }
    }
    // Equal sides mean that neither source of a certificate was given, or both were. With no
    // options at all it is true == true, and with --certs plus a full pair false == false; both
    // are refused.
    if (o.certsDir.empty() == (o.certFile.empty() || o.keyFile.empty())) {
        std::fprintf(stderr, "farkle_config_server: give either --certs DIR or both --cert and --key\n%s", kUsage);
        return std::nullopt;
    }
    return o;
}

// Leaves `bytes` alone when the file can't be opened. An empty file counts as read and gives an
// empty string.
bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

// `mode` 0600 for the private key: only its owner may read it.
void writeFile(const std::string& path, const std::string& bytes, mode_t mode) {
    // open applies `mode` only to a file it creates, and less the umask; the fchmod after it sets
    // the mode on a file that was already there too. O_TRUNC keeps the tail of a longer old file
    // from surviving.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    ::fchmod(fd, mode);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked: if 1000 of 3000 go out, the next round starts at
        // byte 1000 with 2000 left.
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path);
        }
        written += static_cast<std::size_t>(count);
    }
    ::close(fd);
}

// With --certs the authority is new at every start and ca.pem is overwritten, so a client has to
// load the file again after a restart. Only the authority's certificate is written out, not its
// key.
loopback_https::Credential credentialFor(const Options& o) {
    if (!o.certsDir.empty()) {
        std::filesystem::create_directories(o.certsDir);
        const loopback_https::CertificateAuthority authority("Farkle configuration server authority");
        auto credential = authority.issueServerCredential("IP:127.0.0.1,DNS:localhost");
        const std::filesystem::path dir = o.certsDir;
        writeFile((dir / "ca.pem").string(), authority.certificatePem(), 0644);
        writeFile((dir / "server.pem").string(), credential.certificatePem, 0644);
        writeFile((dir / "server-key.pem").string(), credential.keyPem, 0600);
        return credential;
    }
    loopback_https::Credential credential;
    if (!readFile(o.certFile, credential.certificatePem)) throw std::runtime_error("cannot read " + o.certFile);
    if (!readFile(o.keyFile, credential.keyPem)) throw std::runtime_error("cannot read " + o.keyFile);
    return credential;
}

// Answers the configuration path and records every request; runs on the connections' threads.
class Configuration {
  public:
    // Opening the log here makes a bad path end the start-up instead of surfacing at the first
    // request. Append mode keeps the lines of earlier runs.
    explicit Configuration(const Options& options) : options_(options) {
        if (!options_.logFile.empty()) {
            log_.open(options_.logFile, std::ios::app);
            if (!log_) throw std::runtime_error("cannot open " + options_.logFile);
        }
    }

    // Recording comes first, so requests that end in 404, 405 or a hang are logged as well. The
    // path is checked before the method: a GET for another path gets 404, not 405.
    loopback_https::Reply answer(const loopback_https::Request& request) {
        record(request);
        loopback_https::Reply reply;
        if (request.path != kConfigurationPath) {
            reply.status = 404;
            return reply;
        }
        if (request.method != "POST") {
            reply.status = 405;
            reply.headers = "Allow: POST\r\n";
            return reply;
        }
        // Reached only by a POST to the configuration path; other requests are still answered
        // under --hang.
        if (options_.hang) {
            reply.hang = true;
            return reply;
        }
        reply.status = options_.status;
        reply.contentType = "application/json";
        // Without --reply the body stays empty and the chosen status stands. A file that can't be
        // read replaces that status with 500, and the server keeps running.
        if (!options_.replyFile.empty() && !readFile(options_.replyFile, reply.body)) {
            std::fprintf(stderr, "farkle_config_server: cannot read %s; answering 500\n", options_.replyFile.c_str());
            reply.status = 500;
            reply.body.clear();
        }
        return reply;
    }

  private:
    void record(const loopback_https::Request& request) {
        // Needs no lock: log_ is opened only in the constructor, before the server exists.
        if (!log_.is_open()) return;
        const nlohmann::json line = {{"method", request.method}, {"path", request.path}, {"body", request.body}};
        // Connections' threads log at the same time; the lock keeps each JSON line in one piece.
        // The flush lets a test read the line while the server still runs.
        std::lock_guard lock(mutex_);
        // Bodies are whatever a client sent: bytes that are not UTF-8 are replaced, not fatal.
        log_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    }

    // A const copy, so the threads read it without taking mutex_, which guards log_.
    const Options options_;
    std::mutex mutex_;
    std::ofstream log_;
};

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) return 2;

    // Blocked here, before any thread starts, so every thread inherits the mask and sigwait below
    // is the one place the stop signals arrive.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Must be declared before the server: locals are destroyed in reverse order, and the
        // server's handler holds a reference to this object.
        Configuration configuration(*options);
        const loopback_https::Server server(
            credentialFor(*options),
            [&configuration](const loopback_https::Request& request) { return configuration.answer(request); },
            options->port);
        // Asks the server for the port, since options->port may be 0. The flush is needed because
        // standard output to a pipe is buffered and the process now sleeps in sigwait; a parent
        // waiting for the port would see nothing. Other messages go to stderr, keeping this the
        // first line.
        std::printf("%d\n", server.port());
        std::fflush(stdout);
        std::fprintf(stderr, "farkle_config_server: listening on %s\n", server.url(kConfigurationPath).c_str());

        int received = 0;
        // A stop signal sent during start-up stays pending and is taken here. Leaving the try
        // block then destroys the server, so stopping uses the normal destructors.
        sigwait(&stopSignals, &received);
        std::fprintf(stderr, "farkle_config_server: %s, stopping\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "farkle_config_server: %s\n", error.what());
        return 1;
    }
    return 0;
}
