#pragma once
// The simulated core's tables and the rows it reads and writes. Every call runs inside the
// caller's transaction; the store itself never commits.
//
// Money is kept in integer columns of 1/10000 tenge; the cash box record's doubles are filled
// from them when a cash box is loaded, so rounding never accumulates across tickets.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/kkm_object.h"
#include "records/kkm_operator.h"
#include "records/ofd_record.h"
#include "sim/database.h"
#include "sim/fiscal_rules.h"

namespace tellary::sim {

inline constexpr int kSchemaVersion = 2;

// Thrown when the database was written by a newer program; main() turns it into exit code 3.
class SchemaTooNew : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cash box with the integer sums the core accounts in.
struct CashBox {
    TKKMObject record;
    Units cash = 0;
    Units revenue = 0;
    std::array<Units, 4> nonNullable{};
    std::array<Units, 4> startNonNullable{};
    std::int64_t shiftOpenedMs = 0;  // Unix ms, 0 if never
    std::int64_t shiftClosedMs = 0;
    // The report weights (ReportWeight) of the open shift's documents added up: the bound of
    // every sum its reports will add up.
    Units shiftVolume = 0;
};

struct StoredTicket {
    std::int64_t id = 0;
    std::int64_t kkmId = 0;
    std::int32_t shiftNumber = 0;
    std::int32_t documentNumber = 0;
    int operation = 0;
    Units total = 0;
    Units cash = 0;  // drawer effect, signed
    bool offline = false;
    std::int64_t createdMs = 0;
    std::string body;  // the registered ticket's JSON
};

struct StoredPlacement {
    std::int64_t kkmId = 0;
    std::int32_t shiftNumber = 0;
    std::int32_t documentNumber = 0;
    int operation = 0;
    Units sum = 0;
    bool offline = false;
    std::int64_t createdMs = 0;
    std::string body;
};

class Store {
public:
    // Creates the schema in an empty database; refuses a newer schema with SchemaTooNew.
    explicit Store(Database& db);

    Database& db() { return db_; }

    // OFDs
    std::vector<TOfdRecord> ofds();
    std::optional<TOfdRecord> ofd(const std::string& uid);
    void addOfd(const TOfdRecord& ofd);

    // Operators
    std::vector<TKKMOperator> operators();
    std::optional<TKKMOperator> operatorById(std::int32_t id);
    std::optional<TKKMOperator> operatorByPin(const std::string& pin);
    std::int64_t operatorCount();
    std::int64_t administratorCount();
    std::int32_t nextOperatorId();
    void putOperator(const TKKMOperator& op);  // insert or replace by id
    void deleteOperator(std::int32_t id);

    // Cash boxes
    std::vector<CashBox> cashBoxes();
    std::optional<CashBox> cashBoxById(std::int64_t id);
    std::optional<CashBox> cashBoxByOfdId(std::uint32_t ofdId);
    std::int64_t cashBoxCount();
    std::int32_t insertCashBox(CashBox& box);  // sets record.id
    void updateCashBox(const CashBox& box);
    void deleteCashBox(std::int64_t id);

    // Documents
    void insertTicket(const StoredTicket& t);
    void insertPlacement(const StoredPlacement& p);
    std::vector<StoredTicket> tickets(std::int64_t kkmId, std::int32_t shiftNumber);
    std::vector<StoredPlacement> placements(std::int64_t kkmId, std::int32_t shiftNumber);
    std::int64_t ticketCount(std::int64_t kkmId);
    // Tickets and placements of each operation over the cash box's life.
    std::array<std::uint32_t, 4> ticketTotals(std::int64_t kkmId);
    std::array<std::uint32_t, 2> placementTotals(std::int64_t kkmId);
    std::int64_t nextPrintedNumber();

    // Shifts
    void openShift(std::int64_t kkmId, std::int32_t shiftNumber, std::int64_t openedMs);
    void closeShift(std::int64_t kkmId, std::int32_t shiftNumber, std::int64_t closedMs,
                    const std::string& zReport);

private:
    void createSchema();
    void migrateFrom1();
    CashBox readCashBox(Statement& s);

    Database& db_;
};

}  // namespace tellary::sim
