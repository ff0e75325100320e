// The shop database's address as the settings hold it: read by libpq's own rules, shown and
// logged without its password, and handed to the connection without a value escaping its quotes.

#include "store/shop_address.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <string>

namespace tellary::store {
namespace {

struct AddressCase {
    const char* uri;
    AddressProblem problem;
    std::map<std::string, std::string> expected;  // options that must read so
    const char* display;
};

class ShopAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ShopAddressTest, readsAsLibpqDoes) {
    const AddressCase& c = GetParam();
    const ShopAddress a = ParseShopAddress(c.uri);
    EXPECT_EQ(a.problem, c.problem) << a.error;
    for (const auto& [keyword, value] : c.expected) EXPECT_EQ(a.Option(keyword), value) << keyword;
    if (c.display != nullptr) {
        EXPECT_EQ(a.Display(), c.display);
    }
    const std::string password = a.Option("password");
    if (!password.empty()) {
        EXPECT_EQ(a.Display().find(password), std::string::npos);
    }
    if (a.problem == AddressProblem::Unreadable) {
        EXPECT_FALSE(a.error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ShopAddressTest,
    ::testing::Values(
        AddressCase{"", AddressProblem::Empty, {}, nullptr},
        AddressCase{"  \t", AddressProblem::Empty, {}, nullptr},
        AddressCase{"host=db dbname=shop", AddressProblem::NotUri, {}, nullptr},
        AddressCase{"mysql://u:p@db/shop", AddressProblem::NotUri, {}, nullptr},
        AddressCase{"postgresql://kassa:p%40ss%2Fw@db.shop.kz:5433/magazin?sslmode=require",
                    AddressProblem::None,
                    {{"user", "kassa"},
                     {"password", "p@ss/w"},
                     {"host", "db.shop.kz"},
                     {"port", "5433"},
                     {"dbname", "magazin"},
                     {"sslmode", "require"}},
                    "kassa@db.shop.kz:5433/magazin"},
        AddressCase{" postgres://kassa@[::1]/shop \n",
                    AddressProblem::None,
                    {{"host", "::1"}, {"dbname", "shop"}},
                    "kassa@::1/shop"},
        AddressCase{"postgresql://db/shop?user=kassa&password=abc",
                    AddressProblem::None,
                    {{"user", "kassa"}, {"password", "abc"}},
                    "kassa@db/shop"},
        AddressCase{"postgresql:///shop", AddressProblem::None, {}, "localhost/shop"},
        AddressCase{"postgresql://u:p@db:99999/shop", AddressProblem::Unreadable, {}, nullptr},
        AddressCase{"postgresql://u:p@db:54x/shop", AddressProblem::Unreadable, {}, nullptr},
        AddressCase{"postgresql://u:p@db/shop?nosuch=1", AddressProblem::Unreadable, {}, nullptr},
        AddressCase{"postgresql://u:p%zz@db/shop", AddressProblem::Unreadable, {}, nullptr}));

TEST(ShopAddress, unreadableAddress_errorNeverQuotesThePassword) {
    for (const char* uri :
         {"postgresql://u:p%zzsecret@db/shop", "postgresql://u:secret@db/shop?nosuch=1",
          "postgresql://u@db/shop?password=secret&nosuch=1"}) {
        const ShopAddress a = ParseShopAddress(uri);
        ASSERT_EQ(a.problem, AddressProblem::Unreadable) << uri;
        EXPECT_EQ(a.error.find("secret"), std::string::npos) << a.error;
    }
}

TEST(ShopAddress, masked_hidesThePasswordWhereverItStands) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://u:secret@h/db", "postgresql://u:***@h/db"},
        {"postgresql://u:se@cret@h:5432/db", "postgresql://u:***@h:5432/db"},
        {"postgresql://u@h/db?password=secret&sslmode=require",
         "postgresql://u@h/db?password=***&sslmode=require"},
        {"host=h password='se cr\\'et' dbname=db", "host=h password=*** dbname=db"},
        {"postgresql://u@h/db", "postgresql://u@h/db"},
    };
    for (const auto& [uri, masked] : cases) EXPECT_EQ(Masked(uri), masked) << uri;
}

// A password with quotes, backslashes and blanks reaches the server as written: the connection
// string libpq reads back holds the same keywords and values, and no more.
TEST(ShopAddress, connectionString_keepsEveryValueWhole) {
    const ShopAddress a = ParseShopAddress(
        "postgresql://u:a%27b%5Cc%20d%3D1@db/shop?sslmode=verify-full&connect_timeout=9");
    ASSERT_TRUE(a.ok()) << a.error;
    ASSERT_EQ(a.Option("password"), "a'b\\c d=1");
    char* error = nullptr;
    PQconninfoOption* back = PQconninfoParse(a.ConnectionString().c_str(), &error);
    ASSERT_NE(back, nullptr) << error;
    std::map<std::string, std::string> read;
    for (const PQconninfoOption* o = back; o->keyword != nullptr; ++o)
        if (o->val != nullptr) read[o->keyword] = o->val;
    PQconninfoFree(back);
    EXPECT_EQ(read["password"], "a'b\\c d=1");
    EXPECT_EQ(read["sslmode"], "verify-full");
    EXPECT_EQ(read["connect_timeout"], "9");  // the address's own wins over the default
    EXPECT_EQ(read["keepalives"], "1");
    EXPECT_EQ(read.count("options"), 0u);
}

}  // namespace
}  // namespace tellary::store
