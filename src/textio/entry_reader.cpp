/*
 * Asks for one entry at the console and repeats the prompt until takeEntryField yields a field;
 * the number of attempts has no limit, so a caller gets back only an accepted field.
 */
#include "textio/entry_reader.h"

#include <optional>

#include "textio/entry_field.h"

namespace wayp {

std::string readEntry(ConsoleChannel& console, const LineEditing& editLine,
                      std::string_view prompt) {
    for (;;) {
        console.writeItem(prompt);
        console.writeItem("? ");
        console.present();
        const std::string entry = editLine();
        console.endLine();
        if (std::optional<std::string> field = takeEntryField(entry)) {
            return *field;
        }
        console.endLine();
        console.writeItem("Redo from start");
        console.endLine();
    }
}

}  // namespace wayp
