/*
 * Creates a self-signed P-256 authority in memory and signs server certificates with its key,
 * handing results out as PEM text. Both kinds of certificate take the same path: make a key, fill
 * in the certificate, add extensions, and sign last, because the signature covers everything set
 * before it. Each server credential gets a fresh key, and the authority's private key stays inside
 * the object.
 */
#include "tools/config_server/certificate_authority.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>

namespace loopback_https {

namespace {

void check(bool success, const char* what) {
    if (!success) throw std::runtime_error(std::string("certificate authority: ") + what + " failed");
}

EVP_PKEY* makeKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context tells OpenSSL where to look: "hash" is computed from the certificate's public
    // key, and "keyid" is copied from the issuer's key identifier. Both must be in place before
    // the extension that needs them.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, "extension");
    // The certificate stores a copy, so the local extension is freed afterwards; -1 appends it at
    // the end.
    check(X509_add_ext(certificate, extension, -1) == 1, "adding an extension");
    X509_EXTENSION_free(extension);
}

// An unsigned certificate for `key`'s public half, issued by `issuer` (null: by itself).
X509* makeCertificate(const std::string& commonName, EVP_PKEY* key, X509* issuer) {
    // The counter is shared by every authority in the process and is atomic, so concurrent calls
    // get different serial numbers.
    static std::atomic<long> serial{1};
    X509* certificate = X509_new();
    check(certificate != nullptr, "X509_new");
    X509_set_version(certificate, 2);  // v3, for the extensions
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    // Starting an hour back lets a client with a slightly slow clock accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* subject = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // The name is copied, so a self-issued certificate must have its CN added before this point.
    X509_set_issuer_name(certificate, issuer != nullptr ? X509_get_subject_name(issuer) : subject);
    return certificate;
}

std::string pemOf(X509* certificate) {
    BIO* out = BIO_new(BIO_s_mem());
    check(PEM_write_bio_X509(out, certificate) == 1, "writing a certificate");
    char* data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    // The memory belongs to the BIO and has no terminating null, so it is copied by size before
    // the BIO is freed.
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(out);
    return text;
}

std::string pemOf(EVP_PKEY* key) {
    BIO* out = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted.
    check(PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "writing a key");
    char* data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(out);
    return text;
}

}  // namespace

CertificateAuthority::CertificateAuthority(const std::string& commonName) : key_(makeKey()) {
    certificate_.reset(makeCertificate(commonName, key_.get(), nullptr));
    X509* self = certificate_.get();
    addExtension(self, self, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(self, self, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(self, self, NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's size on success, not 1.
    check(X509_sign(self, key_.get(), EVP_sha256()) > 0, "signing the authority");
}

std::string CertificateAuthority::certificatePem() const {
    return pemOf(certificate_.get());
}

Credential CertificateAuthority::issueServerCredential(const std::string& subjectAltNames) const {
    // Owning pointers free the key and certificate if a later check throws.
    std::unique_ptr<EVP_PKEY, KeyFree> key(makeKey());
    std::unique_ptr<X509, CertificateFree> certificate(
        makeCertificate("test server", key.get(), certificate_.get()));
    X509* issued = certificate.get();
    addExtension(issued, certificate_.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(issued, certificate_.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(issued, certificate_.get(), NID_ext_key_usage, "serverAuth");
    // Clients match the host against these names, so the fixed common name above need not name the
    // host.
    addExtension(issued, certificate_.get(), NID_subject_alt_name, subjectAltNames);
    addExtension(issued, certificate_.get(), NID_subject_key_identifier, "hash");
    // This relies on the subject key identifier that the constructor gave the authority; "always"
    // makes a missing one an error.
    addExtension(issued, certificate_.get(), NID_authority_key_identifier, "keyid:always");
    check(X509_sign(issued, key_.get(), EVP_sha256()) > 0, "signing a server certificate");
    return {pemOf(issued), pemOf(key.get())};
}

}  // namespace loopback_https
