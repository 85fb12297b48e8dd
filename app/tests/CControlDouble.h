#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Calls of several doubles in the order they happened, as "Control.Member(args)".
using CallJournal = std::vector<std::string>;

// What the control doubles share: a log of the calls received, as
// "Member(arg,arg)", and a table of answers by member name. An out-parameter
// takes the answer named "Member.param" when there is one.
class CControlDouble {
public:
    CControlDouble(std::string name, CallJournal* journal)
        : name_(std::move(name)), journal_(journal) {}
    virtual ~CControlDouble() = default;

    const std::vector<std::string>& Calls() const { return calls_; }
    // Calls of one member, whatever their arguments.
    int Count(std::string_view member) const {
        int n = 0;
        for (const std::string& c : calls_) {
            if (c.compare(0, member.size(), member) == 0 && c.size() > member.size() &&
                c[member.size()] == '(') {
                ++n;
            }
        }
        return n;
    }
    bool Called(std::string_view call) const {
        for (const std::string& c : calls_) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }
    void ClearCalls() { calls_.clear(); }
    // Runs after each call is recorded, as it happens: a test looks at the
    // other controls at that moment, which may have passed before it could
    // look again.
    void OnEachCall(std::function<void(const std::string&)> hook) { onCall_ = std::move(hook); }

    void Answer(const std::string& key, double value) { numbers_[key] = value; }
    void AnswerText(const std::string& key, std::string text) { texts_[key] = std::move(text); }

protected:
    template <class... A>
    void Record(std::string_view member, const A&... args) {
        std::ostringstream out;
        out << member << '(';
        bool first = true;
        ((out << (first ? "" : ",") << Show(args), first = false), ...);
        out << ')';
        calls_.push_back(out.str());
        if (journal_) {
            journal_->push_back(name_ + "." + out.str());
        }
        if (onCall_) {
            onCall_(out.str());
        }
    }
    // Records the call and answers from the table: a text for a text member,
    // else a number, 0 when there is none.
    template <class R, class... A>
    R Reply(const std::string& member, const A&... args) {
        Record(member, args...);
        if constexpr (std::is_same_v<R, std::string>) {
            return Text(member);
        } else {
            return static_cast<R>(Number(member, 0));
        }
    }
    // A property put: recorded, and the answer of the property's get from now on.
    template <class T>
    void Put(std::string_view member, const std::string& getter, const T& value) {
        Record(member, value);
        if constexpr (std::is_same_v<T, std::string>) {
            AnswerText(getter, value);
        } else {
            Answer(getter, value);
        }
    }
    double Number(const std::string& key, double fallback) const {
        auto it = numbers_.find(key);
        return it == numbers_.end() ? fallback : it->second;
    }
    std::string Text(const std::string& key) const {
        auto it = texts_.find(key);
        return it == texts_.end() ? std::string() : it->second;
    }
    template <class T>
    void Out(const std::string& key, T& value) const {
        if constexpr (std::is_same_v<T, std::string>) {
            auto it = texts_.find(key);
            if (it != texts_.end()) {
                value = it->second;
            }
        } else {
            auto it = numbers_.find(key);
            if (it != numbers_.end()) {
                value = static_cast<T>(it->second);
            }
        }
    }

private:
    template <class T>
    static std::string Show(const T& v) {
        std::ostringstream s;
        if constexpr (std::is_same_v<T, int16_t>) {
            s << static_cast<int>(v);
        } else {
            s << v;
        }
        return s.str();
    }

    std::string name_;
    CallJournal* journal_;
    std::function<void(const std::string&)> onCall_;
    std::vector<std::string> calls_;
    std::map<std::string, double> numbers_;
    std::map<std::string, std::string> texts_;
};

// Attaches a new double to a control's wrapper, firing its events into
// events and writing its calls into journal; the wrapper owns it.
template <class Double, class Wrapper, class Events>
Double* AttachDouble(Wrapper& wrapper, Events& events, CallJournal& journal) {
    auto control = std::make_unique<Double>(events, &journal);
    Double* raw = control.get();
    wrapper.Attach(std::move(control));
    return raw;
}
