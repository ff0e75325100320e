#pragma once
// Self-signed certificates made at test time, so no key is ever committed.

#include <string>

namespace tellary::test {

struct TestCertificate {
    std::string certPem;
    std::string keyPem;
};

// An EC P-256 certificate for "localhost" and 127.0.0.1, valid from an hour ago for a day.
// Each call makes a new key. Throws std::runtime_error when OpenSSL fails.
TestCertificate MakeSelfSignedCertificate(const std::string& commonName = "localhost");

// The same for exactly the names of `subjectAltName` (OpenSSL's form, such as
// "DNS:core.example" or "IP:127.0.0.2"): a certificate that can be trusted and still be for
// another host than the one a client asked for.
TestCertificate MakeSelfSignedCertificateFor(const std::string& commonName,
                                             const std::string& subjectAltName);

// Writes text to a file (replacing it); throws std::runtime_error on failure.
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace tellary::test
