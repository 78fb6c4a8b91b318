// The whole-number way of showing a field against the whole way through the decimal form, over
// the values where they could part: halfway cases at every number of decimals, values next to
// them, signs, zeros, widened and exponent-form fields, the ends of the range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "numbers/numeric_template.h"

namespace wayp {

// The two ways formatField takes, defined beside it and declared here only.
std::optional<FieldText> formatScaledField(const NumericField& field, TemplateValue value);
FieldText formatFieldInFull(const NumericField& field, TemplateValue value);

namespace {

const NumericField FIELDS[] = {
    {4, true, 2}, {2, false, 0}, {3, false, 0}, {1, true, 0},  {0, true, 3}, {1, false, 0},
    {6, true, 9}, {4, true, 5},  {2, true, 1},  {0, false, 0}, {3, true, 7}, {5, true, 24},
};

// Counts the values the whole-number way took, so that a test also shows it is used.
int checkAgainstTheWholeWay(float value) {
    int taken = 0;
    for (const NumericField& field : FIELDS) {
        const FieldText full = formatFieldInFull(field, value);
        if (const std::optional<FieldText> scaled = formatScaledField(field, value)) {
            ++taken;
            EXPECT_EQ(scaled->view(), full.view())
                << "value " << std::bit_cast<std::uint32_t>(value) << " (" << value
                << ") in a field of " << field.integerPositions << "." << field.decimalPositions;
        }
        EXPECT_EQ(formatField(field, value).view(), full.view());
    }
    return taken;
}

// A value and the floats on either side of it.
int checkAround(float value) {
    return checkAgainstTheWholeWay(std::nextafter(value, -INFINITY)) +
           checkAgainstTheWholeWay(value) +
           checkAgainstTheWholeWay(std::nextafter(value, INFINITY));
}

TEST(ScaledField, AgreesOnCostsOfUpToTwoDecimals) {
    int taken = 0;
    for (int hundredths = -2'000'000; hundredths <= 2'000'000; hundredths += 7) {
        taken += checkAgainstTheWholeWay(static_cast<float>(hundredths) / 100.0F);
    }
    EXPECT_GT(taken, 1'000'000);
}

TEST(ScaledField, AgreesAtAndNextToHalfwayPoints) {
    int taken = 0;
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const double unit = std::pow(10.0, -decimals);
        for (int k = -3000; k <= 3000; ++k) {
            // Halfway between two shown values, and a few of them far up the range.
            taken += checkAround(static_cast<float>((k + 0.5) * unit));
            taken += checkAround(static_cast<float>((k * 99991 + 0.5) * unit));
        }
    }
    // Halfway points that are floats exactly: k + 0.5, k + 0.25, k + 0.125 at one decimal fewer.
    for (int k = -5000; k <= 5000; ++k) {
        taken += checkAround(static_cast<float>(k) + 0.5F);
        taken += checkAround(static_cast<float>(k) / 8.0F);
        taken += checkAround(static_cast<float>(k) / 1024.0F);
    }
    EXPECT_GT(taken, 100'000);
}

TEST(ScaledField, AgreesOnSignsZerosAndTheEndsOfTheRange) {
    const float values[] = {0.0F,
                            -0.0F,
                            -0.004F,
                            -0.005F,
                            0.005F,
                            -0.5F,
                            0.5F,
                            9.995F,
                            -9.995F,
                            9999.995F,
                            99999.99F,
                            -99999.99F,
                            1e7F,
                            12345.6F,
                            1e9F,
                            9999999999.0F,
                            1e10F,
                            -1e10F,
                            1e30F,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            1e-30F,
                            -1e-30F,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::ldexp(1.0F, -60),
                            std::ldexp(1.0F, -40),
                            std::ldexp(1.0F, 33)};
    for (const float value : values) {
        checkAround(value);
    }
    // Every 16-bit integer in a field of up to 9 decimals, the exponent form aside.
    for (int n = -32768; n <= 32767; n += 13) {
        for (const NumericField& field : FIELDS) {
            const auto integer = static_cast<std::int16_t>(n);
            const FieldText full = formatFieldInFull(field, integer);
            const std::optional<FieldText> scaled = formatScaledField(field, integer);
            if (field.decimalPositions <= 9 && full.view().find('E') == std::string_view::npos) {
                ASSERT_TRUE(scaled) << n;
            }
            if (scaled) {
                EXPECT_EQ(scaled->view(), full.view()) << n;
            }
        }
    }
}

TEST(ScaledField, AgreesOnRandomFloats) {
    std::mt19937 random(16);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    // Exponents around the places shown, where the whole-number way applies.
    std::uniform_int_distribution<int> exponents(-45, 40);
    std::uniform_real_distribution<float> mantissas(1.0F, 2.0F);
    for (int i = 0; i < 40'000; ++i) {
        const float value = std::bit_cast<float>(anyBits(random));
        if (std::isfinite(value)) {
            checkAgainstTheWholeWay(value);
        }
        checkAgainstTheWholeWay(std::ldexp(mantissas(random), exponents(random)) *
                                (i % 2 == 0 ? 1.0F : -1.0F));
    }
}

// A template walked once, filled in its own layout when every value fits, against its literal
// runs and each field's text by the whole way.
std::string byTheWholeWay(const NumericTemplate& tmpl, const std::vector<TemplateValue>& values) {
    std::string text(tmpl.literals()[0]);
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += formatFieldInFull(tmpl.fields()[i], values[i]).view();
        text += tmpl.literals()[i + 1];
    }
    return text;
}

TEST(ScaledField, TemplatesWalkedOnceAgreeWithTheWholeWay) {
    const NumericTemplate templates[] = {
        NumericTemplate("StageCoach problem with ### stages "),
        NumericTemplate("Stage ##  : "),
        NumericTemplate(" ##   "),
        NumericTemplate("C(## ,## ,K)  ="),
        NumericTemplate("####.## "),
        NumericTemplate(" ### "),
        NumericTemplate("#"),
        NumericTemplate(".#.##x##.#########-#.###"),
        NumericTemplate("#.########################"),
    };
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    std::uniform_int_distribution<int> hundredths(-2'000'000, 2'000'000);
    std::uniform_int_distribution<int> integers(-32768, 32767);
    std::vector<TemplateValue> pool = {0.0F,     -0.0F,     0.5F,  -0.5F,  0.005F, -0.005F,
                                       9.995F,   99.5F,     -9.5F, 999.5F, 1e-30F, 1e10F,
                                       INFINITY, -INFINITY, NAN,   1e30F,  -1e7F,  9999.995F};
    for (int i = 0; i < 20'000; ++i) {
        pool.push_back(static_cast<float>(hundredths(random)) / 100.0F);
        pool.push_back(std::bit_cast<float>(anyBits(random)));
        pool.push_back(static_cast<std::int16_t>(integers(random)));
        pool.push_back(static_cast<float>(integers(random) % 200));
    }
    for (const NumericTemplate& tmpl : templates) {
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        for (std::size_t n = 0; n < pool.size(); ++n) {
            std::vector<TemplateValue> values;
            for (std::size_t f = 0; f < tmpl.fields().size(); ++f) {
                values.push_back(f == 0 ? pool[n] : pool[pick(random)]);
            }
            ASSERT_EQ(fillTemplate(tmpl, values).view(), byTheWholeWay(tmpl, values))
                << tmpl.text() << " value " << n;
            // Two floats walk it as a list of the two does.
            if (values.size() == 2 && std::holds_alternative<float>(values[0]) &&
                std::holds_alternative<float>(values[1])) {
                ASSERT_EQ(fillTemplate(tmpl, std::get<float>(values[0]), std::get<float>(values[1]))
                              .view(),
                          fillTemplate(tmpl, values).view())
                    << tmpl.text() << " value " << n;
            }
            // One value of a known type walks the template as a list of that one value does.
            const std::span<const TemplateValue> first(values.data(), 1);
            std::visit(
                [&](auto value) {
                    ASSERT_EQ(fillTemplate(tmpl, value).view(), fillTemplate(tmpl, first).view())
                        << tmpl.text() << " value " << n;
                },
                values.front());
        }
    }
}

// The report's templates are constants, so their fills are compiled with the widths known; these
// are filled the same way.
constexpr NumericTemplate COST("####.## ");
constexpr NumericTemplate BRANCH_ROW("C(## ,## ,K)  =");
constexpr NumericTemplate LABEL(" ##   ");
constexpr NumericTemplate ROUTE(" ### ");

void expectWholeWay(const NumericTemplate& tmpl, float value) {
    ASSERT_EQ(fillTemplate(tmpl, value).view(), byTheWholeWay(tmpl, {value}))
        << std::bit_cast<std::uint32_t>(value) << " (" << value << ")";
}

TEST(ScaledField, CostsFillAsTheWholeWayShowsThem) {
    // Every cost of two decimals from -20000 to 20000, beyond the field on both sides, so that
    // the widened "%" forms are met too; and each halfway point between two of them with its
    // neighbours, over a narrower range.
    for (int k = -2'000'000; k <= 2'000'000; ++k) {
        expectWholeWay(COST, static_cast<float>(k) / 100.0F);
    }
    for (int k = -200'000; k <= 200'000; ++k) {
        const float halfway = static_cast<float>(10 * k + 5) / 1000.0F;
        expectWholeWay(COST, halfway);
        expectWholeWay(COST, std::nextafter(halfway, -INFINITY));
        expectWholeWay(COST, std::nextafter(halfway, INFINITY));
    }
    const float edges[] = {
        0.0F,      -0.0F,        0.004F,    -0.004F,  0.005F,
        -0.005F,   9999.99F,     9999.995F, 10000.0F, -999.99F,
        -999.995F, -1000.0F,     99999.99F, 1e7F,     -1e7F,
        1e10F,     4.2949673e9F, 1e30F,     -1e30F,   1e-30F,
        -1e-30F,   INFINITY,     -INFINITY, NAN,      std::numeric_limits<float>::denorm_min()};
    for (const float value : edges) {
        expectWholeWay(COST, value);
    }
    std::mt19937 random(4);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    for (int i = 0; i < 200'000; ++i) {
        expectWholeWay(COST, std::bit_cast<float>(anyBits(random)));
    }
}

TEST(ScaledField, LabelsRoutesAndBranchRowsFillAsTheWholeWayShowsThem) {
    for (int n = -32768; n <= 32767; ++n) {
        const auto label = static_cast<std::int16_t>(n);
        ASSERT_EQ(fillTemplate(LABEL, label).view(), byTheWholeWay(LABEL, {label})) << n;
        ASSERT_EQ(fillTemplate(ROUTE, label).view(), byTheWholeWay(ROUTE, {label})) << n;
    }
    for (int i = -120; i <= 120; ++i) {
        for (int j = -120; j <= 120; ++j) {
            const float first = static_cast<float>(i) / 4.0F;
            const float second = static_cast<float>(j) / 4.0F;
            ASSERT_EQ(fillTemplate(BRANCH_ROW, first, second).view(),
                      byTheWholeWay(BRANCH_ROW, {first, second}))
                << first << " " << second;
        }
    }
}

}  // namespace
}  // namespace wayp
