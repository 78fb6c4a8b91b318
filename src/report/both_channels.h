#pragma once

#include <string_view>

#include "numbers/numeric_template.h"

namespace wayp {

// Which channel takes a call for both first; the report's order decides what each holds when a
// write to one fails part-way.
enum class Lead : unsigned char { ResultFile, Console };

// The result file and the console as the report writes to both: each call goes to the two, the
// lead first.
template <class File, class Console>
class BothChannels {
  public:
    BothChannels(File& file, Console& console) : file_(file), console_(console) {}

    void writeTemplateText(Lead lead, std::string_view text) {
        if (lead == Lead::ResultFile) {
            file_.writeTemplateText(text);
            console_.writeTemplateText(text);
        } else {
            console_.writeTemplateText(text);
            file_.writeTemplateText(text);
        }
    }
    // The template filled with `values`, filled once for both.
    template <class... Values>
    void writeTemplate(Lead lead, const NumericTemplate& tmpl, Values... values) {
        writeTemplateText(lead, fillTemplateWith(tmpl, values...));
    }
    void writeItem(Lead lead, std::string_view text) {
        if (lead == Lead::ResultFile) {
            file_.writeItem(text);
            console_.writeItem(text);
        } else {
            console_.writeItem(text);
            file_.writeItem(text);
        }
    }
    // Each channel's row closes with an empty plain item and a line end, the lead's first.
    void closeRows(Lead lead) {
        if (lead == Lead::ResultFile) {
            closeRow(file_);
            closeRow(console_);
        } else {
            closeRow(console_);
            closeRow(file_);
        }
    }

  private:
    template <class Channel>
    static void closeRow(Channel& channel) {
        channel.writeItem("");
        channel.endLine();
    }

    File& file_;
    Console& console_;
};

}  // namespace wayp
