#pragma once

#include "keys/key_source.h"
#include "platform/standard_streams.h"

namespace wayp {

// The keys of a standard input that is not the terminal: each byte is the key of its code,
// with no sequences and no erase character.
class StreamKeySource : public KeySource {
  public:
    explicit StreamKeySource(StandardStreams& streams) : streams_(streams) {}

    // The key of the next byte; EndOfInput at the end of standard input. A read that fails
    // raises "Device I/O error", as the keyboard device does.
    Key readKey() override;
    // A file or a pipe has no typeahead to drop.
    void discardTypeahead() override {}

  private:
    StandardStreams& streams_;
};

}  // namespace wayp
