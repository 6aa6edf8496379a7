// Any text as the answer-shuffling script: it is compiled, and its doWork
// and Main are called the way the program calls them, with a Sys object
// whose methods may call back into the script. A script may fail with an
// error, but it never crashes, hangs or trips a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "vbscript/vbscript.h"

namespace {

using kv::script::HostError;
using kv::script::HostObject;
using kv::script::Value;

// Properties Data1..Data4 and methods onEvent1..onEvent4 as the program's
// object has them; Call "Name" runs the script's procedure Name from inside
// a host method, as a label's event chain can.
class FuzzSys : public HostObject {
public:
    explicit FuzzSys(kv::script::Engine& engine) : engine_(engine) {}

    Member member(std::string_view name) const override {
        if (name == "data1" || name == "data2" || name == "data3" || name == "data4") return Member::Property;
        if (name == "onevent1" || name == "onevent2" || name == "onevent3" || name == "onevent4" || name == "call")
            return Member::Method;
        return Member::None;
    }

    Value invoke(std::string_view name, std::vector<Value>& args) override {
        if (name.starts_with("data")) {
            if (!args.empty()) throw HostError{"Wrong number of arguments or invalid property assignment"};
            return Value::fromString("\xCE\xF2\xE2\xE5\xF2 " + std::string(name.substr(4)));  // "Ответ N"
        }
        if (args.size() != 1) throw HostError{"Wrong number of arguments or invalid property assignment"};
        if (name == "call") {
            Value result;
            engine_.call(args[0].toString(), {}, &result);
            return result;
        }
        labels_.push_back(args[0].toString());
        return {};
    }

private:
    kv::script::Engine& engine_;
    std::vector<std::string> labels_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kv::script::Engine engine([] { return 43200.5; });
    engine.setStepLimit(20'000);
    int errors = 0;
    engine.setErrorHandler([&errors](const kv::script::ScriptError& e) {
        FUZZ_CHECK(!e.source.empty() && !e.description.empty());
        FUZZ_CHECK(e.line >= 0);
        ++errors;
    });
    FuzzSys sys(engine);
    engine.addNamedItem("Sys", &sys);

    const bool compiled = engine.compile(text);
    FUZZ_CHECK(compiled || errors > 0);
    for (int round = 0; round < 2; ++round) {
        // The program calls doWork(Data, Index) once per question.
        if (engine.hasFunction("doWork")) {
            Value result;
            engine.call("doWork", {Value::fromString("x"), Value::fromLong(round)}, &result);
        }
        if (engine.hasFunction("Main")) engine.call("Main", {});
    }
    // The engine stays usable after whatever the script did.
    FUZZ_CHECK(engine.compile("Function kvAfter()\r\nkvAfter = 1 + 1\r\nEnd Function\r\n") || errors > 0);
    return 0;
}
