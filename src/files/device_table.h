#pragma once

#include <string_view>

#include "failure/failure_code.h"
#include "files/file_names.h"

namespace wayp {

// What stands behind a named device on this host.
enum class DeviceKind {
    Keyboard,  // the keyboard device of the run, read as an entry is read
    Screen,    // the console channel: the report is shown a second time
    Terminal,  // the terminal written directly, or through the console when it draws there
    Serial,    // a serial port, whose lines end with CR alone
    Printer,
    None,  // no such device on this host
};

// One row of the device table: where a device name leads and which direction it serves.
struct DeviceRule {
    DeviceName name;
    DeviceKind kind;
    // The host device opened for it; empty where the device is served inside the program.
    std::string_view hostPath;
    bool readable;
    bool writable;
    // Raised when the device is named for a direction it does not serve.
    FailureCode refusal;
};

// The row of `name`. Every device name has one.
const DeviceRule& deviceRule(DeviceName name);

}  // namespace wayp
