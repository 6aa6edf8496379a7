#pragma once
// The one value that events carry and data reads return.

#include <cstdint>
#include <memory>
#include <string>

namespace kv {

// Kind codes of the element pack; the scheme uses six of them.
enum class DataKind : std::uint8_t {
    Null = 0,
    Integer = 1,
    String = 2,
    Real = 7,
    Array = 13,
    Break = 21,
};

class TData;

// A list that a data output hands out by reference (the lines of a list box).
// Reading an item that does not exist fails and leaves `out` alone.
class TArray {
public:
    virtual ~TArray() = default;
    virtual bool item(const TData& index, TData& out) const = 0;
    virtual std::int32_t itemCount() const = 0;
};

class TData {
public:
    TData() = default;
    TData(const TData& other);
    TData& operator=(const TData& other);
    TData(TData&&) noexcept = default;
    TData& operator=(TData&&) noexcept = default;
    ~TData() = default;

    static TData null() { return {}; }
    static TData integer(std::int32_t v);
    static TData string(std::string v);
    static TData real(double v);
    static TData array(TArray* list);
    static TData breakValue();

    DataKind kind() const { return kind_; }
    bool isNull() const { return kind_ == DataKind::Null; }
    bool isBreak() const { return kind_ == DataKind::Break; }

    // Raw fields; meaningful for the matching kind only.
    std::int32_t intValue() const { return int_; }
    const std::string& strValue() const { return str_; }
    double realValue() const { return real_; }
    TArray* arrayValue() const { return array_; }

    // Conversions never fail: text that is no number gives 0, kinds without a
    // numeric or textual value give 0, 0.0 or "".
    std::int32_t toInteger() const;
    std::string toString() const;
    double toReal() const;

    // The value list: an event may carry several values in sequence.
    const TData* next() const { return next_.get(); }
    void setNext(TData value);
    void clearNext() { next_.reset(); }
    // Replaces this value by the next one of its list, or by NULL.
    void consume();

    bool operator==(const TData& other) const;

private:
    DataKind kind_ = DataKind::Null;
    std::int32_t int_ = 0;
    std::string str_;
    double real_ = 0.0;
    TArray* array_ = nullptr;
    std::unique_ptr<TData> next_;
};

// Conversion helpers shared by the elements.
std::int32_t textToInteger(const std::string& text);
double textToReal(const std::string& text);
// Rounds to the nearest integer, halves to the even neighbour; clamps to the
// 32-bit range (NaN gives 0).
std::int32_t roundHalfEven(double v);
std::int64_t roundHalfEven64(double v);
std::string realToText(double v);

}  // namespace kv
