#pragma once

#include <cstddef>
#include <string>

#include "keys/key_source.h"
#include "keys/utf8_keys.h"

namespace wayp {

// A name given on the command line, as the keys of typing it and pressing Enter. On a UTF-8
// keyboard the name is read as UTF-8 and each character arrives as its code page 437 byte,
// as typed characters do; one that code page 437 cannot show arrives as 0xFE, so the name
// check refuses the name instead of opening another file.
class TypedAnswer : public KeySource {
  public:
    TypedAnswer(std::string answer, bool utf8);

    // The keys of the answer, then Enter; EndOfInput after that.
    Key readKey() override;
    void discardTypeahead() override {}

  private:
    std::string answer_;
    bool utf8_;
    std::size_t next_ = 0;
    Utf8Keys characters_;
    bool entered_ = false;
};

}  // namespace wayp
