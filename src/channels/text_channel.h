#pragma once

#include <string_view>

namespace wayp {

// A destination of report text: the console or the result file. Bytes are code page 437.
class TextChannel {
  public:
    virtual ~TextChannel() = default;

    // A plain item: moved to a new line first when it does not fit in the rest of this one.
    virtual void writeItem(std::string_view text) = 0;
    // Bytes a numeric template produced: never moved, only wrapped at the console's edge.
    virtual void writeTemplateText(std::string_view text) = 0;
    virtual void endLine() = 0;
};

}  // namespace wayp
