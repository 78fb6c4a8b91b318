#include "files/device_table.h"

#include <gtest/gtest.h>

#include <string>

namespace wayp {
namespace {

// What a device name gives in one direction: the host path it opens, "inside" for a device
// served by the program itself, or the failure number.
std::string outcome(const DeviceRule& rule, bool forWriting) {
    if (!(forWriting ? rule.writable : rule.readable)) {
        return std::to_string(static_cast<int>(rule.refusal));
    }
    return rule.hostPath.empty() ? "inside" : std::string(rule.hostPath);
}

struct DeviceRow {
    DeviceName name;
    const char* asDataFile;
    const char* asResultFile;
};

constexpr DeviceRow DEVICES[] = {
    {DeviceName::Kybd, "inside", "54"},
    {DeviceName::Scrn, "54", "inside"},
    {DeviceName::Cons, "54", "/dev/tty"},
    {DeviceName::Com1, "/dev/ttyS0", "/dev/ttyS0"},
    {DeviceName::Com2, "/dev/ttyS1", "/dev/ttyS1"},
    {DeviceName::Lpt1, "54", "/dev/lp0"},
    {DeviceName::Lpt2, "54", "/dev/lp1"},
    {DeviceName::Lpt3, "54", "/dev/lp2"},
    {DeviceName::Pipe, "68", "68"},
};

TEST(DeviceTable, EveryDeviceServesItsDirectionsAndRefusesTheOthers) {
    for (const DeviceRow& row : DEVICES) {
        const DeviceRule& rule = deviceRule(row.name);
        EXPECT_EQ(rule.name, row.name);
        const int index = static_cast<int>(row.name);
        EXPECT_EQ(outcome(rule, false), row.asDataFile) << "device " << index;
        EXPECT_EQ(outcome(rule, true), row.asResultFile) << "device " << index;
    }
}

}  // namespace
}  // namespace wayp
