#include "dto/stream_printer.h"

#include <ostream>

namespace dto {

StreamPrinter::StreamPrinter(std::ostream& stream) : stream_(stream) {}

void StreamPrinter::openObject() {
    open("{");
}

void StreamPrinter::closeObject() {
    close("}");
}

void StreamPrinter::openArray() {
    open("[");
}

void StreamPrinter::closeArray() {
    close("]");
}

void StreamPrinter::printKey(const std::string& key) {
    indent();
    stream_ << key << " : ";
    atLineStart_ = false;
}

void StreamPrinter::printValue(const Variant& value) {
    indent();
    stream_ << value.toString() << "\n";
    atLineStart_ = true;
}

void StreamPrinter::indent() {
    if (!atLineStart_) {
        return;
    }
    for (int level = 0; level < depth_; ++level) {
        stream_ << "\t";
    }
}

void StreamPrinter::open(const char* bracket) {
    indent();
    stream_ << bracket << "\n";
    atLineStart_ = true;
    ++depth_;
}

void StreamPrinter::close(const char* bracket) {
    --depth_;
    indent();
    stream_ << bracket << "\n";
    atLineStart_ = true;
}

}  // namespace dto
