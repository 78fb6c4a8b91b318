#pragma once

#include <string_view>

namespace wayp {

// A destination of report text: the console or the result file. Bytes are code page 437.
class TextChannel {
  public:
    virtual ~TextChannel() = default;

    // A plain item: moved to a new line first when it does not fit in the rest of this one.
    virtual void writeItem(std::string_view text) = 0;
    // Bytes written where the cursor stands, never moved to a new line, only wrapped at the
    // console's edge: the text of a numeric template, and for that reason also the prompts,
    // "Redo from start", the entries and the text written to CONS:.
    virtual void writeTemplateText(std::string_view text) = 0;
    virtual void endLine() = 0;
};

}  // namespace wayp
