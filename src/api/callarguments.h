#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace Corvelin::MotionControl {

// The logged arguments of one export's call line: items "key" + display
// text, joined by ", ". A key carries its own "=" (and any fixed start of
// the value, e.g. "handlerFn=0x"), so irregular keys need nothing extra.
//
//   arguments.Add("maxWaitInMilliseconds=", NativeApi::GetDisplayText_MaxWait, maxWait);
//
// Used on the exporting thread only; may throw std::bad_alloc (the export
// frame catches it).
class CallArguments {
public:
    // Appends `key` and the text `format` gives `value`.
    template <typename Value>
    CallArguments& Add(std::string_view key, void (*format)(Value, std::string&), std::type_identity_t<Value> value) {
        std::string shown;
        format(value, shown);
        return AddText(key, shown);
    }

    // Appends `key` and a text made by the caller.
    CallArguments& AddText(std::string_view key, std::string_view shown) {
        if (!text_.empty()) {
            text_ += ", ";
        }
        text_.append(key).append(shown);
        return *this;
    }

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace Corvelin::MotionControl
