#include "files/file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "failure/run_error.h"

namespace wayp {
namespace {

// The path that checkFileName gives, or "#<failure number>" when it refuses the name.
std::string outcome(std::string_view name, std::string_view currentDirectory) {
    try {
        const FileName checked = checkFileName(name, currentDirectory);
        EXPECT_FALSE(checked.device.has_value()) << name;
        return checked.path;
    } catch (const RunError& error) {
        return "#" + std::to_string(error.code());
    }
}

struct NameCase {
    std::string name;
    std::string currentDirectory;
    std::string expected;
};

const std::string LONG_DIRECTORY = "/" + std::string(120, 'd');

const NameCase CASES[] = {
    // The current directory, both separators, "." and "..", case kept.
    {"wayp.dat", "/home/u", "/home/u/wayp.dat"},
    {"Data.DAT", "/home/u", "/home/u/Data.DAT"},
    {"sub\\x.dat", "/home/u", "/home/u/sub/x.dat"},
    {"\\abs\\x", "/home/u", "/abs/x"},
    {"/abs/x", "", "/abs/x"},
    {"./a/./b", "/home/u", "/home/u/a/b"},
    {"a//b/", "/home/u", "/home/u/a/b"},
    {"..\\x.dat", "/home/u", "/home/x.dat"},
    {"..\\x.dat", "/", "#64"},
    {"a/../../../x", "/home/u", "/x"},
    {"/..", "/home/u", "#64"},
    {"../../..", "/home/u", "#64"},
    {"", "/home/u", "/home/u"},
    {"/", "/home/u", "/"},
    // No eight-character rule; a blank is a name's byte like any other.
    {"verylongname", "/h", "/h/verylongname"},
    {"verylongname.dat", "/h", "/h/verylongname.dat"},
    {"a b", "/h", "/h/a b"},
    // Dots: one per component, except the component "..".
    {".hidden", "/h", "/h/.hidden"},
    {"a.", "/h", "/h/a."},
    {"a.b.c", "/h", "#64"},
    {"a..b", "/h", "#64"},
    {"...", "/h", "#64"},
    {"a.b.", "/h", "#64"},
    {".a.", "/h", "#64"},
    {"x.d/y", "/h", "/h/x.d/y"},
    {"x.d.e/y", "/h", "#64"},
    // Refused bytes and wildcards.
    {"data+1.dat", "/h", "#64"},
    {"ab\"d", "/h", "#64"},
    {"ab,d", "/h", "#64"},
    {"ab:d", "/h", "#64"},
    {"ab;d", "/h", "#64"},
    {"ab<d", "/h", "#64"},
    {"ab=d", "/h", "#64"},
    {"ab>d", "/h", "#64"},
    {"ab[d", "/h", "#64"},
    {"ab]d", "/h", "#64"},
    {"ab|d", "/h", "#64"},
    {"*.dat", "/h", "#64"},
    {"a?", "/h", "#64"},
    {":x", "/h", "#64"},
    {"ab\td", "/h", "#64"},
    {"ab\x1F", "/h", "#64"},
    {std::string("a\0b", 3), "/h", "#64"},
    {"ab\x7F", "/h", "#64"},
    {"caf\xC3\xA9", "/h", "#64"},
    {"ab\xFF", "/h", "#64"},
    // Drives: the host has none.
    {"c:x", "/h", "#68"},
    {"C:\\x.dat", "/h", "#68"},
    {"a:", "/h", "#68"},
    // A name from the current directory when the host cannot give one.
    {"x.dat", "", "#68"},
    // Not a device: no colon, or not one of the names.
    {"KYBD", "/h", "/h/KYBD"},
    {"LPT4:", "/h", "#64"},
    {"kybd.dat", "/h", "/h/kybd.dat"},
    // The length limit counts the whole absolute path, its leading "/" included.
    {std::string(128, 'n'), "/", "/" + std::string(128, 'n')},
    {std::string(129, 'n'), "/", "#64"},
    {"1234567", LONG_DIRECTORY, LONG_DIRECTORY + "/1234567"},
    {"12345678", LONG_DIRECTORY, "#64"},
    // Every typed component must land within the limit: a ".." that would take a long one
    // away again comes too late, and so does a "." past the end.
    {std::string(130, 'a') + "/../y", "/", "#64"},
    {std::string(120, 'a') + "/../y", "/", "/y"},
    {"../y", "/" + std::string(140, 'd'), "#64"},
    {std::string(126, 'n') + "/./x", "/", "/" + std::string(126, 'n') + "/x"},
    {std::string(127, 'n') + "/./x", "/", "#64"},
};

TEST(FileNames, EachRuleGivesItsPathOrFailure) {
    for (const NameCase& c : CASES) {
        EXPECT_EQ(outcome(c.name, c.currentDirectory), c.expected)
            << "name \"" << c.name << "\" in " << c.currentDirectory;
    }
}

struct DeviceCase {
    std::string_view name;
    DeviceName device;
    std::string_view option;
};

constexpr DeviceCase DEVICES[] = {
    {"KYBD:", DeviceName::Kybd, ""},
    {"kybd:", DeviceName::Kybd, ""},
    {"Scrn:", DeviceName::Scrn, ""},
    {"CONS:", DeviceName::Cons, ""},
    {"com1:9600,N,8,1", DeviceName::Com1, "9600,N,8,1"},
    {"COM2:", DeviceName::Com2, ""},
    {"LPT1:", DeviceName::Lpt1, ""},
    {"lpt2:", DeviceName::Lpt2, ""},
    {"LpT3:x", DeviceName::Lpt3, "x"},
    {"pipe:", DeviceName::Pipe, ""},
};

TEST(FileNames, DeviceNamesInEitherCaseComeBeforeEveryOtherRule) {
    for (const DeviceCase& c : DEVICES) {
        // No current directory: a device needs none.
        const FileName checked = checkFileName(c.name, "");
        ASSERT_TRUE(checked.device.has_value()) << c.name;
        EXPECT_EQ(*checked.device, c.device) << c.name;
        EXPECT_EQ(checked.deviceOption, c.option) << c.name;
        EXPECT_TRUE(checked.path.empty()) << c.name;
    }
}

TEST(FileNames, EverySingleByteNameGivesAPathOrBadFileName) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string name(1, static_cast<char>(byte));
        const std::string result = outcome(name, "/h");
        EXPECT_TRUE(result == "#64" || result.rfind('/', 0) == 0) << byte << ": " << result;
    }
}

}  // namespace
}  // namespace wayp
