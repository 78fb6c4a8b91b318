/*
 * Checks, from a table of entries, that takeEntryField gives the text of an entry's single field,
 * or nullopt when the entry does not hold exactly one.
 */
#include "fields/entry_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wayp {
namespace {

struct EntryCase {
    std::string entry;
    std::optional<std::string> field;  // nullopt: refused
};

class TakeEntryField : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TakeEntryField, SplitsOffTheOneField) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(takeEntryField(c.entry), c.field) << ::testing::PrintToString(c.entry);
}

// Blanks, tabs and line feeds before the field are dropped, but after unquoted text only blanks
// are, so "x\t " keeps its tab. Quotes protect commas and blanks, and a missing closing quote is
// accepted; after a closing quote, further text or a comma is refused.
INSTANTIATE_TEST_SUITE_P(
    All, TakeEntryField,
    ::testing::Values(EntryCase{"", ""}, EntryCase{"     ", ""}, EntryCase{"\"\"", ""},
                      EntryCase{"\"", ""}, EntryCase{"  a b  ", "a b"}, EntryCase{"AbC", "AbC"},
                      EntryCase{" \t\nx", "x"}, EntryCase{"x\t", "x\t"}, EntryCase{"x\t ", "x\t"},
                      EntryCase{"a,b", std::nullopt}, EntryCase{"a,", std::nullopt},
                      EntryCase{",", std::nullopt}, EntryCase{"\"a,b\"", "a,b"},
                      EntryCase{"\"ab\" c", std::nullopt}, EntryCase{"\"ab\",", std::nullopt},
                      EntryCase{"\"ab\" \t\n", "ab"}, EntryCase{"\"a,b", "a,b"},
                      EntryCase{"ab\"c", "ab\"c"}, EntryCase{" \t\"  x  \"", "  x  "},
                      EntryCase{"\xC4\xB3 ", "\xC4\xB3"}));

}  // namespace
}  // namespace wayp
