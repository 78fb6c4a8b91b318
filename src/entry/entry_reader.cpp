#include "entry/entry_reader.h"

#include <optional>

#include "fields/entry_field.h"

namespace wayp {

std::string readEntry(ConsoleChannel& console, const LineEditing& editLine,
                      std::string_view prompt) {
    for (;;) {
        // The prompt is not a report item: it goes where the cursor stands and wraps at the
        // edge, never moved to a new line.
        console.writeTemplateText(prompt);
        console.writeTemplateText("? ");
        console.present();
        const std::string entry = editLine();
        console.endLine();
        if (std::optional<std::string> field = takeEntryField(entry)) {
            return *field;
        }
        console.endLine();
        console.writeTemplateText("Redo from start");
        console.endLine();
    }
}

}  // namespace wayp
