// Embedded interpreter for the VBScript subset used by Kvarnet's question scripts.
//
// The host compiles a script once, adds named objects (e.g. "Sys") whose
// members the script calls, and then calls the script's Functions and Subs by
// name.  Errors are reported through a handler with VBScript's own wording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kv::script {

// Variant subtypes.  The order matches the alternatives of Value::Storage.
enum class Type { Empty, Null, Boolean, Integer, Long, Single, Double, String, Array };

struct ArrayData;

namespace detail {

// A claim on the memory that script values may hold: the bytes of a text or
// of an array's elements, given back when the value goes. A copy claims its
// bytes again. While an engine runs a script, a claim that would take the
// values of this thread past the engine's memory limit throws std::bad_alloc,
// which the script sees as "Out of memory", long before the host's memory
// runs out.
class Charge {
public:
    Charge() = default;
    explicit Charge(std::size_t bytes);
    Charge(const Charge& other) : Charge(other.bytes_) {}
    Charge(Charge&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
    Charge& operator=(Charge other) noexcept
    {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~Charge();

private:
    std::size_t bytes_ = 0;
};

}  // namespace detail

// A VBScript variant.  Strings are single-byte and kept byte for byte: the
// host passes Windows-1251 text in and gets the same bytes back.
class Value {
public:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    using Storage = std::variant<std::monostate, NullTag, bool, std::int16_t, std::int32_t, float,
                                 double, std::string, std::shared_ptr<ArrayData>>;

    Value() = default;

    static Value empty() { return Value(); }
    static Value null() { return Value(Storage(NullTag{})); }
    static Value fromBool(bool v) { return Value(Storage(v)); }
    static Value fromInteger(std::int16_t v) { return Value(Storage(v)); }
    static Value fromLong(std::int32_t v) { return Value(Storage(v)); }
    static Value fromSingle(float v) { return Value(Storage(v)); }
    static Value fromDouble(double v) { return Value(Storage(v)); }
    static Value fromString(std::string v) { return Value(Storage(std::move(v))); }
    // A fixed array with the given upper bounds (lower bounds are 0), all elements Empty.
    static Value makeArray(std::vector<std::int32_t> upperBounds);

    Type type() const { return static_cast<Type>(storage_.index()); }
    // True for the number subtypes Integer, Long, Single and Double.
    bool isNumeric() const;
    // What CStr gives; Null and arrays, where CStr fails, give "".
    std::string toString() const;
    // What CDbl gives, or nullopt where CDbl would fail (Null, arrays, text that is no number).
    std::optional<double> toNumber() const;

    const Storage& storage() const { return storage_; }
    Storage& storage() { return storage_; }
    // The array behind an Array value, otherwise nullptr.
    const ArrayData* array() const;

    // Same subtype and same contents (not VBScript's "=").
    friend bool operator==(const Value& a, const Value& b);

private:
    explicit Value(Storage s);
    detail::Charge charge_;  // before storage_, so that a copy is claimed before it is made
    Storage storage_;
};

struct ArrayData {
    detail::Charge charge;                  // the elements' own bytes; first, as in Value
    std::vector<std::int32_t> upperBounds;  // one per dimension
    std::vector<Value> items;               // row-major
    int nesting = 1;                        // 1 + deepest array stored in an element
};

// Debug printing, e.g. for test failure messages: Double(2.5), String("x").
std::ostream& operator<<(std::ostream& out, const Value& value);

struct ScriptError {
    std::string source;       // "Microsoft VBScript compilation error" or "... runtime error"
    std::string description;  // e.g. "Variable is undefined: 'x'"
    int line = 0;             // 1-based line in the compiled text, 0 if not tied to a line
};

// Thrown by a HostObject member to report an error to the script; it becomes
// a runtime error with this description.
struct HostError {
    std::string description;
};

// A named object the host adds to the script's global names, e.g. "Sys".
class HostObject {
public:
    virtual ~HostObject() = default;
    enum class Member { None, Method, Property };
    virtual Member member(std::string_view lowerCaseName) const = 0;
    // Calls a method, or reads a property (args empty unless the script wrote
    // some, as in Sys.Data1(5)).  May throw HostError.
    virtual Value invoke(std::string_view lowerCaseName, std::vector<Value>& args) = 0;
};

class Engine {
public:
    // timerSeconds is the clock Randomize (without argument) seeds from, as
    // VBScript's Timer: seconds since midnight.
    explicit Engine(std::function<double()> timerSeconds);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void setErrorHandler(std::function<void(const ScriptError&)> handler);
    // The object stays owned by the host and must outlive the engine's use of it.
    // Matched case-insensitively.
    void addNamedItem(std::string name, HostObject* object);
    // Upper bound on statements and loop rounds per compile() or call(), so that
    // a script stuck in a loop ends with a runtime error instead of hanging the
    // program.  0 means no limit.  Default: 10,000,000.
    void setStepLimit(std::uint64_t steps);

    // Parses the text and runs its global statements.  May be called again to
    // add more code.  On a compilation or runtime error the handler is called
    // and false returned (after a runtime error the procedures stay defined).
    bool compile(std::string_view text);
    bool hasFunction(std::string_view name) const;
    // Calls a Function or Sub by name.  Returns false after reporting a runtime
    // error; the call stops at the error and the engine stays usable.
    bool call(std::string_view name, std::vector<Value> args, Value* result = nullptr);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv::script
