#pragma once

#include "keys/key.h"

namespace wayp {

// Where the line editor's keys come from: the terminal, or standard input byte by byte.
class KeySource {
  public:
    virtual ~KeySource() = default;

    // Waits for the next key; EndOfInput once there is nothing more to read.
    virtual Key readKey() = 0;
    // Drops keys typed ahead and not yet read.
    virtual void discardTypeahead() = 0;
};

}  // namespace wayp
