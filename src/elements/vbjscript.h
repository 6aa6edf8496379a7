#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/element.h"
#include "platform/services.h"
#include "vbscript/vbscript.h"

namespace kv {

// Runs a script with named points. The script is compiled once, when the
// element is created; it sees one global object "sys" whose members are the
// element's outputs (methods of one argument that fire the output) and data
// inputs (properties that read the input at that moment). Every input calls
// the script's function doWork(Data, Index). A script error is shown in a
// message box owned by the main window, and the element goes on.
class THIVBJScript : public Element, private script::HostObject {
public:
    // Language, by its stored code. Only VBScript is at hand: with any other
    // code no script runs.
    enum class Language : std::uint8_t { VBScript = 0, JScript = 1 };

    struct Settings {
        std::string inputNames;   // one name a line, lines ended by CR LF
        std::string outputNames;
        std::string dataNames;
        Language language = Language::VBScript;
        std::string scriptText;
        bool namedPoints = true;  // true: Index is the input's name, else its number
    };
    THIVBJScript(std::string name, platform::Services& services, platform::Window* owner, Settings settings);
    ~THIVBJScript() override;

    // The points, by name (letter case of A to Z ignored).
    InputRef doPoint(std::string_view name);
    Output& onPoint(std::string_view name);
    DataInput& dataPoint(std::string_view name);

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

    // The conversions between scheme values and script values.
    static script::Value toScript(const TData& value);
    static TData fromScript(const script::Value& value);

private:
    Member member(std::string_view lowerCaseName) const override;
    script::Value invoke(std::string_view lowerCaseName, std::vector<script::Value>& args) override;
    void showError(const script::ScriptError& error);

    platform::Services& services_;
    platform::Window* owner_;
    Settings s_;
    std::vector<std::string> inputNames_;   // as given
    std::vector<std::string> outputNames_;  // lower case
    std::vector<std::string> dataNames_;    // lower case
    std::deque<Output> outputs_;
    std::deque<DataInput> dataInputs_;
    std::unique_ptr<script::Engine> engine_;
};

}  // namespace kv
