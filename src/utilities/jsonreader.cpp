#include "utilities/jsonreader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <new>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corvelin::MotionControl::Utilities {
namespace {

using Json = nlohmann::ordered_json;

// nlohmann's lexer insists on valid UTF-8 and on escaped control bytes inside
// strings, where our texts have always been allowed any byte. This feeds the
// lexer, one byte at a time, a form of the text it accepts without losing a
// byte: inside strings, every byte of 0x80 and above and every raw control
// byte except NUL becomes the escape \u00XX, and every \u escape above 0x7F
// becomes the \u00XX escapes of its UTF-8 bytes. After parsing, all string
// code points are then at most U+00FF and each stands for one byte
// (BytesFromLexer). Outside strings the text passes unchanged.
class LexerInput {
public:
    explicit LexerInput(std::string_view text) noexcept : text_(text) {
        Refill();
    }

    bool AtEnd() const noexcept {
        return next_ == size_;
    }

    char Current() const noexcept {
        return pending_[next_];
    }

    void Advance() noexcept {
        if (++next_ == size_) {
            Refill();
        }
    }

private:
    static constexpr std::uint32_t NoUnit = 0xFFFFFFFF;

    // Translates the next piece of the text (one byte, or one escape) into
    // pending_; leaves pending_ empty only at the end of the text.
    void Refill() noexcept {
        next_ = 0;
        size_ = 0;
        if (position_ >= text_.size()) {
            return;
        }
        const char c = text_[position_];
        const auto byte = static_cast<unsigned char>(c);
        if (!inString_) {
            inString_ = c == '"';
            Put(c);
            ++position_;
        } else if (c == '"') {
            inString_ = false;
            Put(c);
            ++position_;
        } else if (c == '\\') {
            TakeEscape();
        } else if (byte >= 0x80 || (byte < 0x20 && byte != 0)) {
            PutByteEscape(byte);
            ++position_;
        } else {
            Put(c);
            ++position_;
        }
    }

    // position_ is at a backslash inside a string.
    void TakeEscape() noexcept {
        const std::uint32_t unit = UnitAt(position_);
        if (unit != NoUnit && unit >= 0x80) {
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const std::uint32_t low = UnitAt(position_ + 6);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    PutUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    position_ += 12;
                    return;
                }
            } else if (unit < 0xDC00 || unit > 0xDFFF) {
                PutUtf8(unit);
                position_ += 6;
                return;
            }
        }
        // Every other escape, valid or not, goes to the lexer as it is. Its
        // second byte goes with it, so that \" does not end the string.
        Put('\\');
        ++position_;
        if (position_ < text_.size()) {
            Put(text_[position_]);
            ++position_;
        }
    }

    // The value of a \uXXXX escape starting at `at`, or NoUnit.
    std::uint32_t UnitAt(std::size_t at) const noexcept {
        if (at > text_.size() || text_.size() - at < 6 || text_[at] != '\\' || text_[at + 1] != 'u') {
            return NoUnit;
        }
        std::uint32_t unit = 0;
        for (std::size_t i = at + 2; i < at + 6; ++i) {
            const char digit = text_[i];
            unit <<= 4;
            if (digit >= '0' && digit <= '9') {
                unit |= static_cast<std::uint32_t>(digit - '0');
            } else if (digit >= 'a' && digit <= 'f') {
                unit |= static_cast<std::uint32_t>(digit - 'a' + 10);
            } else if (digit >= 'A' && digit <= 'F') {
                unit |= static_cast<std::uint32_t>(digit - 'A' + 10);
            } else {
                return NoUnit;
            }
        }
        return unit;
    }

    void PutUtf8(std::uint32_t codePoint) noexcept {
        if (codePoint < 0x800) {
            PutByteEscape(0xC0 | (codePoint >> 6));
        } else if (codePoint < 0x10000) {
            PutByteEscape(0xE0 | (codePoint >> 12));
            PutByteEscape(0x80 | ((codePoint >> 6) & 0x3F));
        } else {
            PutByteEscape(0xF0 | (codePoint >> 18));
            PutByteEscape(0x80 | ((codePoint >> 12) & 0x3F));
            PutByteEscape(0x80 | ((codePoint >> 6) & 0x3F));
        }
        PutByteEscape(0x80 | (codePoint & 0x3F));
    }

    void PutByteEscape(std::uint32_t byte) noexcept {
        static constexpr char hexDigits[] = "0123456789ABCDEF";
        Put('\\');
        Put('u');
        Put('0');
        Put('0');
        Put(hexDigits[(byte >> 4) & 0x0F]);
        Put(hexDigits[byte & 0x0F]);
    }

    void Put(char c) noexcept {
        pending_[size_++] = c;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    bool inString_ = false;
    // The longest piece is a surrogate pair: four UTF-8 bytes of six each.
    std::array<char, 24> pending_{};
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

// The input iterator nlohmann reads a LexerInput through. Any two iterators
// at the end of the input compare equal.
class LexerInputIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    LexerInputIterator() noexcept = default;
    explicit LexerInputIterator(LexerInput* input) noexcept : input_(input) {}

    char operator*() const noexcept {
        return input_->Current();
    }

    LexerInputIterator& operator++() noexcept {
        input_->Advance();
        return *this;
    }

    LexerInputIterator operator++(int) noexcept {
        LexerInputIterator before = *this;
        input_->Advance();
        return before;
    }

    bool operator==(const LexerInputIterator& other) const noexcept {
        return AtEnd() == other.AtEnd();
    }

    bool operator!=(const LexerInputIterator& other) const noexcept {
        return !(*this == other);
    }

private:
    bool AtEnd() const noexcept {
        return input_ == nullptr || input_->AtEnd();
    }

    LexerInput* input_ = nullptr;
};

// Undoes LexerInput's widening: each code point U+0080..U+00FF (two bytes,
// C2 or C3 then one more) becomes the single byte it stands for.
std::string BytesFromLexer(std::string&& lexed) {
    if (std::none_of(lexed.begin(), lexed.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return std::move(lexed);
    }
    std::string bytes;
    bytes.reserve(lexed.size());
    for (std::size_t i = 0; i < lexed.size(); ++i) {
        const auto lead = static_cast<unsigned char>(lexed[i]);
        if ((lead == 0xC2 || lead == 0xC3) && i + 1 < lexed.size()) {
            const auto trail = static_cast<unsigned char>(lexed[i + 1]);
            bytes += static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F));
            ++i;
        } else {
            bytes += lexed[i];
        }
    }
    return bytes;
}

}  // namespace

// Receives nlohmann's parse events and builds the JsonValue tree, keeping the
// pool estimate and the nesting depth as it goes so that it can stop the parse
// the moment either limit is passed.
class JsonTreeBuilder {
public:
    JsonTreeBuilder(std::size_t poolBytes, JsonRepeatedNames repeatedNames) noexcept
        : poolBytes_(poolBytes), repeatedNames_(repeatedNames) {}

    JsonReadStatus Status() const noexcept {
        return status_;
    }

    JsonValue TakeRoot() noexcept {
        return std::move(root_);
    }

    // The event interface nlohmann's sax_parse calls; false stops the parse.
    bool null() {
        return Place(JsonValue()) != nullptr;
    }

    bool boolean(bool value) {
        JsonValue item;
        item.kind_ = JsonValueKind::Bool;
        item.bool_ = value;
        return Place(std::move(item)) != nullptr;
    }

    bool number_integer(Json::number_integer_t value) {
        JsonValue item;
        item.kind_ = JsonValueKind::Integer;
        // Only a number written with a minus comes here, "-0" included.
        item.minus_ = true;
        item.negative_ = value < 0;
        if (item.negative_) {
            item.signed_ = value;
        } else {
            item.unsigned_ = static_cast<std::uint64_t>(value);
        }
        return Place(std::move(item)) != nullptr;
    }

    bool number_unsigned(Json::number_unsigned_t value) {
        JsonValue item;
        item.kind_ = JsonValueKind::Integer;
        item.unsigned_ = value;
        return Place(std::move(item)) != nullptr;
    }

    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
        JsonValue item;
        item.kind_ = JsonValueKind::Fractional;
        item.fractional_ = value;
        return Place(std::move(item)) != nullptr;
    }

    bool string(Json::string_t& value) {
        JsonValue item;
        item.kind_ = JsonValueKind::String;
        item.text_ = BytesFromLexer(std::move(value));
        if (!CountText(item.text_)) {
            return false;
        }
        return Place(std::move(item)) != nullptr;
    }

    bool binary(Json::binary_t& /*value*/) {
        return Fail(JsonReadStatus::InvalidInput);  // never raised for JSON text
    }

    bool start_object(std::size_t /*elements*/) {
        return Open(JsonValueKind::Object);
    }

    bool key(Json::string_t& name) {
        std::string bytes = BytesFromLexer(std::move(name));
        JsonValue& object = *open_.back();
        if (repeatedNames_ == JsonRepeatedNames::LastValue) {
            // A repeated name adds no member, so it costs the pool nothing
            // more: its slot and its text are the first occurrence's. The
            // scan stays short, as the pool bounds how many members there are.
            const auto repeated = std::find_if(object.members_.begin(), object.members_.end(),
                                               [&](const JsonMember& member) { return member.name == bytes; });
            if (repeated != object.members_.end()) {
                target_ = &repeated->value;
                return true;
            }
        }
        // Every member kept is charged, an occurrence of a repeated name too
        // (its text is stored already, its slot is new): otherwise a text
        // naming one name over and over would grow without meeting the pool.
        if (!CountText(bytes) || !CountSlot()) {
            return false;
        }
        object.members_.push_back(JsonMember{std::move(bytes), JsonValue()});
        target_ = &object.members_.back().value;
        return true;
    }

    bool end_object() {
        open_.pop_back();
        return true;
    }

    bool start_array(std::size_t /*elements*/) {
        return Open(JsonValueKind::Array);
    }

    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Json::exception& /*error*/) {
        return Fail(JsonReadStatus::InvalidInput);
    }

private:
    bool Fail(JsonReadStatus status) noexcept {
        if (status_ == JsonReadStatus::Ok) {
            status_ = status;
        }
        return false;
    }

    bool Open(JsonValueKind kind) {
        if (open_.size() >= JsonReader::MaxNesting) {
            return Fail(JsonReadStatus::TooDeep);
        }
        JsonValue container;
        container.kind_ = kind;
        JsonValue* placed = Place(std::move(container));
        if (placed == nullptr) {
            return false;
        }
        open_.push_back(placed);
        return true;
    }

    // Puts a finished value where the document is at: the root, the next
    // element of the open array, or the member whose name came last. Only
    // the innermost open container ever grows, so the pointers in open_ stay
    // valid.
    JsonValue* Place(JsonValue&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        JsonValue& container = *open_.back();
        if (container.kind_ == JsonValueKind::Array) {
            if (!CountSlot()) {
                return nullptr;
            }
            container.elements_.push_back(std::move(value));
            return &container.elements_.back();
        }
        *target_ = std::move(value);
        return target_;
    }

    bool CountSlot() {
        ++slots_;
        return CheckPool();
    }

    // Texts equal to one already stored cost nothing more: the pool keeps one
    // copy of each, which matters for arrays of objects with equal names.
    bool CountText(const std::string& text) {
        if (storedTexts_.insert(text).second) {
            textBytes_ += JsonStoredTextBytes(text.size());
        }
        return CheckPool();
    }

    bool CheckPool() noexcept {
        if (EstimateJsonPoolBytes(slots_, textBytes_) > poolBytes_) {
            return Fail(JsonReadStatus::PoolExceeded);
        }
        return true;
    }

    std::size_t poolBytes_;
    JsonRepeatedNames repeatedNames_;
    JsonReadStatus status_ = JsonReadStatus::Ok;
    JsonValue root_;
    std::vector<JsonValue*> open_;  // the open arrays and objects, outermost first
    JsonValue* target_ = nullptr;   // the value of the member whose name came last
    std::size_t slots_ = 0;
    std::size_t textBytes_ = 0;
    std::unordered_set<std::string> storedTexts_;
};

std::ostream& operator<<(std::ostream& stream, JsonReadStatus status) {
    switch (status) {
        case JsonReadStatus::Ok:
            return stream << "Ok";
        case JsonReadStatus::InvalidInput:
            return stream << "InvalidInput";
        case JsonReadStatus::TooDeep:
            return stream << "TooDeep";
        case JsonReadStatus::PoolExceeded:
            return stream << "PoolExceeded";
        case JsonReadStatus::NoMemory:
            return stream << "NoMemory";
    }
    return stream << "<Unknown(" << static_cast<int>(status) << ")>";
}

JsonReader::JsonReader(std::size_t poolBytes, JsonRepeatedNames repeatedNames) noexcept
    : poolBytes_(poolBytes), repeatedNames_(repeatedNames) {}

JsonReadStatus JsonReader::Parse(std::string_view text, JsonValue& root) const noexcept {
    root = JsonValue();
    try {
        LexerInput input(text);
        JsonTreeBuilder builder(poolBytes_, repeatedNames_);
        // Not strict: the parse ends with the first complete value, and what
        // follows is never looked at.
        const bool parsed = Json::sax_parse(LexerInputIterator(&input), LexerInputIterator(), &builder,
                                            Json::input_format_t::json, /*strict=*/false);
        if (!parsed) {
            return builder.Status() == JsonReadStatus::Ok ? JsonReadStatus::InvalidInput : builder.Status();
        }
        root = builder.TakeRoot();
        return JsonReadStatus::Ok;
    } catch (const std::bad_alloc&) {
        root = JsonValue();
        return JsonReadStatus::NoMemory;
    } catch (...) {
        root = JsonValue();
        return JsonReadStatus::InvalidInput;
    }
}

}  // namespace Corvelin::MotionControl::Utilities
