#pragma once

#include <string_view>

#include "text/text_channel.h"

namespace wayp::testing {

// Passes every call on to another channel: the report then writes to the run's own channels
// call by call, as it does to any channel that cannot take a row whole.
class ForwardingChannel : public TextChannel {
  public:
    explicit ForwardingChannel(TextChannel& to) : to_(to) {}

    void writeItem(std::string_view text) override { to_.writeItem(text); }
    void writeTemplateText(std::string_view text) override { to_.writeTemplateText(text); }
    void endLine() override { to_.endLine(); }

  private:
    TextChannel& to_;
};

}  // namespace wayp::testing
