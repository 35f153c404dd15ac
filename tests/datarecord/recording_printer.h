#pragma once

#include <string>
#include <vector>

#include "dto/i_printer.h"

namespace dto::test {

// Keeps the printer events as short texts: "{", "}", "[", "]", "key:<key>", "value:<text>".
class RecordingPrinter : public IPrinter {
public:
    void openObject() override { events.push_back("{"); }
    void closeObject() override { events.push_back("}"); }
    void openArray() override { events.push_back("["); }
    void closeArray() override { events.push_back("]"); }
    void printKey(const std::string& key) override { events.push_back("key:" + key); }
    void printValue(const Variant& value) override { events.push_back("value:" + value.toString()); }

    std::vector<std::string> events;
};

// The events of printing the record.
inline std::vector<std::string> eventsOf(const Dto& record) {
    RecordingPrinter printer;
    record.print(&printer);
    return printer.events;
}

}  // namespace dto::test
