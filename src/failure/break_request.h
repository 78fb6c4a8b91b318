#pragma once

namespace wayp {

// Ctrl-C or Ctrl-Break while a name is typed. Like a RunError it is caught only at the top of
// the program, which ends the run with "*Break*".
struct BreakRequest {};

}  // namespace wayp
