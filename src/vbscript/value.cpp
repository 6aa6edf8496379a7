/*
 * Implements script values along with a per-thread memory meter that bounds them. Each string
 * value and each array buffer holds a Charge, which adds its bytes to the thread's held total when
 * created and subtracts them when destroyed. A MemoryLimit sets the cap for a scope and restores
 * the earlier cap when the scope ends. Value also converts to text and to numbers, compares arrays
 * by content and prints a tagged form.
 */
#include "vbscript/vbscript.h"

#include "vbscript/operators.h"

#include <new>
#include <ostream>
#include <stdexcept>

namespace kv::script {

namespace detail {
namespace {

// There is one meter per thread, so counts and limits never mix between threads.
struct Meter {
    std::size_t held = 0;       // bytes claimed by the values alive now
    std::uint64_t claimed = 0;  // bytes ever claimed: the work of making them
    std::size_t limit = 0;      // while a script runs; 0 when none runs
};

thread_local Meter meter;

}  // namespace

Charge::Charge(std::size_t bytes)
{
    // A zero-byte charge touches no counter.
    if (bytes == 0)
        return;
    // The test subtracts rather than adding held and bytes, so it cannot overflow. With limit 100,
    // held 90 and bytes 20, 90 > 80 throws bad_alloc before anything is counted.
    if (meter.limit != 0 && (bytes > meter.limit || meter.held > meter.limit - bytes))
        throw std::bad_alloc();
    meter.held += bytes;
    meter.claimed += bytes;
    bytes_ = bytes;
}

// Releases only what the constructor recorded; claimed is never lowered.
Charge::~Charge() { meter.held -= bytes_; }

// Saving the outer limit lets nested limits unwind in reverse order.
MemoryLimit::MemoryLimit(std::size_t bytes) : saved_(meter.limit) { meter.limit = bytes; }

MemoryLimit::~MemoryLimit() { meter.limit = saved_; }

std::uint64_t bytesClaimed() { return meter.claimed; }

}  // namespace detail

Value::Value(Storage s) : storage_(std::move(s))
{
    if (const auto* text = std::get_if<std::string>(&storage_))
        charge_ = detail::Charge(text->size());
}

Value Value::makeArray(std::vector<std::int32_t> upperBounds)
{
    // Each upper bound gives upper+1 slots, so -1 is an empty dimension: {2, 4} gives 15 slots and
    // {2, -1} gives 0.
    std::size_t count = upperBounds.empty() ? 0 : 1;
    for (std::int32_t upper : upperBounds) {
        if (upper < -1)
            throw std::invalid_argument("array upper bound below -1");
        count *= static_cast<std::size_t>(upper) + 1;
    }
    auto data = std::make_shared<ArrayData>();
    // The charge is taken before resize, so an over-limit array throws before its items are
    // allocated.
    data->charge = detail::Charge(count * sizeof(Value));
    data->upperBounds = std::move(upperBounds);
    data->items.resize(count);
    return Value(Storage(std::move(data)));
}

bool Value::isNumeric() const
{
    const Type t = type();
    return t == Type::Integer || t == Type::Long || t == Type::Single || t == Type::Double;
}

std::string Value::toString() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null:
    case Type::Array:
        // Empty, Null and Array all print as an empty string.
        return {};
    case Type::Boolean:
        return std::get<bool>(storage_) ? "True" : "False";
    case Type::Integer:
        return std::to_string(std::get<std::int16_t>(storage_));
    case Type::Long:
        return std::to_string(std::get<std::int32_t>(storage_));
    case Type::Single:
        return detail::formatSingle(std::get<float>(storage_));
    case Type::Double:
        return detail::formatDouble(std::get<double>(storage_));
    case Type::String:
        return std::get<std::string>(storage_);
    }
    return {};
}

std::optional<double> Value::toNumber() const
{
    switch (type()) {
    case Type::Empty:
        return 0.0;
    case Type::Boolean:
        // True converts to -1, not 1.
        return std::get<bool>(storage_) ? -1.0 : 0.0;
    case Type::Integer:
        return std::get<std::int16_t>(storage_);
    case Type::Long:
        return std::get<std::int32_t>(storage_);
    case Type::Single:
        return std::get<float>(storage_);
    case Type::Double:
        return std::get<double>(storage_);
    case Type::String:
        return detail::parseNumber(std::get<std::string>(storage_));
    case Type::Null:
    case Type::Array:
        return std::nullopt;
    }
    return std::nullopt;
}

const ArrayData* Value::array() const
{
    const auto* p = std::get_if<std::shared_ptr<ArrayData>>(&storage_);
    return p ? p->get() : nullptr;
}

bool operator==(const Value& a, const Value& b)
{
    if (a.type() != b.type())
        return false;
    if (a.type() != Type::Array)
        return a.storage() == b.storage();
    const ArrayData* x = a.array();
    const ArrayData* y = b.array();
    // Arrays sharing one buffer are equal at once; otherwise the bounds and then each item are
    // compared, recursing through nested arrays.
    return x == y || (x->upperBounds == y->upperBounds && x->items == y->items);
}

std::ostream& operator<<(std::ostream& out, const Value& value)
{
    switch (value.type()) {
    case Type::Empty:
        return out << "Empty";
    case Type::Null:
        return out << "Null";
    case Type::Boolean:
        return out << "Boolean(" << value.toString() << ')';
    case Type::Integer:
        return out << "Integer(" << value.toString() << ')';
    case Type::Long:
        return out << "Long(" << value.toString() << ')';
    case Type::Single:
        return out << "Single(" << value.toString() << ')';
    case Type::Double:
        return out << "Double(" << value.toString() << ')';
    case Type::String:
        return out << "String(\"" << value.toString() << "\")";
    case Type::Array: {
        out << "Array(";
        const char* sep = "";
        // Only the bounds are printed, never the items.
        for (std::int32_t upper : value.array()->upperBounds) {
            out << sep << upper;
            sep = ", ";
        }
        return out << ')';
    }
    }
    return out;
}

}  // namespace kv::script
