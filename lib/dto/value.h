#pragma once

#include "dto/i_dto.h"

namespace dto {

// Node holding one scalar. The system's own code keeps scalars inline in Dto and makes no Value nodes;
// they exist for callers that need a scalar behind the node interface.
class Value : public IDto {
public:
    // Holds the scalar.
    explicit Value(Variant value) : value_(std::move(value)) {}
    // The scalar (a copy).
    Variant value() const override;
    // Throws: a scalar has no child list.
    const std::vector<Dto>& values() const override;
    // Throws: a scalar has no keys.
    const Dto& value(const std::string& key) const override;
    // Throws: a scalar has no keys.
    void setValue(const std::string& key, Dto child) override;
    // A copy.
    std::unique_ptr<IDto> copy() const override;
    // printValue with the scalar.
    void print(IPrinter* printer) const override;

private:
    Variant value_;
};

}  // namespace dto
