#pragma once

#include <functional>

namespace platform {

class Ui;

// A library that shows its dialogs in its caller's user interface is told
// which one for the length of one call: useUi(ui) at the start of the scope,
// useUi(nullptr) at its end. An empty useUi does nothing.
class UiForCall {
public:
    UiForCall(const std::function<void(Ui*)>& useUi, Ui* ui) : useUi_(useUi) {
        if (useUi_) {
            useUi_(ui);
        }
    }
    ~UiForCall() {
        if (useUi_) {
            useUi_(nullptr);
        }
    }
    UiForCall(const UiForCall&) = delete;
    UiForCall& operator=(const UiForCall&) = delete;

private:
    const std::function<void(Ui*)>& useUi_;
};

}  // namespace platform
