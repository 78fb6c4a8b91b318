#include "branches/branch_cost.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace wayp {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past this an exponent is out of range whatever the digits; it keeps the sums below in range.
constexpr std::int64_t EXPONENT_CAP = 1'000'000'000'000;
// A run of this many digits fits a uint64.
constexpr std::size_t CHUNK_DIGITS = 19;

// The digits of the mantissa in a row, as if the point were not there.
class MantissaDigits {
  public:
    MantissaDigits(std::string_view whole, std::string_view fraction)
        : whole_(whole), fraction_(fraction) {}
    std::size_t size() const { return whole_.size() + fraction_.size(); }
    char operator[](std::size_t k) const {
        return k < whole_.size() ? whole_[k] : fraction_[k - whole_.size()];
    }

  private:
    std::string_view whole_;
    std::string_view fraction_;
};

}  // namespace

CostReading readCost(std::string_view text) {
    CostReading reading;
    std::size_t at = 0;
    const auto digitsFrom = [&](std::size_t from) {
        while (at < text.size() && isDigit(text[at])) {
            ++at;
        }
        return text.substr(from, at - from);
    };

    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::string_view whole = digitsFrom(at);
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digitsFrom(at);
    }
    if (whole.empty() && fraction.empty()) {
        return reading;
    }
    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool exponentNegative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            exponentNegative = text[at] == '-';
            ++at;
        }
        const std::string_view digits = digitsFrom(at);
        if (digits.empty()) {
            return reading;
        }
        for (const char digit : digits) {
            if (exponent < EXPONENT_CAP) {
                exponent = exponent * 10 + (digit - '0');
            }
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (at != text.size()) {
        return reading;
    }

    // Only the digits from the first nonzero one to the last nonzero one count.
    const MantissaDigits digits(whole, fraction);
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') {
        ++first;
    }
    if (first == digits.size()) {
        reading.value = Decimal();
        return reading;
    }
    std::size_t last = digits.size() - 1;
    while (digits[last] == '0') {
        --last;
    }
    // The power of ten of the last significant digit, and of the first. The counts are those of
    // bytes in memory, far below the int64 range, as is the capped exponent.
    const std::int64_t lowest = exponent - static_cast<std::int64_t>(fraction.size()) +
                                static_cast<std::int64_t>(digits.size() - 1 - last);
    const std::int64_t highest = lowest + static_cast<std::int64_t>(last - first);
    if (lowest < SMALLEST_COST_POWER || highest > LARGEST_COST_POWER) {
        reading.outOfRange = true;
        return reading;
    }

    // From the last digit up, a uint64's worth at a time. The range bounds the digits to a few
    // thousand, so the sums stay small.
    std::size_t end = last + 1;
    std::int64_t power = lowest;
    while (end > first) {
        const std::size_t begin = end - first > CHUNK_DIGITS ? end - CHUNK_DIGITS : first;
        std::uint64_t chunk = 0;
        for (std::size_t k = begin; k < end; ++k) {
            chunk = chunk * 10 + static_cast<std::uint64_t>(digits[k] - '0');
        }
        Decimal part = Decimal::fromParts(negative, chunk, power);
        if (reading.value) {
            *reading.value += part;
        } else {
            reading.value = std::move(part);
        }
        power += static_cast<std::int64_t>(end - begin);
        end = begin;
    }
    return reading;
}

}  // namespace wayp
