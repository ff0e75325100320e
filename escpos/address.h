#pragma once
// Where a receipt printer is reached, as the user writes it: a network printer's host or
// host:port (the raw printing port 9100 when none is given; an IPv6 address in brackets when
// it has a port), or the device file of a USB printer, such as /dev/usb/lp0.

#include <optional>
#include <string>
#include <string_view>

namespace tellary::escpos {

inline constexpr int kRawPrintingPort = 9100;

struct TAddress {
    enum class TKind { Network, Device };
    TKind kind = TKind::Network;
    std::string host;  // Network: a name, an IPv4 or an IPv6 address (without brackets)
    int port = kRawPrintingPort;
    std::string path;  // Device: an absolute path

    bool operator==(const TAddress&) const = default;
};

// nullopt for text that is neither: empty, a relative path, a host with characters no host
// name has, a port that is not 1 to 65535.
std::optional<TAddress> ParseAddress(std::string_view text);

}  // namespace tellary::escpos
