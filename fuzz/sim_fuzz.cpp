// Feeds arbitrary requests to the simulated core's command layer (CoreService::handle) over a
// fresh copy of the demo database. An input is one or more requests separated by the byte 0x1E;
// a request is the command name, a line feed and the body. Besides crashes and undefined
// behaviour, every reply is held to what the core promises:
// - the envelope is a JSON object carrying the reply's code, with a status of the core's table;
// - no request ends in an internal failure (status 500): each fault of the input has its code;
// - a refused request leaves every row of every table as it was;
// - the drawer is never negative, the open shift's volume and the drawer fit the range together,
//   and no report is refused for a sum past it (a shift can always be closed);
// - what a success returns reads into the configurator's records.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "fiscal/extended_response.h"
#include "records/kkm_object.h"
#include "records/kkm_operator.h"
#include "sim/core_service.h"
#include "sim/seed.h"
#include "sim/store.h"

namespace {

using namespace tellary;
using namespace tellary::sim;

std::string g_template;
std::string g_work;

void RemoveDb(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "sim_fuzz: %s\n", what.c_str());
    std::abort();
}

// One query per table that gives each row as one text, through SQLite's own quoting of every
// column; made once from the template, since no request can change the schema.
std::vector<std::string> g_dumps;

std::vector<std::string> DumpQueries(Database& db) {
    std::vector<std::string> tables;
    {
        Statement names =
            db.prepare("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        while (names.step()) tables.push_back(names.text(0));
    }
    std::vector<std::string> out;
    for (const std::string& table : tables) {
        Statement columns = db.prepare(
            "SELECT group_concat('quote(\"' || name || '\")', ' || ''|'' || ') "
            "FROM pragma_table_info(?)");
        columns.bind(1, table);
        columns.step();
        out.push_back("SELECT '" + table + "', " + columns.text(0) + " FROM \"" + table +
                      "\" ORDER BY rowid");
    }
    return out;
}

// Every row of every table, in a stable order.
std::string Snapshot(Database& db) {
    std::string out;
    for (const std::string& query : g_dumps) {
        Statement rows = db.prepare(query);
        while (rows.step()) out += rows.text(0) + rows.text(1) + "\n";
    }
    return out;
}

void CheckCashBoxes(Store& store) {
    for (const CashBox& box : store.cashBoxes()) {
        if (box.cash < 0) Fail("negative drawer");
        if (box.shiftVolume < 0) Fail("negative shift volume");
        if (box.shiftVolume > Units(INT64_MAX) - box.cash) Fail("shift volume past the range");
    }
}

// What a successful reply carries must read into the configurator's records.
void CheckReadable(std::string_view command, const json::Json& data) {
    try {
        if (command == "GetKKMList") {
            for (const json::Json& k : data) TKKMObject::FromJSON(k);
        } else if (command == "GetOperatorList") {
            for (const json::Json& op : data) TKKMOperator::FromJSON(op);
        } else if (command == "SaveKKM") {
            TKKMObject::FromJSON(data);
        } else if (command == "SaveOperator") {
            TKKMOperator::FromJSON(data);
        } else if (command == "TradeOperation") {
            TExtendedTicketResponse::FromJSON(data).Ticket();
        } else if (command == "ZXReport") {
            TExtendedReportResponse::FromJSON(data).Report();
        } else if (command == "MoneyPlacement") {
            TExtendedResponse::FromJSON(data).BodyAs<proto::report::TMoneyPlacementRequest>();
        }
    } catch (const std::exception& e) {
        Fail(std::string(command) + " answered what its reader refuses: " + e.what());
    }
}

void CheckReply(std::string_view command, const Reply& reply) {
    json::Json envelope;
    try {
        envelope = json::Parse(reply.envelope());
    } catch (const std::exception& e) {
        Fail(std::string("envelope is not JSON: ") + e.what());
    }
    if (!envelope.is_object() || envelope.value("response_code", -1) != reply.responseCode)
        Fail("envelope without its code");
    switch (reply.httpStatus) {
        case 200:
        case 400:
        case 403:
        case 501:
            break;
        default:
            Fail("status " + std::to_string(reply.httpStatus) + " code " +
                 std::to_string(reply.responseCode) + " for " + std::string(command));
    }
    if (reply.responseCode == 0 && reply.httpStatus != 200) Fail("success with an error status");
    // A report of well-formed fields refused with code 2 could never be built again: the shift
    // could not be closed.
    if (command == "ZXReport" && reply.httpStatus == 200 && reply.responseCode == 2)
        Fail("a report past the range");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // tmpfs when there is one: every command commits, and fsync there costs nothing.
    const std::filesystem::path dir =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::string stem = (dir / ("sim_fuzz_" + std::to_string(::getpid()))).string();
    g_template = stem + "_template.db";
    g_work = stem + "_work.db";
    RemoveDb(g_template);
    {
        Database db(g_template);
        Store store(db);
        SeedDatabase(store, Seed::Demo, "1234");
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        g_dumps = DumpQueries(db);
    }
    std::atexit([] {
        RemoveDb(g_template);
        RemoveDb(g_work);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    RemoveDb(g_work);
    std::filesystem::copy_file(g_template, g_work);
    Database db(g_work);
    Store store(db);
    CoreService service(store, ServiceConfig{});

    std::size_t start = 0;
    for (int request = 0; request < 16 && start <= input.size(); ++request) {
        std::size_t end = input.find('\x1e', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view text = input.substr(start, end - start);
        start = end + 1;

        const std::size_t eol = text.find('\n');
        const std::string_view command = text.substr(0, eol);
        const std::string_view body =
            eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);

        const std::string before = Snapshot(db);
        const Reply reply = service.handle(command, "Bearer kiwa", body);
        CheckReply(command, reply);
        if (reply.responseCode != 0) {
            if (Snapshot(db) != before)
                Fail("refused " + std::string(command) + " (" + std::to_string(reply.responseCode) +
                     ") changed the database");
        } else {
            CheckReadable(command, reply.data);
        }
        CheckCashBoxes(store);
    }
    return 0;
}
