/*
 * Validates a buyer's IIN or BIN: first the length, then digits only, then the check digit
 * computed from the first eleven digits.
 */
#include "core/iin_bin.h"

#include <algorithm>

namespace tellary {

namespace {

int WeightedSumMod11(std::string_view digits, int firstWeight) {
    int sum = 0;
    int weight = firstWeight;
    for (int i = 0; i < 11; ++i) {
        sum += (digits[static_cast<std::size_t>(i)] - '0') * weight;
        // Weights wrap from 11 back to 1, so a first weight of 3 gives 3..11, 1, 2 over the eleven
        // digits.
        weight = weight == 11 ? 1 : weight + 1;
    }
    return sum % 11;
}

}  // namespace

IinBinProblem CheckIinBin(std::string_view number) {
    if (number.size() != 12) return IinBinProblem::Length;
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return IinBinProblem::NotDigits;
    int check = WeightedSumMod11(number, 1);
    if (check == 10) check = WeightedSumMod11(number, 3);
    if (check == 10 || check != number[11] - '0') return IinBinProblem::CheckDigit;
    return IinBinProblem::None;
}

}  // namespace tellary
