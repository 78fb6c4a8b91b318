#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

#include "keys/key.h"
#include "keys/key_source.h"

namespace wayp::testing {

// Keys to script: a text is its bytes, one key each.
struct Piece {
    Piece(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            keys.push_back(Key::ofByte(static_cast<unsigned char>(*c)));
        }
    }
    Piece(Key key) : keys{key} {}
    std::vector<Key> keys;
};

inline std::vector<Key> script(std::initializer_list<Piece> pieces) {
    std::vector<Key> keys;
    for (const Piece& piece : pieces) {
        keys.insert(keys.end(), piece.keys.begin(), piece.keys.end());
    }
    return keys;
}

// Keys from a script, with a look at the editor or the screen before each (`next` is then the
// key about to be read); the end of the script is the end of input.
class ScriptedKeys : public KeySource {
  public:
    Key readKey() override {
        if (beforeEachKey) {
            beforeEachKey();
        }
        if (next >= keys.size()) {
            return Key::named(KeyCode::EndOfInput);
        }
        return keys[next++];
    }
    void discardTypeahead() override { ++discards; }

    std::vector<Key> keys;
    std::size_t next = 0;
    int discards = 0;
    std::function<void()> beforeEachKey;
};

}  // namespace wayp::testing
