// The buyer's IIN/BIN check: twelve digits whose last is the check digit of the weighted sums.

#include "core/iin_bin.h"

#include <gtest/gtest.h>

namespace tellary {
namespace {

TEST(IinBin, numbersAsTheCheckDigitJudgesThem) {
    const struct {
        const char* number;
        IinBinProblem problem;
    } cases[] = {
        {"850101300005", IinBinProblem::None},        // the first sum gives the digit
        {"850101300603", IinBinProblem::None},        // the first sum is 10, the second decides
        {"850101300690", IinBinProblem::CheckDigit},  // both sums are 10: no number is valid
        {"850101300699", IinBinProblem::CheckDigit},
        {"850101300123", IinBinProblem::CheckDigit},
        {"850101300006", IinBinProblem::CheckDigit},  // one digit off
        {"850101300602", IinBinProblem::CheckDigit},
        {"000000000000", IinBinProblem::None},
        {"85010130000", IinBinProblem::Length},
        {"8501013000050", IinBinProblem::Length},
        {"", IinBinProblem::Length},
        {"85010130000a", IinBinProblem::NotDigits},
        {"8501013 0005", IinBinProblem::NotDigits},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckIinBin(c.number), c.problem) << c.number;
}

}  // namespace
}  // namespace tellary
