#pragma once
// What the simulated OFD hands out: factory numbers, registration data, fiscal signs and the
// check address printed as the receipt's QR code.

#include <cstdint>
#include <string>

#include "core/datetime.h"
#include "records/kkm_object.h"

namespace tellary::sim {

// The OFD's five-character prefix followed by the milliseconds from 2021-01-01 00:00 to the
// moment of manufacture, so that the configurator's manufacture-date rule gives that moment.
std::string MakeVendorId(const std::string& prefix, DateTime madeLocal);

// Registration data as an OFD would answer for this cash box (depends on ofd_id and vendor_id).
TRegInfo SimulateRegistration(const TKKMObject& kkm);

// A ten-digit fiscal sign, distinct for distinct printed document numbers.
std::string FiscalSign(std::int64_t printedNumber, std::uint32_t ofdId);

// The buyer's check address: fiscal sign, registration number, total and time on a reserved
// test host.
std::string CheckUrl(const std::string& consumerAddress, const std::string& fiscalSign,
                     const std::string& registrationNumber, std::int64_t totalTiyn,
                     DateTime momentLocal);

}  // namespace tellary::sim
