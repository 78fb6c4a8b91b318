#pragma once

#include <string_view>

#include "platform/screen.h"

namespace wayp {

// The screen when there is no terminal, or one that cannot be addressed: it keeps the size
// the console counts with and draws nothing. On a terminal that cannot be addressed
// (`bellFd`), the bell still sounds.
class NullScreen : public Screen {
  public:
    explicit NullScreen(int columns = 80, int rows = 25, int bellFd = -1)
        : columns_(columns), rows_(rows), bellFd_(bellFd) {}

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    void writeText(int, int, std::string_view) override {}
    void scrollUp(int, int) override {}
    void blankRows(int, int) override {}
    void moveCursor(int, int) override {}
    void setCursorShape(CursorShape) override {}
    void bell() override;
    void releaseToStream() override {}
    void flush() override {}
    // Nothing is ever drawn, so the console is a stream.
    bool drawable() const override { return false; }

  private:
    int columns_;
    int rows_;
    int bellFd_;
};

}  // namespace wayp
