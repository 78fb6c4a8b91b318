#include "numbers/numeric_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wayp {
namespace {

// Records what a channel receives, call by call.
class RecordingChannel : public TextChannel {
  public:
    void writeItem(std::string_view text) override { items.emplace_back(text); }
    void writeTemplateText(std::string_view text) override { templateTexts.emplace_back(text); }
    void endLine() override { ++lineEnds; }

    // Each view is copied into an owned string, so the record stays valid whatever becomes of the
    // buffer behind the view.
    std::vector<std::string> items;
    std::vector<std::string> templateTexts;
    int lineEnds = 0;
};

// Texts below use "." for one blank, so that leading and trailing blanks show.
std::string blanksShown(std::string_view shown) {
    // The exchange goes one way: a point in the result may be a blank or a real decimal point. In
    // "...0.00." the first three and the last are blanks, the one between the digits is real.
    std::string text(shown);
    for (char& c : text) {
        if (c == ' ') {
            c = '.';
        }
    }
    return text;
}

// Prints through a fresh channel and checks that everything came as at most one template text,
// with no item and no line end. A call that writes nothing and one that writes an empty text both
// give "".
std::string printed(const NumericTemplate& tmpl, std::initializer_list<TemplateValue> values) {
    RecordingChannel channel;
    printTemplate(channel, tmpl, values);
    EXPECT_TRUE(channel.items.empty());
    EXPECT_EQ(channel.lineEnds, 0);
    EXPECT_LE(channel.templateTexts.size(), 1U);
    return channel.templateTexts.empty() ? "" : blanksShown(channel.templateTexts.front());
}

TEST(NumericTemplate, SplitsTheProgramTemplatesIntoLiteralsAndFields) {
    // A field reads as integer positions, whether it has a point, decimal positions. The literals
    // number one more than the fields, empty ones included: "####.## " starts with its field, so
    // its first literal is "".
    const struct {
        const char* text;
        std::vector<std::string_view> literals;
        std::vector<NumericField> fields;
    } cases[] = {
        {"StageCoach problem with ### stages ",
         {"StageCoach problem with ", " stages "},
         {{3, false, 0}}},
        {"Stage ##  : ", {"Stage ", "  : "}, {{2, false, 0}}},
        {" ##   ", {" ", "   "}, {{2, false, 0}}},
        {"C(## ,## ,K)  =", {"C(", " ,", " ,K)  ="}, {{2, false, 0}, {2, false, 0}}},
        {"####.## ", {"", " "}, {{4, true, 2}}},
        {" ### ", {" ", " "}, {{3, false, 0}}},
        // A point belongs to a field only right after its "#"; a lone point stays literal.
        {"##.x.#", {"", "x.", ""}, {{2, true, 0}, {1, false, 0}}},
        {"no fields", {"no fields"}, {}},
        {"", {""}, {}},
    };
    for (const auto& c : cases) {
        const NumericTemplate tmpl(c.text);
        EXPECT_EQ(tmpl.text(), c.text);
        EXPECT_EQ(std::vector<std::string_view>(tmpl.literals().begin(), tmpl.literals().end()),
                  c.literals)
            << c.text;
        EXPECT_EQ(std::vector<NumericField>(tmpl.fields().begin(), tmpl.fields().end()), c.fields)
            << c.text;
    }
}

// The field is seven places wide and right-aligned, and a minus sign uses up an integer position:
// -999.99 just fits, -1234.50 does not and is widened behind a "%". Rounding goes by the float's
// exact value, with halves away from zero: 0.125F is exact and gives 0.13, while 12.355F is stored
// slightly below 12.355 and gives 12.35. Rounding comes before the width check, so 9999.995F,
// stored slightly above, becomes 10000.00 and gets the mark.
TEST(NumericTemplate, CostFieldShowsTwoDecimalsAndMarksWideValues) {
    const NumericTemplate cost("####.## ");
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0F, "...0.00."},
        {-0.0F, "...0.00."},
        {7.0F, "...7.00."},
        {12.5F, "..12.50."},
        {0.5F, "...0.50."},
        {-0.5F, "..-0.50."},
        {0.006F, "...0.01."},
        {0.004F, "...0.00."},
        {-0.004F, "..-0.00."},
        {0.125F, "...0.13."},
        {12.355F, "..12.35."},
        {2.675F, "...2.67."},
        {0.995F, "...1.00."},
        {1234.567F, "1234.57."},
        {999.999F, "1000.00."},
        {-999.995F, "-999.99."},
        {9999.995F, "%10000.00."},
        {12345.6F, "%12345.60."},
        {1234567.75F, "%1234567.75."},
        {9999999.0F, "%9999999.00."},
        {-1234.5F, "%-1234.50."},
        {-9999999.0F, "%-9999999.00."},
        {-10000000.0F, "%-100.00E+05."},
        {-12345678.0F, "%-123.46E+05."},
        // Far below the last decimal place: left unrounded, shown as zero with its sign.
        {-1e-20F, "..-0.00."},
        {std::numeric_limits<float>::max(), "%.340.28E+36."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printed(cost, {c.value}), c.text) << "value " << c.value;
    }
}

// After each value the literal behind its field is written, up to the next field or the end of the
// template. Three values for the two fields of "C(## ,## ,K)  =" therefore give one full pass,
// then "C(", the third value and " ,".
TEST(NumericTemplate, OtherTemplatesWalkTheirFieldsInOrder) {
    const struct {
        const char* tmpl;
        std::vector<TemplateValue> values;
        const char* text;
    } cases[] = {
        {"StageCoach problem with ### stages ", {5.0F}, "StageCoach.problem.with...5.stages."},
        {"Stage ##  : ", {3.0F}, "Stage..3..:."},
        {"Stage ##  : ", {9.5F}, "Stage.10..:."},
        {"Stage ##  : ", {0.49F}, "Stage..0..:."},
        {"Stage ##  : ", {-0.4F}, "Stage.-0..:."},
        {" ##   ", {std::int16_t{7}}, "..7..."},
        {" ##   ", {std::int16_t{-7}}, ".-7..."},
        {" ##   ", {std::int16_t{123}}, ".%123..."},
        {" ##   ", {std::int16_t{-10}}, ".%-10..."},
        {" ##   ", {std::int16_t{-32768}}, ".%-32768..."},
        {"C(## ,## ,K)  =", {1.0F, 2.0F}, "C(.1.,.2.,K)..="},
        {"C(## ,## ,K)  =", {10.0F, 10.0F}, "C(10.,10.,K)..="},
        {" ### ", {std::int16_t{1}}, "...1."},
        {" ### ", {std::int16_t{-5}}, "..-5."},
        {" ### ", {std::int16_t{-99}}, ".-99."},
        {" ### ", {std::int16_t{1234}}, ".%1234."},
        {" ### ", {std::int16_t{-1234}}, ".%-1234."},
        // More values than fields: the walk starts again at the first byte.
        {"StageCoach problem with ### stages ",
         {1.0F, 2.0F},
         "StageCoach.problem.with...1.stages.StageCoach.problem.with...2.stages."},
        {"C(## ,## ,K)  =", {1.0F, 2.0F, 3.0F}, "C(.1.,.2.,K)..=C(.3.,"},
        // Fewer values than fields: the walk stops before the field that gets none.
        {"C(## ,## ,K)  =", {1.0F}, "C(.1.,"},
        // Without fields each value writes the whole text once; no value, nothing at all.
        {"abc", {1.0F, 2.0F}, "abcabc"},
        {"Stage ##  : ", {}, ""},
    };
    for (const auto& c : cases) {
        // A new channel for each row, so that the counts below belong to that row alone.
        RecordingChannel channel;
        printTemplate(channel, NumericTemplate(c.tmpl), c.values);
        EXPECT_TRUE(channel.items.empty());
        EXPECT_EQ(channel.lineEnds, 0);
        // An empty list must cause no call at all, not a call with empty text. ASSERT ends the
        // test on a wrong count, so front() below is never reached with an empty vector.
        ASSERT_EQ(channel.templateTexts.size(), c.values.empty() ? 0U : 1U) << c.tmpl;
        if (!c.values.empty()) {
            EXPECT_EQ(blanksShown(channel.templateTexts.front()), c.text) << c.tmpl;
        }
    }
}

// One value of a known type takes the walk a list of that one value takes, with or without a
// field for it.
TEST(NumericTemplate, OneValueFillsAsAListOfOneValue) {
    const struct {
        const char* tmpl;
        TemplateValue value;
        const char* text;
    } cases[] = {
        {"abc", 1.5F, "abc"},
        {"abc", std::int16_t{2}, "abc"},
        {"C(## ,## ,K)  =", 3.0F, "C(.3.,"},
        {"####.## ", 12345.6F, "%12345.60."},
        {" ##   ", std::int16_t{-10}, ".%-10..."},
        {" ##   ", std::int16_t{-9}, ".-9..."},
    };
    for (const auto& c : cases) {
        const NumericTemplate tmpl(c.tmpl);
        // The visit hands over the bare float or integer, so the overload for a known type is
        // called and not the one for a list.
        std::visit([&](auto value) { EXPECT_EQ(blanksShown(fillTemplate(tmpl, value)), c.text); },
                   c.value);
        // The span covers the row's own variant as a list of length one.
        EXPECT_EQ(blanksShown(fillTemplate(tmpl, std::span<const TemplateValue>(&c.value, 1))),
                  c.text);
    }
}

// One integer position of the field is kept for the sign, which shows as a blank when the value is
// positive. With three positions, two digits are left: -9876543 is 98.76543E+05 and shows as
// "%-99E+05". 99999999.0F is already 100000000 as a float, hence 10.0E+07.
TEST(NumericTemplate, ExponentFormKeepsOneMantissaDigitLessThanTheField) {
    const struct {
        NumericField field;
        float value;
        const char* text;
    } cases[] = {
        {{2, false, 0}, 1234567.0F, "%.1E+06"},
        {{2, false, 0}, -123456.0F, "%-1E+05"},
        {{3, false, 0}, -9876543.0F, "%-99E+05"},
        {{3, true, 1}, 99999999.0F, "%.10.0E+07"},
        // Rounded once from the value's own digits (1499999.5 is nearer 1E+06), not first to
        // the units and then again.
        {{2, false, 0}, -1499999.5F, "%-1E+06"},
        // One position: still one mantissa digit.
        {{1, false, 0}, 123456.0F, "%.1E+05"},
        // The widened form stops one position short of this.
        {{2, false, 0}, -12345.0F, "%-12345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blanksShown(formatField(c.field, c.value)), c.text) << "value " << c.value;
    }
}

TEST(NumericTemplate, IntegerAndFloatOfTheSameNumberShowTheSame) {
    const NumericField fields[] = {{2, false, 0}, {3, false, 0}, {4, true, 2}, {1, true, 0}};
    for (const NumericField& field : fields) {
        // The counter is an int because a 16-bit one could not pass 32767 to end the loop. Each of
        // these integers is exact as a float, so the cast changes no number. ASSERT stops at the
        // first difference instead of reporting up to 65536 for each field.
        for (int n = -32768; n <= 32767; ++n) {
            const auto integer = static_cast<std::int16_t>(n);
            ASSERT_EQ(formatField(field, integer), formatField(field, static_cast<float>(n)))
                << "number " << n << " in a field of " << field.integerPositions;
        }
    }
}

// These texts carry the "%" mark but are not padded to the width of the field.
TEST(NumericTemplate, NonFiniteValuesShowAPlainMarkedText) {
    const NumericField cost{4, true, 2};
    EXPECT_EQ(formatField(cost, std::numeric_limits<float>::infinity()), "%INF");
    EXPECT_EQ(formatField(cost, -std::numeric_limits<float>::infinity()), "%-INF");
    EXPECT_EQ(formatField(cost, std::numeric_limits<float>::quiet_NaN()), "%NAN");
    // Inside a template the literals around the field are still written as usual.
    EXPECT_EQ(printed(NumericTemplate("C(## ,"), {std::nanf("")}), "C(%NAN.,");
}

// Fields of every shape: without integer positions, without decimals, none at all, and with
// up to 24 decimals, where the 16 digits of the value's decimal form run out. A value rounds half
// up on its magnitude from the value as it is held, and a value that rounds to zero keeps its
// sign.
TEST(NumericTemplate, FieldsOfEveryShapeRoundTheValueAsHeld) {
    const struct {
        NumericField field;
        TemplateValue value;
        const char* text;
    } cases[] = {
        {{0, true, 3}, 0.5F, ".500"},
        {{0, true, 3}, 0.0625F, ".063"},
        {{0, true, 3}, 0.0F, ".000"},
        {{0, true, 3}, -0.5F, "%-.500"},
        {{0, false, 0}, 0.0F, ""},
        {{0, false, 0}, 7.0F, "%7"},
        {{1, false, 0}, 0.0F, "0"},
        {{1, false, 0}, -0.4F, "-"},
        {{1, false, 0}, -3.0F, "%-3"},
        {{1, false, 0}, 9.5F, "%10"},
        {{1, true, 0}, 0.5F, "1."},
        {{1, true, 0}, -0.5F, "%-1."},
        {{2, false, 0}, 2.5F, ".3"},
        {{2, false, 0}, -2.5F, "-3"},
        {{2, false, 0}, 3.5F, ".4"},
        {{2, false, 0}, -0.5F, "-1"},
        {{2, true, 1}, 0.05F, ".0.1"},
        {{2, true, 1}, -0.05F, "-0.1"},
        {{2, true, 1}, 99.95F, "99.9"},
        {{2, true, 1}, 99.96F, "%100.0"},
        {{3, true, 7}, -1e-30F, ".-0.0000000"},
        {{4, true, 5}, 0.000005F, "...0.00000"},
        {{6, true, 9}, 0.1F, ".....0.100000001"},
        {{6, true, 9}, 9999.995F, "..9999.995117188"},
        {{6, true, 9}, std::int16_t{-32768}, "-32768.000000000"},
        {{5, true, 24}, 0.1F, "....0.100000001490116100000000"},
        {{5, true, 24}, std::int16_t{-7}, "...-7.000000000000000000000000"},
        {{4, true, 2}, std::numeric_limits<float>::denorm_min(), "...0.00"},
        {{4, true, 2}, 8589934592.0F, "%.858.99E+07"},
        {{4, true, 5}, 1e10F, "%.100.00000E+08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blanksShown(formatField(c.field, c.value)), c.text)
            << "a field of " << c.field.integerPositions << "." << c.field.decimalPositions;
    }
}

}  // namespace
}  // namespace wayp
