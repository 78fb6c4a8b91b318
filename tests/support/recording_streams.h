#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/standard_streams.h"

namespace wayp::testing {

// Standard streams that read from a string and record what is written and flushed.
class RecordingStreams : public StandardStreams {
  public:
    explicit RecordingStreams(std::string input = {}, bool inputIsConsole = false,
                              bool outputIsConsole = false)
        : input_(std::move(input)),
          inputConsole_(inputIsConsole),
          outputConsole_(outputIsConsole) {}

    bool inputIsConsole() const override { return inputConsole_; }
    bool outputIsConsole() const override { return outputConsole_; }
    std::optional<unsigned char> readInputByte() override {
        if (position_ >= input_.size()) {
            return std::nullopt;
        }
        return static_cast<unsigned char>(input_[position_++]);
    }
    bool inputFailed() const override { return failAtEnd_ && position_ >= input_.size(); }
    // The input ends by a read error instead of its end.
    void failAtEnd() { failAtEnd_ = true; }
    // The next write or flush fails with `error` (the bytes are recorded all the same).
    void failOutput(int error) { outputError_ = error; }
    int flushOutput() override {
        if (!pending_.empty()) {
            output_ += pending_;
            pending_.clear();
            ++flushes_;
        }
        return takeOutputError();
    }

    // Everything written, flushed or not.
    std::string written() const { return output_ + pending_; }
    const std::string& flushed() const { return output_; }
    int flushes() const { return flushes_; }

  private:
    // No room is ever set aside, so every write comes here.
    int writeOutputPastRoom(std::string_view bytes) override {
        pending_ += bytes;
        return takeOutputError();
    }
    int takeOutputError() {
        const int error = outputError_;
        outputError_ = 0;
        return error;
    }

    std::string input_;
    std::size_t position_ = 0;
    bool inputConsole_;
    bool outputConsole_;
    std::string output_;
    std::string pending_;
    int flushes_ = 0;
    bool failAtEnd_ = false;
    int outputError_ = 0;
};

}  // namespace wayp::testing
