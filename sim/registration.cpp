/*
 * Builds the simulated OFD's identifiers and texts from cash-box fields and receipt figures. The
 * vendor id comes from a millisecond offset, the registration number and data from ofd_id and id,
 * and the fiscal sign and check URL from document figures.
 */
#include "sim/registration.h"

#include <cstdio>

namespace tellary::sim {

std::string MakeVendorId(const std::string& prefix, DateTime madeLocal) {
    const std::int64_t base = MakeDateTime(2021, 1, 1).ms;
    // Moments at or before the base date give 0.
    const std::int64_t ms = madeLocal.ms > base ? madeLocal.ms - base : 0;
    return prefix + std::to_string(ms);
}

TRegInfo SimulateRegistration(const TKKMObject& kkm) {
    char rnm[16];
    // With ofd_id 11545 this gives 610011545, printed as "000610011545". The largest possible sum,
    // 709999999, fits in 12 digits.
    std::snprintf(rnm, sizeof rnm, "%012u", 610000000u + kkm.ofd_id % 100000000u);
    TRegInfo r;
    // The point-of-payment number is the cash box's id plus one.
    r.kkm.set_point_of_payment_number(std::to_string(1 + kkm.id));
    r.kkm.set_terminal_number(std::to_string(kkm.ofd_id));
    r.kkm.set_fns_kkm_id(rnm);
    r.kkm.set_serial_number(kkm.vendor_id);
    r.kkm.set_kkm_id(std::to_string(kkm.ofd_id));
    r.pos.set_title("Магазин «Жібек жолы» / Дүкен «Жібек жолы»");
    r.pos.set_address("г. Алматы, Алмалинский р-н, пр. Абылай хана, 79");
    r.org.set_title("ТОО «Сауда Демо»");
    r.org.set_address("г. Алматы, ул. Толе би, 101, офис 12");
    r.org.set_inn("180540012345");
    r.org.set_taxation_type(101);
    r.org.set_okved("47190");
    r.org.set_tenantId(1);
    return r;
}

std::string FiscalSign(std::int64_t printedNumber, std::uint32_t ofdId) {
    // An odd multiplier modulo 10^10 is a bijection, so signs never repeat within that range.
    constexpr std::uint64_t kModulus = 10'000'000'000ULL;
    // Worked example: printedNumber 1 with ofdId 0 gives 2654435761, printed as "2654435761".
    // Smaller results are padded with zeros to ten digits.
    const std::uint64_t mixed =
        (static_cast<std::uint64_t>(printedNumber) * 2'654'435'761ULL + ofdId) % kModulus;
    char text[16];
    std::snprintf(text, sizeof text, "%010llu", static_cast<unsigned long long>(mixed));
    return text;
}

std::string CheckUrl(const std::string& consumerAddress, const std::string& fiscalSign,
                     const std::string& registrationNumber, std::int64_t totalTiyn,
                     DateTime momentLocal) {
    char total[32];
    // A total of 12345 tiyn prints as "123.45", and 5 tiyn prints as "0.05".
    std::snprintf(total, sizeof total, "%lld.%02lld", static_cast<long long>(totalTiyn / 100),
                  static_cast<long long>(totalTiyn % 100));
    return consumerAddress + "?i=" + fiscalSign + "&f=" + registrationNumber + "&s=" + total +
           "&t=" + FormatPattern(momentLocal, "yyyymmddThhnnss");
}

}  // namespace tellary::sim
