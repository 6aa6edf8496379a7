#pragma once
// Element instances, their points and the link records between them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/tdata.h"

namespace kv {

class Dispatcher;
class Element;

// An input of an element: what an event link points at. The name is the
// point's name in the scheme, kept with the link for printing the network.
struct InputRef {
    Element* element = nullptr;
    int point = 0;
    std::string name;
};

// A data output of an element: what a data link points at.
struct DataOutputRef {
    Element* element = nullptr;
    int point = 0;
    std::string name;
};

// Target element, target point and the index handed to the input.
struct EventLink {
    Element* target = nullptr;
    int point = 0;
    std::uint16_t index = 0;
};

struct DataLink {
    Element* source = nullptr;
    int point = 0;
    std::uint16_t index = 0;
};

// An output holds at most one link; an output without one is empty. An
// output made with its element and name is listed by that element, in the
// order the element declares its outputs.
class Output {
public:
    Output() = default;
    Output(Element* owner, std::string name);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void connect(InputRef to, std::uint16_t index = 0) {
        link_ = {to.element, to.point, index};
        targetPoint_ = std::move(to.name);
    }
    // Takes the link away: the output is empty again.
    void disconnect() {
        link_ = {};
        targetPoint_.clear();
    }
    bool empty() const { return link_.target == nullptr; }
    const EventLink& link() const { return link_; }

    const std::string& name() const { return name_; }
    const std::string& targetPoint() const { return targetPoint_; }

private:
    EventLink link_;
    std::string name_;
    std::string targetPoint_;
};

class DataInput {
public:
    DataInput() = default;
    DataInput(Element* owner, std::string name);
    DataInput(const DataInput&) = delete;
    DataInput& operator=(const DataInput&) = delete;

    void connect(DataOutputRef from, std::uint16_t index = 0) {
        link_ = {from.element, from.point, index};
        sourcePoint_ = std::move(from.name);
    }
    bool linked() const { return link_.source != nullptr; }
    const DataLink& link() const { return link_; }

    const std::string& name() const { return name_; }
    const std::string& sourcePoint() const { return sourcePoint_; }

private:
    DataLink link_;
    std::string name_;
    std::string sourcePoint_;
};

// Receives the settings of an element, name by name, as the element holds
// them. Texts are the scheme's own bytes (Windows-1251).
class SettingsWriter {
public:
    virtual ~SettingsWriter() = default;
    virtual void integer(std::string_view name, std::int64_t value) = 0;
    virtual void real(std::string_view name, double value) = 0;
    virtual void text(std::string_view name, std::string_view value) = 0;
    // A colour as 0x00BBGGRR.
    virtual void color(std::string_view name, std::uint32_t value) = 0;
    virtual void data(std::string_view name, const TData& value) = 0;
    virtual void font(std::string_view name, std::string_view face, int points, int style, std::uint32_t color,
                      int charset) = 0;
};

// The base of every element kind. An element handles events on its inputs and
// answers reads of its data outputs; it owns nothing through its links.
class Element {
public:
    explicit Element(std::string name) : name_(std::move(name)) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }

    // The scheme hands every element its dispatcher right after creating it;
    // an element fires and reads only through it.
    void join(Dispatcher& dispatcher) {
        dispatcher_ = &dispatcher;
        joined();
    }
    Dispatcher& dispatcher() const { return *dispatcher_; }

    // An event arrives at `point` with a working copy of the fired value,
    // which the input may change or use up.
    virtual void handle(int point, TData& value, std::uint16_t index) = 0;

    // A data output is read: fill `result`, which the reader set to NULL.
    virtual void answer(int /*point*/, TData& /*result*/, std::uint16_t /*index*/) {}

    // Tells the settings the element was given, in the scheme's names.
    virtual void describe(SettingsWriter& /*out*/) const {}

    // The outputs and data inputs, in declaration order.
    const std::vector<const Output*>& outputs() const { return outputs_; }
    const std::vector<const DataInput*>& dataInputs() const { return dataInputs_; }

protected:
    // Runs once the element has its dispatcher.
    virtual void joined() {}

    // Fires through the element's dispatcher (defined with the dispatcher).
    void fire(const Output& o, const TData& v) const;
    void fireLast(const Output& o, TData v) const;

    InputRef input(int point, std::string name) { return {this, point, std::move(name)}; }
    DataOutputRef dataOutput(int point, std::string name) { return {this, point, std::move(name)}; }

private:
    friend class Output;
    friend class DataInput;

    std::string name_;
    Dispatcher* dispatcher_ = nullptr;
    std::vector<const Output*> outputs_;
    std::vector<const DataInput*> dataInputs_;
};

inline Output::Output(Element* owner, std::string name) : name_(std::move(name)) { owner->outputs_.push_back(this); }

inline DataInput::DataInput(Element* owner, std::string name) : name_(std::move(name)) {
    owner->dataInputs_.push_back(this);
}

}  // namespace kv
