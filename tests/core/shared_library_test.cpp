// Libraries opened when first needed: a present library gives its functions, typed as declared;
// a missing library or function is an error that names it, never a null pointer to call.

#include "core/shared_library.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tellary {
namespace {

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndCallsItsFunctions) {
    const TSharedLibrary curl({"libtellary-absent.so.1", "libcurl.so.4"});
    const auto version = curl.Function<curl_version>("curl_version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version()).rfind("libcurl/", 0), 0u) << version();
}

TEST(SharedLibrary, MissingLibraryOrFunctionThrowsNamingIt) {
    const auto message = [](const auto& act) {
        try {
            act();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_NE(
        message([] { TSharedLibrary({"libtellary-absent.so.1"}); }).find("libtellary-absent.so.1"),
        std::string::npos);
    const TSharedLibrary curl({"libcurl.so.4"});
    EXPECT_NE(message([&] {
                  curl.Function<curl_version>("curl_no_such_function");
              }).find("curl_no_such_function"),
              std::string::npos);
}

}  // namespace
}  // namespace tellary
