#include "support/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace tellary::test {
namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    // The free function is part of the type, so each unique_ptr alias below needs no stored
    // deleter.
    void operator()(T* p) const { Free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is set as both issuer and subject. The "hash" subject key identifier is
    // derived from its public key, so X509_set_pubkey must come before these calls.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    const int added = X509_add_ext(cert, ext, -1);
    // X509_add_ext stores its own copy, so the extension made here is freed whether or not adding
    // it worked.
    X509_EXTENSION_free(ext);
    Check(added == 1, "adding an extension");
}

std::string ToPem(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own memory, so it is copied into the string before the BIO is
    // freed.
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TestCertificate MakeSelfSignedCertificate(const std::string& commonName) {
    return MakeSelfSignedCertificateFor(commonName, "DNS:" + commonName + ",IP:127.0.0.1");
}

TestCertificate MakeSelfSignedCertificateFor(const std::string& commonName,
                                             const std::string& subjectAltName) {
    PKeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");

    X509Ptr cert(X509_new());
    Check(cert != nullptr, "X509_new");
    // The version field counts from zero, so 2 marks an X.509 v3 certificate, which the extensions
    // need.
    X509_set_version(cert.get(), 2);
    // A fresh serial per call: two certificates of one test run must not look alike.
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    // Valid from 3600 seconds before now until 24 × 3600 seconds after now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    Check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    // The issuer is the subject's own name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    // CA:TRUE and keyCertSign let a client take this certificate as its own trust root.
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), NID_subject_alt_name, subjectAltName.c_str());
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");

    TestCertificate result;
    BioPtr certBio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "writing the certificate");
    result.certPem = ToPem(certBio.get());
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    // The key is written without a cipher or passphrase, so it can be loaded with no password
    // callback.
    Check(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                   nullptr) == 1,
          "writing the key");
    result.keyPem = ToPem(keyBio.get());
    return result;
}

void WriteTextFile(const std::string& path, const std::string& text) {
    // Binary mode writes the text byte for byte, and trunc replaces any earlier content. flush()
    // reports a failed open or write through the stream's state.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace tellary::test
