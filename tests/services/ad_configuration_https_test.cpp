// The configuration request and reply over real HTTPS: the curl client, trusting a certificate
// authority made for the test, against a server on 127.0.0.1, with the reply delivered by the
// engine's frames. Also farkle_config_server itself, run as a program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services_fixture.h"
#include "tests/support/temp_directory.h"
#include "tools/config_server/certificate_authority.h"
#include "tools/config_server/loopback_https_server.h"

// POSIX leaves the declaration of environ to the program. posix_spawn gets it below so that the
// child runs with the test's own environment.
extern char** environ;

namespace services_test {
namespace {

using namespace std::chrono_literals;
using Order = std::vector<std::string>;

// Each counter says how many numbered entries belong to its order, starting at 1. The value 20 and
// the reward order differ from what the successful replies below bring, so both a change and its
// absence show.
const std::map<std::string, std::string> kSavedOrders = {
    {"AD_SHOW_COUNTER", "20"},
    {"bannerAdSequence_counter", "1"},    {"bannerAdSequence_1", "APPLOVIN"},
    {"intertialAdSequence_counter", "1"}, {"intertialAdSequence_1", "APPLOVIN"},
    {"rewardAdSequence_counter", "2"},    {"rewardAdSequence_1", "UNITY"},    {"rewardAdSequence_2", "ADMOB"},
};
// Must match the rewardAdSequence entries of kSavedOrders, in order. The failing cases compare the
// global with it to prove that nothing was touched.
const Order kSavedReward = {"UNITY", "ADMOB"};
// Compared as a whole string, so the order of the two form fields counts too.
constexpr char kRequestBody[] = "platform=android&package_name=com.vorlaxi.game";
constexpr char kRequestPath[] = "/advertisement/ads/list";

class AdConfigurationOverHttps : public ServicesFixture {
  protected:
    // The member initialisers have run by now, so the authority and the path both exist. Writing
    // the file here puts the certificate on disk before a test body builds a client with that
    // path.
    AdConfigurationOverHttps() { test_support::writeFile(caFile, authority.certificatePem()); }

    // A server on 127.0.0.1 signed by `signer`, answering every request with `reply`.
    std::unique_ptr<loopback_https::Server> serve(loopback_https::Reply reply,
                                                  const loopback_https::CertificateAuthority& signer) {
        return std::make_unique<loopback_https::Server>(
            signer.issueServerCredential("IP:127.0.0.1,DNS:localhost"),
            [reply](const loopback_https::Request&) { return reply; });
    }

    // Starts the game against `address`, creates the mediator and runs frames until the reply has
    // been handled ("Succeeded" or "Failed" printed); false when that takes more than a few seconds.
    bool startAndAwaitReply(const std::string& address, long totalTimeoutMs = 5000) {
        // Has to come before mediator(): the request goes out when the mediator is created, to the
        // address known at that moment.
        AdNetwork::setConfigServer(address);
        startEngine(kSavedOrders, engine::makeCurlHttpClient({caFile, 5000, totalTimeoutMs}));
        mediator();
        // Longer than the default total time-out of 5000 ms, so a silent server is reported as
        // "Failed" by the client before this loop gives up.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        // Relies on printedLines being empty on entry. A line left from an earlier start would end
        // the wait at once, which is why a test that starts several times clears it first.
        while (printedLines.empty()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            // The reply is handled inside a frame, so sleeping alone would never end the wait. The
            // short sleep after it only keeps the loop from spinning.
            frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Declared before caFile, whose initialiser calls folder.file(). Members are initialised in
    // declaration order, so moving this below caFile would use the folder before it is
    // constructed.
    test_support::TempDirectory folder;
    loopback_https::CertificateAuthority authority{"Farkle configuration test authority"};
    // Not const, because the tests of the server program point it at that program's own authority
    // before they start the game.
    std::string caFile = folder.file("ca.pem");
};

// One reply and what it must leave behind. The expected values are compared with the globals and
// with the store, so a case describes the state in memory and the saved state at once.
struct HttpsCase {
    const char* name;
    int status;
    std::string body;
    // Not the same as status 200: "not_json", "without_ads" and "body_over_the_bound" arrive with
    // 200 and still count as failed.
    bool succeeded;
    // The expected order after the reply; its size is also the expected saved counter. A case that
    // must leave the list alone names kSavedReward, with size 2.
    Order reward;
    int adShowCounter;
};

// Test names carry the case; the printed parameter only needs its name.
inline void PrintTo(const HttpsCase& c, std::ostream* out) { *out << c.name; }

class AdConfigurationHttpsReplies : public AdConfigurationOverHttps,
                                    public ::testing::WithParamInterface<HttpsCase> {};

TEST_P(AdConfigurationHttpsReplies, ArriveThroughTheFramesAndLeaveTheseOrders) {
    const auto& c = GetParam();
    loopback_https::Reply reply;
    reply.status = c.status;
    reply.body = c.body;
    reply.contentType = "application/json";
    auto server = serve(reply, authority);
    // The empty path gives the bare server address. The mediator appends the request path itself,
    // which the check of requests[0].path confirms.
    ASSERT_TRUE(startAndAwaitReply(server->url("")));

    EXPECT_EQ(printedLines, std::vector<std::string>{c.succeeded ? "Succeeded" : "Failed"});
    EXPECT_EQ(rewardAdSequence, c.reward);
    EXPECT_EQ(AD_SHOW_COUNTER, c.adShowCounter);
    // Holds for untouched lists as well: with "missing_member" the store still has the 2 from
    // kSavedOrders, while "empty_reward_list" must have overwritten it with 0.
    EXPECT_EQ(store_->getInt("rewardAdSequence_counter"), static_cast<int>(c.reward.size()));
    EXPECT_EQ(store_->getInt("AD_SHOW_COUNTER"), c.adShowCounter);

    // Read after the reply was handled, so the request is certain to be recorded. These checks run
    // for the failing cases too, since the request does not depend on the answer.
    const auto requests = server->received();
    ASSERT_EQ(requests.size(), 1u) << "one attempt, no retry";
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, kRequestPath);
    EXPECT_EQ(requests[0].body, kRequestBody);
}

// An absent list keeps the saved one, while a present but empty list replaces it. Member names
// match in any letter case, yet the value "admob" is kept as it came. The last case is valid JSON
// followed by 40 * 1024 = 40960 spaces, so its size is the only reason to fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdConfigurationHttpsReplies,
    ::testing::Values(
        HttpsCase{"good", 200,
                  R"({"status": 1, "message": "ok", "ads": {"adTimer": "25",
                      "bannerAdSequence": [{"ad_name": "ADMOB", "ad_id": "b"}],
                      "intertialAdSequence": [{"ad_name": "UNITY", "ad_id": "i"}],
                      "rewardedAdSequence": [{"ad_name": "STARTAPP"}, {"ad_name": "APPLOVIN"}, {"ad_name": "UNITY"}]}})",
                  true, {"STARTAPP", "APPLOVIN", "UNITY"}, 25},
        HttpsCase{"empty_reward_list", 200, R"({"ads": {"adTimer": "25", "rewardedAdSequence": []}})", true, {}, 25},
        HttpsCase{"shortened_list", 200, R"({"ads": {"adTimer": "25", "rewardedAdSequence": [{"ad_name": "UNITY"}]}})",
                  true, {"UNITY"}, 25},
        HttpsCase{"missing_member", 200, R"({"ads": {"adTimer": "25"}})", true, kSavedReward, 25},
        HttpsCase{"ad_timer_abc", 200, R"({"ads": {"adTimer": "abc"}})", true, kSavedReward, 0},
        HttpsCase{"name_in_another_case", 200, R"({"Ads": {"AdTimer": "8", "rewardedadsequence": [{"Ad_Name": "admob"}]}})",
                  true, {"admob"}, 8},
        HttpsCase{"status_500", 500, R"({"ads": {"adTimer": "25"}})", false, kSavedReward, 20},
        HttpsCase{"not_json", 200, "Bad Gateway", false, kSavedReward, 20},
        HttpsCase{"without_ads", 200, R"({"status": 0})", false, kSavedReward, 20},
        HttpsCase{"body_over_the_bound", 200,
                  std::string(R"({"ads": {"adTimer": "25", "rewardedAdSequence": []}})") +
                      std::string(40 * 1024, ' '),
                  false, kSavedReward, 20}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdConfigurationOverHttps, TheShortenedListIsWhatTheNextStartRestores) {
    loopback_https::Reply reply;
    reply.body = R"({"ads": {"rewardedAdSequence": [{"ad_name": "STARTAPP"}]}})";
    auto server = serve(reply, authority);
    ASSERT_TRUE(startAndAwaitReply(server->url("")));
    // The second entry of the longer saved order is still in the store. The restart below shows
    // that the counter, now 1, keeps it from being read.
    EXPECT_EQ(store_->getString("rewardAdSequence_2"), "ADMOB");
    // A copy, taken before the engine is torn down, to seed the next start with exactly what this
    // run left.
    const auto saved = store_->entries();

    // The single instance has to go first, because the restore runs when a mediator is created and
    // not when an existing one is fetched.
    AdNetwork::destroyInstance();
    engine_.reset();
    // No curl client is passed this time. The restore happens inside mediator(), so the result can
    // be checked without a server or a frame.
    startEngine(saved);
    mediator();
    EXPECT_EQ(rewardAdSequence, Order{"STARTAPP"});
}

TEST_F(AdConfigurationOverHttps, WithoutAnAnswerTheSavedOrdersStay) {
    struct Case {
        const char* name;
        bool hang;                // the server reads the request and never answers
        bool untrusted;           // the server's certificate comes from an authority we do not trust
        bool noServer;            // nothing listens on the port
        // Only the time-out case pins the wording of the reason. The other two accept whatever
        // text the client puts in the brackets.
        const char* errorPart;    // in the log line that explains the failure
    };
    const Case cases[] = {
        {"no server", false, false, true, "no reply ("},
        {"time-out", true, false, false, "timed out"},
        {"untrusted certificate", false, true, false, "no reply ("},
    };
    // Its certificate is never written to caFile, so a server credential it signs cannot be
    // verified by the client.
    const loopback_https::CertificateAuthority stranger("An authority nobody trusts");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up once for the whole test, so each pass has to undo the previous
        // start itself: the mediator, the engine, the globals and the recorded lines.
        AdNetwork::destroyInstance();
        engine_.reset();
        // Without this, the saved order seen after the start could be a leftover of the previous
        // pass instead of the result of a restore.
        resetGlobalsToLoadValues();
        logLines.clear();
        printedLines.clear();

        loopback_https::Reply reply;
        reply.hang = c.hang;
        // A perfectly good reply that would set the counter to 25 and empty the reward list, so
        // accepting it by mistake would break the checks below.
        reply.body = R"({"ads": {"adTimer": "25", "rewardedAdSequence": []}})";
        std::unique_ptr<loopback_https::Server> server;
        // Stands for the "no server" case and is replaced when a server is started.
        std::string address = "https://127.0.0.1:" + std::to_string(loopback_https::closedPort());
        if (!c.noServer) {
            server = serve(reply, c.untrusted ? stranger : authority);
            address = server->url("");
        }
        // Long enough for the TLS handshake to finish first under emulation (qemu on a busy machine
        // needs over 300 ms), so it is the silent server that times out.
        ASSERT_TRUE(startAndAwaitReply(address, /*totalTimeoutMs=*/1500));

        EXPECT_EQ(printedLines, std::vector<std::string>{"Failed"});
        EXPECT_EQ(rewardAdSequence, kSavedReward);
        EXPECT_EQ(AD_SHOW_COUNTER, 20);
        EXPECT_EQ(store_->getInt("rewardAdSequence_counter"), 2);
        const auto explained = logged("ad configuration: no reply");
        ASSERT_EQ(explained.size(), 1u);
        EXPECT_NE(explained[0].find(c.errorPart), std::string::npos) << explained[0];
        // Null in the "no server" case, where there is nothing to ask.
        if (server) {
            // Refused at the handshake, the body never left the client; the silent server did read it.
            EXPECT_EQ(server->received().size(), c.untrusted ? 0u : 1u);
        }
    }
}

// farkle_config_server as a program: started on a free port with certificates of its own, stopped
// with SIGTERM.
class ConfigServerProgram {
  public:
    // Takes the arguments by value because it adds the program path in front and hands out
    // pointers into the strings.
    explicit ConfigServerProgram(std::vector<std::string> arguments) {
        int out[2];
        // With O_CLOEXEC both pipe ends close in the child at exec. The duplicate made on standard
        // output does not carry the flag, so it is the one end the program keeps. If the pipe
        // fails, pid_ and output_ stay -1 and started() is false.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // Has to be done before argv is filled, since inserting can move the strings that argv
        // points to.
        arguments.insert(arguments.begin(), FARKLE_CONFIG_SERVER);
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number and may leave pid_ unspecified on failure, so it is
        // put back to -1 for started() and the destructor.
        if (posix_spawn(&pid_, FARKLE_CONFIG_SERVER, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's write end is closed by now, so if the program dies early, port() reads end
        // of file and returns 0 instead of waiting out its time limit.
        output_ = out[0];
    }
    // Stops the program when a failed assertion left the test early, so no process outlives the
    // test.
    ~ConfigServerProgram() {
        if (pid_ > 0 && !stopped_) stop();
        if (output_ >= 0) ::close(output_);
    }

    // The first line it prints: its port. 0 when it printed none within a few seconds.
    int port() {
        // Read one byte at a time, so nothing after the newline is taken from the pipe. The limit
        // of 10000 ms applies to each byte.
        std::string line;
        char c = 0;
        while (line.find('\n') == std::string::npos) {
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, 10000) != 1 || ::read(output_, &c, 1) != 1) return 0;
            line += c;
        }
        return std::atoi(line.c_str());
    }

    // SIGTERM, then its exit status (-1 when it did not exit normally).
    int stop() {
        // Set before the signal so the destructor does not signal again. Once waitpid has
        // collected the child, its process id may belong to another process.
        stopped_ = true;
        ::kill(pid_, SIGTERM);
        int status = 0;
        // A program killed by the signal itself has not exited normally and gives -1. An expected
        // 0 therefore proves that it handled SIGTERM and ended by its own exit.
        if (::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    bool started() const { return pid_ > 0 && output_ >= 0; }

  private:
    // The destructor tests for a value above 0 because kill() with -1 would signal every process
    // the user may reach.
    pid_t pid_ = -1;
    int output_ = -1;
    bool stopped_ = false;
};

TEST_F(AdConfigurationOverHttps, TheConfigServerProgramAnswersRecordsAndStopsCleanly) {
    const std::string certificates = folder.file("certs");
    const std::string replyFile = folder.file("reply.json");
    const std::string requestLog = folder.file("requests.log");
    test_support::writeFile(replyFile, R"({"ads": {"adTimer": "12", "rewardedAdSequence": [{"ad_name": "STARTAPP"}]}})");
    ConfigServerProgram program({"--certs", certificates, "--reply", replyFile, "--log", requestLog});
    ASSERT_TRUE(program.started());
    // The program picks the port, so the address can be built only after this line was read.
    const int port = program.port();
    ASSERT_GT(port, 0);

    // The client is built inside startAndAwaitReply() from this path, so the change has to come
    // before that call.
    caFile = certificates + "/ca.pem";  // the authority the program made for itself
    ASSERT_TRUE(startAndAwaitReply("https://127.0.0.1:" + std::to_string(port)));
    EXPECT_EQ(printedLines, std::vector<std::string>{"Succeeded"});
    EXPECT_EQ(rewardAdSequence, Order{"STARTAPP"});
    EXPECT_EQ(AD_SHOW_COUNTER, 12);

    // Stopped before the log is read: once the process has ended, it can add nothing more to the
    // file.
    EXPECT_EQ(program.stop(), 0);
    std::istringstream lines(test_support::readFile(requestLog));
    std::string line;
    // Hides the fixture's logged() for the rest of this test. Each line of the request log is
    // parsed as one JSON value.
    std::vector<engine::Json> logged;
    while (std::getline(lines, line)) logged.push_back(*engine::parseJson(line));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["method"], "POST");
    EXPECT_EQ(logged[0]["path"], kRequestPath);
    EXPECT_EQ(logged[0]["body"], kRequestBody);
}

TEST_F(AdConfigurationOverHttps, TheConfigServerProgramAnswersWithTheChosenStatus) {
    const std::string certificates = folder.file("certs");
    const std::string replyFile = folder.file("reply.json");
    // A usable body, so the status 503 is the only reason for the failure. Had it been accepted,
    // the counter would be 12 and not the saved 20.
    test_support::writeFile(replyFile, R"({"ads": {"adTimer": "12"}})");
    ConfigServerProgram program({"--certs", certificates, "--reply", replyFile, "--status", "503"});
    ASSERT_TRUE(program.started());
    const int port = program.port();
    ASSERT_GT(port, 0);
    caFile = certificates + "/ca.pem";
    ASSERT_TRUE(startAndAwaitReply("https://127.0.0.1:" + std::to_string(port)));
    EXPECT_EQ(printedLines, std::vector<std::string>{"Failed"});
    EXPECT_EQ(AD_SHOW_COUNTER, 20);
    EXPECT_EQ(program.stop(), 0);
}

}  // namespace
}  // namespace services_test
