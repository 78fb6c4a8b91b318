/*
 * Passes file calls on to a real file system unless a planned fault steps in. Opens, creates,
 * reads, writes, truncates and closes first go through `next`, which counts the call within its
 * kind and looks for a fault with that number; what was asked and what was answered then joins the
 * record. A fault has to be planned before its call comes, since a number once passed does not
 * return.
 */
#include "support/fault_plan.h"

#include <algorithm>

namespace wayp::testing {

void FaultPlan::fail(FileCall call, int nth, int error) {
    // `taken` stays empty, which is how `write` tells a failing call from a shortened one.
    faults_.push_back({call, nth, error, std::nullopt});
}

void FaultPlan::shortenWrite(int nth, std::size_t taken) {
    faults_.push_back({FileCall::Write, nth, 0, taken});
}

void FaultPlan::substitute(std::string path, std::string replacement) {
    substitutes_.emplace_back(std::move(path), std::move(replacement));
}

std::vector<std::size_t> FaultPlan::writeSizes() const {
    std::vector<std::size_t> sizes;
    for (const FileCallRecord& call : calls_) {
        if (call.call == FileCall::Write) {
            sizes.push_back(call.size);
        }
    }
    return sizes;
}

int FaultPlan::count(FileCall call) const {
    // The enumerator's value is the index, so `counts_` needs a slot for each kind in FileCall.
    return counts_[static_cast<int>(call)];
}

const FaultPlan::Fault* FaultPlan::next(FileCall call) {
    // The count rises whether or not a fault matches: with a fault on read 2, read 1 passes, read
    // 2 fails and read 3 passes again. If two faults name the same call, the one planned first is
    // used.
    const int nth = ++counts_[static_cast<int>(call)];
    const auto found = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& fault) {
        return fault.call == call && fault.nth == nth;
    });
    return found == faults_.end() ? nullptr : &*found;
}

DirectoryResult FaultPlan::currentDirectory() {
    // A planned error goes before a planned directory; an error of 0 means none is planned.
    if (currentDirectoryError_ != 0) {
        return {{}, currentDirectoryError_};
    }
    if (currentDirectory_) {
        return {*currentDirectory_, 0};
    }
    return real_.currentDirectory();
}

OpenResult FaultPlan::open(const std::string& path, bool forWriting) {
    const Fault* fault = next(FileCall::Open);
    OpenResult opened{-1, fault != nullptr ? fault->error : 0};
    if (fault == nullptr) {
        std::string target = path;
        // Compares with the path asked for, not with the target found so far, so replacements do
        // not chain, and the last one given for a path wins.
        for (const auto& [from, to] : substitutes_) {
            if (from == path) {
                target = to;
            }
        }
        opened = forWriting ? real_.openForWriting(target) : real_.openForReading(target);
    }
    calls_.push_back({FileCall::Open, path, 0, 0, opened.error});
    return opened;
}

OpenResult FaultPlan::openForReading(const std::string& path) {
    return open(path, false);
}

OpenResult FaultPlan::openForWriting(const std::string& path) {
    return open(path, true);
}

int FaultPlan::createEmptyFile(const std::string& path) {
    const Fault* fault = next(FileCall::Create);
    const int error = fault != nullptr ? fault->error : real_.createEmptyFile(path);
    calls_.push_back({FileCall::Create, path, 0, 0, error});
    return error;
}

TransferResult FaultPlan::read(FileHandle file, char* buffer, std::size_t capacity) {
    const Fault* fault = next(FileCall::Read);
    const TransferResult got =
        fault != nullptr ? TransferResult{0, fault->error} : real_.read(file, buffer, capacity);
    calls_.push_back({FileCall::Read, {}, capacity, got.count, got.error});
    return got;
}

TransferResult FaultPlan::write(FileHandle file, const char* bytes, std::size_t size) {
    const Fault* fault = next(FileCall::Write);
    TransferResult written;
    // The min keeps a `taken` above `size` from reading past the caller's bytes. With size 10 and
    // `taken` 4, the real file is offered 4 bytes while the record still shows 10 as the size.
    if (fault != nullptr && fault->taken) {
        written = real_.write(file, bytes, std::min(size, *fault->taken));
    } else if (fault != nullptr) {
        written = {0, fault->error};
    } else {
        written = real_.write(file, bytes, size);
    }
    calls_.push_back({FileCall::Write, {}, size, written.count, written.error});
    return written;
}

int FaultPlan::truncateToZero(FileHandle file) {
    const Fault* fault = next(FileCall::Truncate);
    const int error = fault != nullptr ? fault->error : real_.truncateToZero(file);
    calls_.push_back({FileCall::Truncate, {}, 0, 0, error});
    return error;
}

int FaultPlan::close(FileHandle file) {
    const Fault* fault = next(FileCall::Close);
    // Comes before the fault is looked at, so that a planned failure does not leak the real
    // handle; the planned error then replaces the real result.
    const int realError = real_.close(file);
    const int error = fault != nullptr ? fault->error : realError;
    calls_.push_back({FileCall::Close, {}, 0, 0, error});
    return error;
}

}  // namespace wayp::testing
