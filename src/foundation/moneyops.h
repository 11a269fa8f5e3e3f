#pragma once
// Checked and display operations on Money. The plain operators of Money are
// for values known to be small; posting and storing use the checked forms,
// which fail with MoneyOverflow instead of wrapping, so that nothing is ever
// stored wrapped. Money::mulAddDiv and Money::div also throw MoneyOverflow
// when the rounded quotient does not fit.
//
// Stored results round half to even; what is shown (the display masks,
// Money::format) rounds half away from zero, like the capital-numeral
// amount, so that figures and words on one bill agree.
#include "money.h"

#include <exception>

// A Money result that does not fit the 64-bit range.
class MoneyOverflow : public std::exception {
public:
    const char *what() const noexcept override { return "money value out of range"; }
};

// a + b, a − b and a × b (rounded once, halves to even); MoneyOverflow when
// the result does not fit.
Money MoneyAdd(Money a, Money b);
Money MoneySub(Money a, Money b);
Money MoneyMul(Money a, Money b);
// The product as it is shown with `decimals` decimals (0..4): formed exactly
// and rounded once, halves away from zero (3 × 1.335 with two decimals is
// 4.01). Throws MoneyOverflow.
Money MoneyMulShown(Money a, Money b, int decimals);
// m rounded to `decimals` decimals (0..4), halves away from zero: the value a
// display mask shows.
Money MoneyRoundedAway(Money m, int decimals);
