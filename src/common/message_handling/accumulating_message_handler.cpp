#include "common/message_handling/accumulating_message_handler.h"

#include <algorithm>

namespace common {

namespace {

using Entry = AccumulatingMessageHandler::Entry;

template <typename Iterator, typename Predicate>
std::string compose(Iterator first, Iterator last, Predicate keep) {
    std::string text;
    for (; first != last; ++first) {
        if (!keep(*first)) continue;
        text += first->first;
        text += '\n';
    }
    return text;
}

}  // namespace

AccumulatingMessageHandler::AccumulatingMessageHandler() = default;

AccumulatingMessageHandler::~AccumulatingMessageHandler() = default;

void AccumulatingMessageHandler::process(const std::string& fullMessage, Level level, const std::string& simpleMessage,
                                         bool needTimestamp) {
    messages_.emplace_back(fullMessage, MessageInfo{level, simpleMessage, needTimestamp});
}

std::vector<AccumulatingMessageHandler::Entry> AccumulatingMessageHandler::messages() const {
    return messages_;
}

bool AccumulatingMessageHandler::hasMessages() const {
    return !messages_.empty();
}

bool AccumulatingMessageHandler::hasWarning() const {
    return std::any_of(messages_.begin(), messages_.end(),
                       [](const Entry& entry) { return entry.second.level == Level::Warning; });
}

std::string AccumulatingMessageHandler::composedMessages() const {
    return compose(messages_.begin(), messages_.end(), [](const Entry&) { return true; });
}

std::string AccumulatingMessageHandler::lastComposedMessages(std::size_t count) const {
    const std::size_t skipped = messages_.size() - std::min(count, messages_.size());
    return compose(messages_.begin() + static_cast<std::ptrdiff_t>(skipped), messages_.end(),
                   [](const Entry&) { return true; });
}

std::string AccumulatingMessageHandler::messagesWithFilter(const Level& level) const {
    return compose(messages_.begin(), messages_.end(),
                   [&level](const Entry& entry) { return entry.second.level == level; });
}

std::string AccumulatingMessageHandler::warnings() const {
    return messagesWithFilter(Level::Warning);
}

std::string AccumulatingMessageHandler::errors() const {
    return messagesWithFilter(Level::Error);
}

std::string AccumulatingMessageHandler::successes() const {
    return messagesWithFilter(Level::Success);
}

}  // namespace common
