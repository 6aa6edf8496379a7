/*
 * Splits the CR/LF name lists into points, compiles the script with a "sys" named item backed by
 * this element, and links the scheme and the script both ways. Each input event calls doWork with
 * the value converted by toScript, plus the input's name or number. The script's calls on sys come
 * in through member and invoke, which fire an output or read a data input. Names are compared
 * after lowering only A to Z, so output and data names are stored lowered, while input names keep
 * their case.
 */
#include "elements/vbjscript.h"

#include <cassert>

#include "core/dispatcher.h"

namespace kv {
namespace {

// Only the ASCII letters A to Z are lowered; every other byte passes through unchanged.
std::string lowerAZ(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// One name a line; CR LF (or a lone CR or LF) ends a line, empty lines are skipped.
std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string current;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            // A CR LF pair yields an empty name at the LF, and that name is dropped, so "a\r\nb"
            // gives a and b.
            if (!current.empty()) names.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last name needs no line end.
    if (!current.empty()) names.push_back(std::move(current));
    return names;
}

// Returns the first position whose stored name equals the lowered key, or -1; with duplicates, the
// earliest one wins.
int indexOf(const std::vector<std::string>& lowerNames, std::string_view name) {
    const std::string key = lowerAZ(name);
    for (std::size_t i = 0; i < lowerNames.size(); ++i)
        if (lowerNames[i] == key) return static_cast<int>(i);
    return -1;
}

constexpr const char* kWrongArguments = "Wrong number of arguments or invalid property assignment";

}  // namespace

THIVBJScript::THIVBJScript(std::string name, platform::Services& services, platform::Window* owner, Settings settings)
    : Element(std::move(name)), services_(services), owner_(owner), s_(std::move(settings)) {
    // Input names keep their given case, because they become the Index string passed to doWork.
    inputNames_ = splitNames(s_.inputNames);
    for (auto& n : splitNames(s_.outputNames)) {
        outputNames_.push_back(lowerAZ(n));
        // Outputs and data inputs live in deques, which keep earlier items in place as new ones
        // are appended, so the references that onPoint and dataPoint return stay valid.
        outputs_.emplace_back(this, n);
    }
    for (auto& n : splitNames(s_.dataNames)) {
        dataNames_.push_back(lowerAZ(n));
        dataInputs_.emplace_back(this, n);
    }

    // For any other language the points still exist, but engine_ stays null, so handle returns at
    // once.
    if (s_.language != Language::VBScript) return;
    // The engine's clock gives seconds since midnight UTC.
    engine_ = std::make_unique<script::Engine>([&services] { return services.msSinceMidnightUtc() / 1000.0; });
    engine_->setErrorHandler([this](const script::ScriptError& e) { showError(e); });
    // The engine resolves sys, which is this element as a HostObject, through member and invoke.
    engine_->addNamedItem("sys", this);
    engine_->compile(s_.scriptText);
}

THIVBJScript::~THIVBJScript() = default;

InputRef THIVBJScript::doPoint(std::string_view name) {
    // Lowered copies are built on each call because inputNames_ keeps the given case.
    std::vector<std::string> lower;
    for (const auto& n : inputNames_) lower.push_back(lowerAZ(n));
    const int i = indexOf(lower, name);
    assert(i >= 0 && "no input of that name");
    return input(i, inputNames_[static_cast<std::size_t>(i)]);
}

Output& THIVBJScript::onPoint(std::string_view name) {
    const int i = indexOf(outputNames_, name);
    assert(i >= 0 && "no output of that name");
    return outputs_.at(static_cast<std::size_t>(i));
}

DataInput& THIVBJScript::dataPoint(std::string_view name) {
    const int i = indexOf(dataNames_, name);
    assert(i >= 0 && "no data input of that name");
    return dataInputs_.at(static_cast<std::size_t>(i));
}

void THIVBJScript::handle(int point, TData& value, std::uint16_t) {
    // Nothing runs without an engine, for a point outside the input list, or when the script has
    // no doWork.
    if (!engine_ || point < 0 || point >= static_cast<int>(inputNames_.size())) return;
    if (!engine_->hasFunction("doWork")) return;
    // With NamedPoints set, Index is the input's name as given; otherwise it is the input's
    // 0-based number.
    script::Value index = s_.namedPoints ? script::Value::fromString(inputNames_[static_cast<std::size_t>(point)])
                                         : script::Value::fromLong(point);
    // The return value is of no interest; an error has been shown already.
    engine_->call("doWork", {toScript(value), std::move(index)});
}

script::HostObject::Member THIVBJScript::member(std::string_view lowerCaseName) const {
    // An output name counts as a method and a data name as a property; a name found in both lists
    // counts as a method.
    if (indexOf(outputNames_, lowerCaseName) >= 0) return Member::Method;
    if (indexOf(dataNames_, lowerCaseName) >= 0) return Member::Property;
    return Member::None;
}

script::Value THIVBJScript::invoke(std::string_view lowerCaseName, std::vector<script::Value>& args) {
    if (const int out = indexOf(outputNames_, lowerCaseName); out >= 0) {
        // Each output takes exactly one argument, the value to fire.
        if (args.size() != 1) throw script::HostError{kWrongArguments};
        // Inside the running script: an ordinary nested fire, never handed back.
        dispatcher().fire(outputs_[static_cast<std::size_t>(out)], fromScript(args[0]));
        // The call gives the script an empty value.
        return {};
    }
    const int data = indexOf(dataNames_, lowerCaseName);
    if (data < 0) throw script::HostError{"Object doesn't support this property or method"};
    // A data input is read without arguments and at this moment, so the script sees its current
    // value.
    if (!args.empty()) throw script::HostError{kWrongArguments};
    TData result;
    dispatcher().read(dataInputs_[static_cast<std::size_t>(data)], result);
    return toScript(result);
}

void THIVBJScript::showError(const script::ScriptError& error) {
    // The box uses button code 0 and no icon, with the error's source as the caption and its
    // description as the text.
    services_.messageBox(owner_, error.source, error.description, 0, platform::BoxIcon::None, 0);
}

script::Value THIVBJScript::toScript(const TData& value) {
    switch (value.kind()) {
    case DataKind::Integer: return script::Value::fromLong(value.intValue());
    case DataKind::String: return script::Value::fromString(value.strValue());
    case DataKind::Real: return script::Value::fromDouble(value.realValue());
    case DataKind::Array: {
        // The script has no objects of the host's; it gets the items as an array.
        const TArray* list = value.arrayValue();
        // A null array gives n 0, which yields an array with upper bound -1, that is, an empty
        // one.
        const std::int32_t n = list ? list->itemCount() : 0;
        // makeArray is given the upper bound, hence n - 1: three items give bounds 0 to 2, filled
        // below.
        script::Value array = script::Value::makeArray({n - 1});
        auto& data = std::get<std::shared_ptr<script::ArrayData>>(array.storage());
        for (std::int32_t i = 0; i < n; ++i) {
            TData item;
            list->item(TData::integer(i), item);
            data->items[static_cast<std::size_t>(i)] = toScript(item);
        }
        return array;
    }
    // Any other kind reaches the script as the string NULL.
    default: return script::Value::fromString("NULL");
    }
}

TData THIVBJScript::fromScript(const script::Value& value) {
    switch (value.type()) {
    // A script Integer (16 bits) and Long (32 bits) both widen to a scheme Integer; Single and
    // Double become a Real.
    case script::Type::Integer: return TData::integer(std::get<std::int16_t>(value.storage()));
    case script::Type::Long: return TData::integer(std::get<std::int32_t>(value.storage()));
    case script::Type::Single: return TData::real(std::get<float>(value.storage()));
    case script::Type::Double: return TData::real(std::get<double>(value.storage()));
    case script::Type::String: return TData::string(std::get<std::string>(value.storage()));
    // Any other script type is passed on as its string form.
    default: return TData::string(value.toString());
    }
}

void THIVBJScript::describe(SettingsWriter& out) const {
    out.text("InputNames", s_.inputNames);
    out.text("OutputNames", s_.outputNames);
    out.text("DataNames", s_.dataNames);
    out.integer("Language", static_cast<int>(s_.language));
    out.text("Script", s_.scriptText);
    out.integer("NamedPoints", s_.namedPoints);
}

}  // namespace kv
