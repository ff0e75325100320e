#pragma once
// The address of the shop's PostgreSQL database as the user writes it in the settings: a
// connection URI, postgresql://user:password@host:port/dbname?sslmode=require, percent-encoded.
//
// It is read by libpq's own parser, so that what the window shows is exactly what the
// connection will use, and handed to the connection as keyword=value pairs with the time-outs
// a till needs added (a dead server must not hold a sale's forwarding for minutes).
//
// The password is never shown or logged: Masked() and MaskSecret() keep it out of every text.

#include <map>
#include <string>
#include <string_view>

namespace tellary::store {

enum class AddressProblem {
    None,
    Empty,       // nothing written: the local database is used
    NotUri,      // not a postgresql:// or postgres:// address
    Unreadable,  // libpq refused it (a bad percent-escape, an unknown parameter, a bad port...)
};

struct ShopAddress {
    AddressProblem problem = AddressProblem::Empty;
    std::string error;  // Unreadable: libpq's words, with the password masked
    // Every keyword libpq read from the address (user, password, host, port, dbname, sslmode...),
    // percent-decoded.
    std::map<std::string, std::string> options;

    bool ok() const { return problem == AddressProblem::None; }
    std::string Option(const std::string& keyword) const;
    // "user@host:port/dbname" without the password, for the window and the log.
    std::string Display() const;
    // The keyword=value connection string libpq reads, with a connect time-out and keepalives
    // unless the address sets its own.
    std::string ConnectionString() const;
};

ShopAddress ParseShopAddress(std::string_view uri);

// `uri` with its password (in the user part and in a password= parameter) replaced by "***".
std::string Masked(std::string_view uri);
// `text` with every occurrence of `secret` replaced by "***" (an empty secret changes nothing):
// for error texts that might quote what they were given.
std::string MaskSecret(std::string text, std::string_view secret);

}  // namespace tellary::store
