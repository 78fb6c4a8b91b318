/*
 * Strips at most one blank from each end of the free-format number, leaving a minus sign in place.
 */
#include "views/view_text.h"

#include "numbers/free_format.h"

namespace wayp {

std::string costText(float cost) {
    std::string text(formatFreeNumber(cost).view());
    if (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace wayp
