// The device's certificate authorities: the folder chosen (the updatable one first), the files read
// in Android's layout (one PEM file per authority, its text form first, named by the old subject
// hash), and HTTPS through the real curl client trusting exactly them, against a loopback server.
#include "hosts/android/device_authorities.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/http.h"
#include "tests/support/https_test_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_directory.h"

namespace {

using namespace std::chrono_literals;
using test_support::CertificateAuthority;
using test_support::TempDirectory;

// The file name and text Android gives an authority: "<subject_hash_old>.0", holding the
// certificate's text form followed by its PEM block.
struct AndroidCertificateFile {
    std::string name;
    std::string text;
};

AndroidCertificateFile androidFileOf(const std::string& pem) {
    BIO* in = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* certificate = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    EXPECT_NE(certificate, nullptr);
    char name[16];
    std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash_old(certificate));
    BIO* out = BIO_new(BIO_s_mem());
    X509_print(out, certificate);
    char* data = nullptr;
    const long length = BIO_get_mem_data(out, &data);
    AndroidCertificateFile file{name, std::string(data, static_cast<std::size_t>(length)) + pem};
    BIO_free(out);
    X509_free(certificate);
    return file;
}

class DeviceAuthorities : public ::testing::Test {
  protected:
    // A folder in Android's layout holding the authorities' certificates.
    std::string androidFolder(const std::string& name, std::initializer_list<const CertificateAuthority*> authorities) {
        const std::string path = root.file(name);
        std::filesystem::create_directories(path);
        for (const CertificateAuthority* signer : authorities) {
            const AndroidCertificateFile file = androidFileOf(signer->certificatePem());
            test_support::writeFile(path + "/" + file.name, file.text);
        }
        return path;
    }

    std::optional<engine::HttpResponse> post(const std::string& authorities, const std::string& url) {
        engine::HttpSettings settings;
        settings.connectTimeoutMs = settings.totalTimeoutMs = 5000;
        settings.systemAuthorities = authorities;
        auto client = engine::makeCurlHttpClient(settings);
        std::optional<engine::HttpResponse> reply;
        client->post({url, "platform=android", {}}, [&](const engine::HttpResponse& response) { reply = response; });
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!reply && std::chrono::steady_clock::now() < giveUp) {
            client->pump();
            std::this_thread::sleep_for(1ms);
        }
        return reply;
    }

    TempDirectory root;
    CertificateAuthority authority{"Farkle device test authority"};
    CertificateAuthority stranger{"Farkle stranger authority"};
    test_support::LogCapture log;
};

TEST_F(DeviceAuthorities, TheUpdatableFolderComesFirstWhereItHoldsCertificates) {
    EXPECT_EQ(deviceAuthorityFolders(),
              (std::vector<std::string>{"/apex/com.android.conscrypt/cacerts", "/system/etc/security/cacerts"}));

    const std::string apex = androidFolder("apex", {&authority});
    const std::string system = androidFolder("system", {&stranger});
    const std::string empty = androidFolder("empty", {});
    const std::string apexPem = readAuthorities({apex, system});
    EXPECT_NE(apexPem.find(authority.certificatePem()), std::string::npos);
    EXPECT_EQ(apexPem.find(stranger.certificatePem()), std::string::npos) << "the older folder is not added";

    // An updatable folder that is missing or empty gives way to the system image's.
    for (const std::string& first : {root.file("missing"), empty}) {
        const std::string pem = readAuthorities({first, system});
        EXPECT_NE(pem.find(stranger.certificatePem()), std::string::npos) << first;
    }
    EXPECT_EQ(readAuthorities({root.file("missing"), empty}), "");
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("no folder of certificate authorities found"), std::string::npos);
}

TEST_F(DeviceAuthorities, OnlyFilesNamedByHashAreRead) {
    const std::string folder = androidFolder("android", {&authority});
    test_support::writeFile(folder + "/README", stranger.certificatePem());
    test_support::writeFile(folder + "/cert.pem", stranger.certificatePem());
    std::filesystem::create_directories(folder + "/0badc0de.0.d");
    const std::string pem = readAuthorities({folder});
    EXPECT_NE(pem.find(authority.certificatePem()), std::string::npos);
    EXPECT_EQ(pem.find(stranger.certificatePem()), std::string::npos);
}

// The real client trusts exactly the folder's authorities, with verification on: the server whose
// certificate one of them signed answers; one signed by another authority is refused.
TEST_F(DeviceAuthorities, HttpsTrustsTheFolderInAndroidsLayout) {
    test_support::HttpsTestServer server{authority.issueServerCredential("IP:127.0.0.1,DNS:localhost")};
    const std::string trusting = readAuthorities({androidFolder("trusting", {&stranger, &authority})});
    const auto reply = post(trusting, server.url("/echo"));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok) << reply->error;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "platform=android");

    const std::string other = readAuthorities({androidFolder("other", {&stranger})});
    const auto refused = post(other, server.url("/echo"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_NE(refused->error.find("certificate"), std::string::npos) << refused->error;
}

}  // namespace
