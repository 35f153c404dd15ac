#include "dto/dto.h"

#include <stdexcept>

#include "dto/array.h"
#include "dto/i_printer.h"
#include "dto/object.h"
#include "dto/tree_walk.h"

namespace dto {

namespace {

[[noreturn]] void throwInvalid(const char* method) {
    throw std::runtime_error(std::string("Invalid dto in method Dto::") + method);
}

}  // namespace

Dto::Dto() : node_(std::make_unique<Object>()) {}

Dto::Dto(Variant value) : scalar_(std::move(value)) {}

Dto::Dto(std::unique_ptr<IDto> node) : node_(std::move(node)) {}

Dto::Dto(const Dto& other) : scalar_(other.scalar_) {
    if (other.node_) {
        TreeWalk::copyInto(*other.node_, *this);
    }
}

Dto::Dto(Dto&& other) noexcept : node_(std::move(other.node_)), scalar_(std::move(other.scalar_)) {}

Dto& Dto::operator=(const Dto& other) {
    if (this != &other) {
        // Copy before releasing the old subtree: other may live inside it.
        Dto copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Dto& Dto::operator=(Dto&& other) noexcept {
    if (this != &other) {
        // Take both members out before the old subtree goes: other may live inside it.
        std::unique_ptr<IDto> node = std::move(other.node_);
        Variant scalar = std::move(other.scalar_);
        node_ = std::move(node);
        scalar_ = std::move(scalar);
    }
    return *this;
}

Dto::~Dto() {
    if (node_) {
        TreeWalk::destroy(std::move(node_));
    }
}

Dto Dto::makeObject() {
    return Dto();
}

Dto Dto::makeValue(Variant value) {
    return Dto(std::move(value));
}

Dto Dto::makeArray(std::vector<Dto> children) {
    return Dto(std::make_unique<Array>(std::move(children)));
}

Variant Dto::value() const {
    return node_ ? node_->value() : scalar_;
}

const std::vector<Dto>& Dto::values() const {
    if (!node_) {
        throwInvalid("values");
    }
    return std::as_const(*node_).values();
}

std::vector<Dto>& Dto::values() {
    if (!node_) {
        throwInvalid("values");
    }
    return node_->values();
}

bool Dto::hasKey(const std::string& key) const {
    if (!node_) {
        throwInvalid("hasKey");
    }
    return node_->hasKey(key);
}

const Dto& Dto::value(const std::string& key) const {
    if (!node_) {
        throwInvalid("value");
    }
    return std::as_const(*node_).value(key);
}

Dto& Dto::value(const std::string& key) {
    if (!node_) {
        throwInvalid("value");
    }
    return node_->value(key);
}

void Dto::setValue(const std::string& key, Dto child) {
    if (!node_) {
        throwInvalid("setValue");
    }
    node_->setValue(key, std::move(child));
}

Dto Dto::takeValue(const std::string& key) {
    if (!node_) {
        throwInvalid("takeValue");
    }
    return node_->takeValue(key);
}

std::vector<Dto> Dto::takeValues() {
    if (!node_) {
        throwInvalid("takeValues");
    }
    return node_->takeValues();
}

void Dto::print(IPrinter* printer) const {
    if (printer == nullptr) {
        throw std::invalid_argument("Dto::print needs a printer");
    }
    if (node_) {
        TreeWalk::print(*node_, printer);
    } else {
        printer->printValue(scalar_);
    }
}

}  // namespace dto
