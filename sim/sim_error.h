#pragma once
// A refusal of a command: the core's error code and the HTTP status it travels with. Everything
// that can go wrong in a command ends in one of these, so the server writes one envelope form.

#include <stdexcept>
#include <string>

namespace tellary::sim {

class SimError : public std::runtime_error {
public:
    explicit SimError(int code, int httpStatus = 200, const std::string& detail = {})
        : std::runtime_error(detail.empty() ? "error " + std::to_string(code) : detail),
          code_(code),
          httpStatus_(httpStatus) {}

    int code() const { return code_; }
    int httpStatus() const { return httpStatus_; }

private:
    int code_;
    int httpStatus_;
};

// Codes of the core's error table used by the simulated core.
namespace code {
inline constexpr int kUnknown = 1;
inline constexpr int kInvalidFields = 2;
inline constexpr int kMethodNotFound = 3;
inline constexpr int kInvalidPin = 5;
inline constexpr int kKkmSaveError = 7;
inline constexpr int kKkmDeleteError = 10;
inline constexpr int kPinAlreadyUsed = 12;
inline constexpr int kOperatorDeleteError = 16;
inline constexpr int kOfflineTooLong = 18;
inline constexpr int kDbError = 19;
inline constexpr int kOperationFailed = 29;
inline constexpr int kShiftTooLong = 31;
inline constexpr int kInvalidReportType = 34;
inline constexpr int kInvalidKkmToken = 42;
inline constexpr int kItemsEmpty = 45;
inline constexpr int kItemNameEmpty = 46;
inline constexpr int kQuantityNotPositive = 47;
inline constexpr int kUnknownItemType = 50;
inline constexpr int kAmountUndefined = 51;
inline constexpr int kMoneyNegative = 53;
inline constexpr int kCardAboveTotal = 55;
inline constexpr int kPaidNegative = 56;
inline constexpr int kPaidBelowTotal = 57;
inline constexpr int kNotEnoughCash = 58;
inline constexpr int kDiscountAboveTotal = 59;
inline constexpr int kTaxationIncorrect = 60;
inline constexpr int kInvalidKkmOfdId = 61;
inline constexpr int kKkmBlocked = 62;
inline constexpr int kDiscountNegative = 63;
inline constexpr int kMarkupNegative = 64;
inline constexpr int kDiscountAndMarkup = 65;
inline constexpr int kAccessDenied = 71;
inline constexpr int kInvalidBindings = 72;
inline constexpr int kBadRequestBody = 73;
inline constexpr int kKkmLimit = 74;
inline constexpr int kOperatorLimit = 75;
inline constexpr int kShiftNotClosed = 76;
inline constexpr int kInvalidOfdUid = 78;
inline constexpr int kUnitEmpty = 81;
inline constexpr int kSectionEmpty = 82;
inline constexpr int kUnauthorized = 403;
}  // namespace code

}  // namespace tellary::sim
