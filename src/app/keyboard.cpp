#include "app/keyboard.h"

#include <cstdlib>
#include <utility>

#include "app/typed_answer.h"
#include "entry/line_editor.h"
#include "platform/posix_keyboard.h"
#include "platform/raw_mode.h"
#include "platform/stream_key_source.h"

namespace wayp {

Keyboard::Keyboard(const Terminal& terminal, const ConsoleSetup& setup, StandardStreams& streams,
                   ConsoleChannel& console, std::function<void()> windowEvent)
    : console_(console), setup_(setup), terminal_(&terminal) {
    if (setup.keysFromTerminal && !terminal.present()) {
        inputTerminal_.emplace(0, TerminalFacts{{}, false, isAddressableTerm(std::getenv("TERM"))});
        terminal_ = &*inputTerminal_;
    }
    if (setup.keysFromTerminal) {
        // Keys are decoded on any terminal: Left must never arrive as Esc and "[D".
        keys_ = std::make_unique<PosixKeyboard>(0, terminal_->eraseByte(), true, terminal_->utf8(),
                                                std::move(windowEvent));
    } else {
        keys_ = std::make_unique<StreamKeySource>(streams);
    }
}

std::string Keyboard::editLine() {
    return editLineWith(*keys_);
}

std::string Keyboard::editLineWith(KeySource& keys) {
    // The terminal is raw only while a name is edited or a key awaited.
    RawMode raw(*terminal_);
    LineEditor editor(console_, keys, setup_.echoOnScreen);
    return editor.editLine();
}

LineEditing Keyboard::answerFirst(std::string answer) {
    // The flag lives in the closure, so the first call types the given answer and each later call
    // reads the keys.
    return [this, answer = std::move(answer), given = true]() mutable {
        if (!given) {
            return editLine();
        }
        given = false;
        // Read as the keyboard reads typed characters: as UTF-8 where the terminal sends it.
        TypedAnswer keys(answer, setup_.keysFromTerminal && terminal_->utf8());
        return editLineWith(keys);
    };
}

NameEditing Keyboard::nameEditing(const std::vector<std::string>& givenNames) {
    const LineEditing typed = [this] { return editLine(); };
    NameEditing editing{typed, typed};
    if (!givenNames.empty()) {
        editing.dataName = answerFirst(givenNames[0]);
    }
    if (givenNames.size() > 1) {
        editing.resultName = answerFirst(givenNames[1]);
    }
    return editing;
}

KeyboardDevice::TerminalKeyReader Keyboard::terminalKeyReader() {
    if (!setup_.keysFromTerminal) {
        // An empty function, so the receiver has to test it before calling.
        return {};
    }
    return [this] {
        RawMode raw(*terminal_);
        return keys_->readKey();
    };
}

void Keyboard::awaitKey() {
    RawMode raw(*terminal_);
    keys_->discardTypeahead();
    // A resize is no key press.
    while (keys_->readKey().code == KeyCode::WindowChanged) {
    }
}

}  // namespace wayp
