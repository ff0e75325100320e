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

// Writes text to a file (replacing it); throws std::runtime_error on failure.
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace tellary::test
