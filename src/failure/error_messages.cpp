#include "failure/error_messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace wayp {
namespace {

// Plain ASCII, without a final period or line end.
constexpr std::array<std::pair<int, std::string_view>, 19> ERROR_MESSAGES{{
    {6, "Overflow"},        {9, "Subscript out of range"},  {13, "Type mismatch"},
    {24, "Device timeout"}, {25, "Device fault"},           {27, "Out of paper"},
    {53, "File not found"}, {54, "Bad file mode"},          {57, "Device I/O error"},
    {61, "Disk full"},      {62, "Input past end of file"}, {64, "Bad file name"},
    {67, "Too many files"}, {68, "Device unavailable"},     {70, "Permission denied"},
    {71, "Disk not ready"}, {72, "Disk-media error"},       {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

std::string_view errorMessage(int code) {
    const auto* found = std::find_if(ERROR_MESSAGES.begin(), ERROR_MESSAGES.end(),
                                     [code](const auto& entry) { return entry.first == code; });
    return found == ERROR_MESSAGES.end() ? std::string_view("Unprintable error") : found->second;
}

}  // namespace wayp
