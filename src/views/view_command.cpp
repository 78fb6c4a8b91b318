#include "views/view_command.h"

namespace wayp {

// Not built yet: no view is written.
int runView(ViewKind, const std::string&) { return 0; }

}  // namespace wayp
