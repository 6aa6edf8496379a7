// Shared test doubles for the script engine tests.
#pragma once

#include "vbscript/vbscript.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kv::script::test {

// Stands in for the program's "Sys" object: properties Data1..Data4 (the four
// answers) and one-argument methods onEvent1..onEvent4 (the four labels),
// which it records.  Wrong argument counts are refused the way the program's
// object refuses them.
class RecordingSys : public HostObject {
public:
    struct Call {
        int label;  // 1..4 for onEvent1..onEvent4
        Value arg;
    };

    std::vector<std::string> data{"A1", "A2", "A3", "A4"};
    std::vector<Call> calls;

    Member member(std::string_view name) const override
    {
        if (numbered(name, "data"))
            return Member::Property;
        if (numbered(name, "onevent"))
            return Member::Method;
        return Member::None;
    }

    Value invoke(std::string_view name, std::vector<Value>& args) override
    {
        if (const int k = numbered(name, "data")) {
            if (!args.empty())
                throw HostError{wrongCount("Data", k)};
            return Value::fromString(data[static_cast<std::size_t>(k - 1)]);
        }
        const int k = numbered(name, "onevent");
        if (args.size() != 1)
            throw HostError{wrongCount("onEvent", k)};
        calls.push_back({k, args[0]});
        return {};
    }

private:
    // 1..4 if name is prefix followed by that digit, else 0.
    static int numbered(std::string_view name, std::string_view prefix)
    {
        if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix)
            return 0;
        const char d = name.back();
        return d >= '1' && d <= '4' ? d - '0' : 0;
    }

    static std::string wrongCount(const char* stem, int k)
    {
        return "Wrong number of arguments or invalid property assignment: '" + std::string(stem)
               + std::to_string(k) + "'";
    }
};

// An engine with a RecordingSys named "Sys", a settable timer and a list of
// the errors it reported.
struct Harness {
    Harness()
        : engine([this] { return timer; })
    {
        engine.setErrorHandler([this](const ScriptError& e) { errors.push_back(e); });
        engine.addNamedItem("Sys", &sys);
    }

    // Compiles and calls a Function/Sub without arguments; returns its value.
    // Test failures record what went wrong.
    Value run(const std::string& script, std::string_view function = "Main")
    {
        Value result;
        if (!engine.compile(script))
            ADD_FAILURE() << "compile failed: " << describeErrors();
        else if (!engine.call(function, {}, &result))
            ADD_FAILURE() << "call failed: " << describeErrors();
        return result;
    }

    std::string describeErrors() const
    {
        std::string out;
        for (const ScriptError& e : errors)
            out += e.source + " | " + e.description + " | line " + std::to_string(e.line) + "\n";
        return out;
    }

    double timer = 0.0;
    RecordingSys sys;
    Engine engine;
    std::vector<ScriptError> errors;
};

// A script whose Main returns the expression.
inline std::string returning(const std::string& expression)
{
    return "Function Main()\r\n  Main = " + expression + "\r\nEnd Function\r\n";
}

}  // namespace kv::script::test
