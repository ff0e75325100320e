#pragma once
// The command layer of the simulated core, independent of HTTP: one request in (command name,
// Authorization header, body text), one envelope out. Each command runs as one SQLite
// transaction and its reply exists only after the commit.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "core/json.h"
#include "records/kkm_operator.h"
#include "sim/store.h"

namespace tellary::sim {

inline constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
inline constexpr const char* kVersionName = "1.0.1-sim";

struct ServiceConfig {
    std::string token = "kiwa";
    bool offline = false;
};

struct Reply {
    int httpStatus = 200;
    int responseCode = 0;
    json::Json data;  // response_data
    std::string envelope() const;
};

// What a command handler sees: the store inside the open transaction and the acting operator.
struct CommandContext {
    Store& store;
    const ServiceConfig& config;
    const TKKMOperator& actor;
    const json::Json& body;
    std::int64_t nowMs;  // Unix ms of the command
};

using CommandHandler = std::function<json::Json(CommandContext&)>;

// True for every command the core answers (the names are case-sensitive, as in the URL).
bool IsCommandName(std::string_view command);

class CoreService {
public:
    CoreService(Store& store, ServiceConfig config);

    Reply handle(std::string_view command, std::string_view authorization, std::string_view body);

private:
    Reply run(const CommandHandler& handler, const json::Json& body);

    Store& store_;
    ServiceConfig config_;
    std::map<std::string, CommandHandler, std::less<>> handlers_;
    // SQLite allows one writer; taking the lock here keeps the order of document numbers equal
    // to the order of commits and spares the threads a busy wait.
    std::mutex mutex_;
};

// Command handlers, grouped by what they manage.
json::Json GetOperatorList(CommandContext& ctx);
json::Json SaveOperator(CommandContext& ctx);
json::Json DeleteOperator(CommandContext& ctx);
json::Json GetKKMList(CommandContext& ctx);
json::Json GetOFDList(CommandContext& ctx);
json::Json GetVendorId(CommandContext& ctx);
json::Json SaveKKM(CommandContext& ctx);
json::Json DeleteKKM(CommandContext& ctx);
json::Json TradeOperation(CommandContext& ctx);
json::Json MoneyPlacement(CommandContext& ctx);
json::Json ZXReport(CommandContext& ctx);

}  // namespace tellary::sim
