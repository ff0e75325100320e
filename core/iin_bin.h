#pragma once
// The buyer's IIN or BIN (individual or business identification number) as a receipt carries
// it: twelve digits, the last a check digit. The check digit is the weighted sum of the first
// eleven digits modulo 11 with the weights 1..11; when that is 10 the sum is taken again with
// the weights 3..11, 1, 2, and a second 10 means no number has these eleven digits.

#include <string_view>

namespace tellary {

enum class IinBinProblem {
    None,
    Length,      // not twelve characters
    NotDigits,   // a character that is no digit
    CheckDigit,  // the twelfth digit is not the check digit (or none can be)
};

IinBinProblem CheckIinBin(std::string_view number);

}  // namespace tellary
