/*
 * Maps each device name to a fixed row saying what stands behind it on the host, which directions
 * it serves and how a wrong direction is refused.
 */
#include "files/device_table.h"

#include <algorithm>
#include <array>

namespace wayp {
namespace {

constexpr FailureCode MODE = FailureCode::BadFileMode;
constexpr FailureCode UNAVAILABLE = FailureCode::DeviceUnavailable;

constexpr std::array<DeviceRule, 9> DEVICES{{
    // name, kind, host path, readable, writable, refusal
    {DeviceName::Kybd, DeviceKind::Keyboard, "", true, false, MODE},
    {DeviceName::Scrn, DeviceKind::Screen, "", false, true, MODE},
    {DeviceName::Cons, DeviceKind::Terminal, "/dev/tty", false, true, MODE},
    {DeviceName::Com1, DeviceKind::Serial, "/dev/ttyS0", true, true, MODE},
    {DeviceName::Com2, DeviceKind::Serial, "/dev/ttyS1", true, true, MODE},
    {DeviceName::Lpt1, DeviceKind::Printer, "/dev/lp0", false, true, MODE},
    {DeviceName::Lpt2, DeviceKind::Printer, "/dev/lp1", false, true, MODE},
    {DeviceName::Lpt3, DeviceKind::Printer, "/dev/lp2", false, true, MODE},
    {DeviceName::Pipe, DeviceKind::None, "", false, false, UNAVAILABLE},
}};

}  // namespace

const DeviceRule& deviceRule(DeviceName name) {
    // The result is used without a test for the end, so a new DeviceName needs its row before it
    // is looked up. The reference is into static storage and stays valid.
    return *std::find_if(DEVICES.begin(), DEVICES.end(),
                         [name](const DeviceRule& rule) { return rule.name == name; });
}

}  // namespace wayp
