/*
 * Arithmetic on whole numbers held as base 10^9 limbs, lowest first, so that decimal digits come
 * straight from the limbs. Zero is the empty vector and the top limb is never zero; isZero,
 * digitCount, text and the ordering rely on that, so every operation that changes limbs_ has to
 * restore it.
 */
#include "numbers/big_unsigned.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace wayp {
namespace {

constexpr std::uint32_t LIMB_BASE = 1'000'000'000;
constexpr std::uint64_t LIMB_DIGITS = 9;
constexpr std::uint32_t LIMB_POWERS[LIMB_DIGITS] = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

}  // namespace

BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value % LIMB_BASE));
        value /= LIMB_BASE;
    }
}

BigUnsigned& BigUnsigned::operator+=(const BigUnsigned& other) {
    if (limbs_.size() < other.limbs_.size()) {
        limbs_.resize(other.limbs_.size(), 0);
    }
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        if (carry == 0 && i >= other.limbs_.size()) {
            break;
        }
        // At most 999'999'999 twice plus 1, which fits in 32 bits, so the carry is 0 or 1.
        std::uint32_t sum = limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
        carry = sum >= LIMB_BASE ? 1 : 0;
        sum -= carry * LIMB_BASE;
        limbs_[i] = sum;
    }
    if (carry != 0) {
        limbs_.push_back(carry);
    }
    return *this;
}

BigUnsigned& BigUnsigned::operator-=(const BigUnsigned& other) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        if (borrow == 0 && i >= other.limbs_.size()) {
            break;
        }
        const std::uint32_t taken = borrow + (i < other.limbs_.size() ? other.limbs_[i] : 0);
        borrow = limbs_[i] < taken ? 1 : 0;
        // The base is added before taking away, so nothing wraps: 3 - 5 becomes 1'000'000'003 - 5
        // = 999'999'998 with a borrow from the next limb.
        limbs_[i] = limbs_[i] + borrow * LIMB_BASE - taken;
    }
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
    return *this;
}

BigUnsigned& BigUnsigned::operator*=(std::uint32_t factor) {
    // Multiplying on would leave limbs of zero, which isZero does not count as zero.
    if (factor == 0) {
        limbs_.clear();
        return *this;
    }
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % LIMB_BASE);
        carry = product / LIMB_BASE;
    }
    // The carry stays below the factor but can exceed one limb: 4'000'000'000 is pushed as 0, then
    // 4.
    while (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry % LIMB_BASE));
        carry /= LIMB_BASE;
    }
    return *this;
}

void BigUnsigned::multiplyByPowerOfTen(std::uint64_t power) {
    // Zero has to stay without limbs. For other numbers a power of 20 puts two zero limbs below
    // and multiplies by 100.
    if (isZero()) {
        return;
    }
    // Each nine places are one more limb below, the rest one multiplication.
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(power / LIMB_DIGITS), 0);
    *this *= LIMB_POWERS[power % LIMB_DIGITS];
}

bool BigUnsigned::takeFactorTen() {
    if (isZero() || limbs_.front() % 10 != 0) {
        return false;
    }
    // The base is itself a multiple of ten, so the lowest limb alone has settled divisibility.
    // Long division runs from the top: limbs {0, 1} become {100'000'000, 0}.
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const std::uint64_t current = remainder * LIMB_BASE + limbs_[i];
        limbs_[i] = static_cast<std::uint32_t>(current / 10);
        remainder = current % 10;
    }
    // One check is enough: a top limb that drops to 0 leaves a remainder of 1 to 9, which makes
    // the limb below nonzero.
    if (limbs_.back() == 0) {
        limbs_.pop_back();
    }
    return true;
}

std::size_t BigUnsigned::digitCount() const {
    if (isZero()) {
        return 1;
    }
    std::size_t count = (limbs_.size() - 1) * LIMB_DIGITS;
    for (std::uint32_t top = limbs_.back(); top != 0; top /= 10) {
        ++count;
    }
    return count;
}

std::string BigUnsigned::text() const {
    if (isZero()) {
        return "0";
    }
    std::string digits = std::to_string(limbs_.back());
    digits.reserve(digits.size() + (limbs_.size() - 1) * LIMB_DIGITS);
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
        // Every limb below the top one has all nine digits, leading zeros included.
        char limbDigits[LIMB_DIGITS];
        std::uint32_t limb = limbs_[i];
        for (std::size_t place = LIMB_DIGITS; place-- > 0;) {
            limbDigits[place] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
        digits.append(limbDigits, LIMB_DIGITS);
    }
    return digits;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    // Without zero limbs at the top, more limbs always mean a larger number.
    if (a.limbs_.size() != b.limbs_.size()) {
        return a.limbs_.size() <=> b.limbs_.size();
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] <=> b.limbs_[i];
        }
    }
    return std::strong_ordering::equal;
}

}  // namespace wayp
