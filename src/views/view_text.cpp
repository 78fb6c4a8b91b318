/*
 * Gives the views one common way to write costs and labels and to turn a route's node numbers into
 * labels.
 */
#include "views/view_text.h"

#include "numbers/free_format.h"

namespace wayp {

std::string costText(float cost) {
    std::string text(formatFreeNumber(cost).view());
    if (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    // Checked afresh, because removing the front blank may have left nothing.
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

std::string labelText(std::int16_t label) {
    return std::to_string(label);
}

std::vector<std::int16_t> routeLabels(const SolutionModel& model, const ModelRoute& route) {
    std::vector<std::int16_t> labels;
    for (std::size_t s = 0; s < route.size(); ++s) {
        // Route entries count nodes from 1, hence the 1 taken off.
        labels.push_back(model.stages[s][static_cast<std::size_t>(route[s] - 1)].label);
    }
    return labels;
}

}  // namespace wayp
