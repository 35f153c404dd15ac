#pragma once

#include <iosfwd>

#include "dto/i_printer.h"

namespace dto {

// Writes a record as a human-readable, tab-indented dump: one scalar or bracket per line, a key and
// " : " before its value, strings and keys unquoted. Reusable for several records on one stream.
class StreamPrinter : public IPrinter {
public:
    // Writes to the stream, which must outlive the printer.
    explicit StreamPrinter(std::ostream& stream);
    void openObject() override;
    void closeObject() override;
    void openArray() override;
    void closeArray() override;
    void printKey(const std::string& key) override;
    void printValue(const Variant& value) override;

private:
    // One tab per depth level, but only at the start of a line.
    void indent();
    void open(const char* bracket);
    void close(const char* bracket);

    std::ostream& stream_;
    // Open objects and arrays around the next event.
    int depth_ = 0;
    // Whether the next text starts a new line.
    bool atLineStart_ = false;
};

}  // namespace dto
