#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "api/nativeapi.h"

namespace Corvelin::MotionControl {

// The shapes a parameter export takes (what the C function passes to the
// feature operation it calls).
enum class ParameterExportKind : std::uint8_t {
    GetterWithWait,       // (hDevice, T* p, wait)            -> Get(p, wait)
    IndexedGetter,        // (hDevice, index, T* p, wait)     -> Get(index, p, wait)
    RecordSetter,         // (hDevice, const T* p)            -> Set(*p); NULL: 12
    IndexedRecordSetter,  // (hDevice, index, const T* p)     -> Set(index, *p); NULL: 12
    ValueSetter,          // (hDevice, T newValue)            -> Set(newValue) by reference
    VerifiedSetter,       // (hDevice, T newValue, wait)      -> Set(newValue, wait)
    Action,               // (hDevice)                        -> Do()
    ActionWithWait,       // (hDevice, wait)                  -> Do(wait)
    OwnShape,             // an export with a call of its own
};

// The kinds that take a selector before the record.
constexpr bool IsIndexedParameterExport(ParameterExportKind kind) {
    return kind == ParameterExportKind::IndexedGetter || kind == ParameterExportKind::IndexedRecordSetter;
}

// The kinds that pass a wait as their last argument.
constexpr bool PassesParameterExportWait(ParameterExportKind kind) {
    return kind == ParameterExportKind::GetterWithWait || kind == ParameterExportKind::IndexedGetter ||
           kind == ParameterExportKind::VerifiedSetter || kind == ParameterExportKind::ActionWithWait;
}

template <ParameterExportKind Kind>
using ParameterExportKindTag = std::integral_constant<ParameterExportKind, Kind>;

inline constexpr ParameterExportKindTag<ParameterExportKind::GetterWithWait> GetterWithWait{};
inline constexpr ParameterExportKindTag<ParameterExportKind::IndexedGetter> IndexedGetter{};
inline constexpr ParameterExportKindTag<ParameterExportKind::RecordSetter> RecordSetter{};
inline constexpr ParameterExportKindTag<ParameterExportKind::IndexedRecordSetter> IndexedRecordSetter{};
inline constexpr ParameterExportKindTag<ParameterExportKind::ValueSetter> ValueSetter{};
inline constexpr ParameterExportKindTag<ParameterExportKind::VerifiedSetter> VerifiedSetter{};
inline constexpr ParameterExportKindTag<ParameterExportKind::Action> Action{};
inline constexpr ParameterExportKindTag<ParameterExportKind::ActionWithWait> ActionWithWait{};

// What a row shows of itself: the export's name, its kind and the keys it
// logs after "hDevice=", in order (each with its "="; unused ones empty).
struct ParameterExportInfo {
    std::string_view name;
    ParameterExportKind kind;
    std::array<std::string_view, 3> keys;
};

// The frame every parameter export runs on g_nativeApi: the call line
// (`arguments` after "hDevice="), 12 when `requiredPointersSet` is false,
// the lookup of `Feature`, then `call(feature)`; see NativeApi::DeviceExport for
// the guard and the hold on the device. Exports of their own shape call it
// directly.
template <typename Feature, typename Arguments, typename Call>
std::uint32_t RunParameterExport(const char* name, std::uint32_t hDevice, Arguments&& arguments,
                                 bool requiredPointersSet, Call&& call) noexcept {
    return g_nativeApi.DeviceExport(name, hDevice, std::forward<Arguments>(arguments), requiredPointersSet,
                                    [&](Feature& feature) -> ResultCode { return call(feature); });
}

// The feature and parameter types of a feature operation.
template <typename Operation>
struct ParameterOperationTraits;
template <typename FeatureType, typename... Parameters>
struct ParameterOperationTraits<ResultCode (FeatureType::*)(Parameters...)> {
    struct Unused {};
    using Feature = FeatureType;
    // The operation's parameters, padded so that every position exists.
    template <std::size_t Position>
    using Parameter = std::tuple_element_t<Position, std::tuple<Parameters..., Unused, Unused, Unused>>;
};

// One parameter export: a row of a table (kind, name, logged keys, feature
// operation and, where the kind logs a value or an index, its formatter),
// callable with the C function's arguments. The feature looked up is the
// class that declares the operation, so the row names the operation on its
// feature interface. The C function is one line: `return row(hDevice, ...);`.
//
//   constexpr ParameterExport getHomeParams{GetterWithWait, "ZORV_GetHomeParams", "pParams=",
//                                           &IHomeParamsDeviceFeature::GetHomeParams};
//
// An indexed row names its index's key and formatter before the record's
// key; one that names neither passes its index on without logging it.
//
// The export checks nothing but the record of a record setter; every other
// argument reaches the feature unchanged (waits as milliseconds of the same
// count, no clamping), and the feature's code is returned unchanged. Any
// thread; blocks as long as the feature operation.
template <ParameterExportKind Kind, typename Operation, typename Format = std::nullptr_t>
class ParameterExport {
    using Traits = ParameterOperationTraits<Operation>;
    using Feature = typename Traits::Feature;
    template <std::size_t Position>
    using Parameter = typename Traits::template Parameter<Position>;
    template <std::size_t Position>
    using RecordPointer = const std::remove_reference_t<Parameter<Position>>*;
    template <std::size_t Position>
    using Value = std::remove_cvref_t<Parameter<Position>>;
    // An indexed row without a formatter keeps its index out of the line.
    static constexpr bool LogsNoIndex = std::is_null_pointer_v<Format>;

public:
    // A row whose one key (record, value or nothing) precedes the wait, if
    // any; `format` shows a value setter's or verified setter's value.
    constexpr ParameterExport(ParameterExportKindTag<Kind>, const char* name, std::string_view key,
                              Operation operation, Format format = nullptr) requires(!IsIndexedParameterExport(Kind))
        : name_(name), key_(key), operation_(operation), format_(format) {}
    // An indexed row: the index's key and formatter, then the record's key.
    constexpr ParameterExport(ParameterExportKindTag<Kind>, const char* name, std::string_view indexKey, Format format,
                              std::string_view key, Operation operation)
        requires(IsIndexedParameterExport(Kind) && !std::is_null_pointer_v<Format>)
        : name_(name), key_(key), indexKey_(indexKey), operation_(operation), format_(format) {}
    // An indexed row whose index is passed on but not shown in the line
    // (the line has the record's key and, for a getter, the wait only).
    constexpr ParameterExport(ParameterExportKindTag<Kind>, const char* name, std::string_view key, Operation operation)
        requires(IsIndexedParameterExport(Kind) && std::is_null_pointer_v<Format>)
        : name_(name), key_(key), operation_(operation), format_(nullptr) {}

    constexpr ParameterExportInfo Info() const {
        std::array<std::string_view, 3> keys{};
        std::size_t next = 0;
        if (IsIndexedParameterExport(Kind) && !LogsNoIndex) {
            keys[next++] = indexKey_;
        }
        if (!key_.empty()) {
            keys[next++] = key_;
        }
        if (PassesParameterExportWait(Kind)) {
            keys[next] = Kind == ParameterExportKind::VerifiedSetter ? VerificationWaitKey : MaxWaitKey;
        }
        return {name_, Kind, keys};
    }

    std::uint32_t operator()(std::uint32_t hDevice, Parameter<0> pointer, std::int64_t wait) const
        requires(Kind == ParameterExportKind::GetterWithWait) {
        return Run(
            hDevice, true, [&](CallArguments& line) { AddPointer(line, key_, pointer).Add(MaxWaitKey, Wait, wait); },
            [&](Feature& feature) { return (feature.*operation_)(pointer, Milliseconds(wait)); });
    }

    std::uint32_t operator()(std::uint32_t hDevice, Parameter<0> index, Parameter<1> pointer, std::int64_t wait) const
        requires(Kind == ParameterExportKind::IndexedGetter) {
        return Run(
            hDevice, true,
            [&](CallArguments& line) {
                AddIndex(line, index);
                AddPointer(line, key_, pointer).Add(MaxWaitKey, Wait, wait);
            },
            [&](Feature& feature) { return (feature.*operation_)(index, pointer, Milliseconds(wait)); });
    }

    std::uint32_t operator()(std::uint32_t hDevice, RecordPointer<0> record) const
        requires(Kind == ParameterExportKind::RecordSetter) {
        return Run(
            hDevice, record != nullptr, [&](CallArguments& line) { AddPointer(line, key_, record); },
            [&](Feature& feature) { return (feature.*operation_)(*record); });
    }

    std::uint32_t operator()(std::uint32_t hDevice, Parameter<0> index, RecordPointer<1> record) const
        requires(Kind == ParameterExportKind::IndexedRecordSetter) {
        return Run(
            hDevice, record != nullptr,
            [&](CallArguments& line) {
                AddIndex(line, index);
                AddPointer(line, key_, record);
            },
            [&](Feature& feature) { return (feature.*operation_)(index, *record); });
    }

    // The feature gets a reference to the export's own copy of the value.
    std::uint32_t operator()(std::uint32_t hDevice, Value<0> value) const
        requires(Kind == ParameterExportKind::ValueSetter) {
        return Run(
            hDevice, true, [&](CallArguments& line) { line.Add(key_, format_, value); },
            [&](Feature& feature) { return (feature.*operation_)(value); });
    }

    std::uint32_t operator()(std::uint32_t hDevice, Parameter<0> value, std::int64_t wait) const
        requires(Kind == ParameterExportKind::VerifiedSetter) {
        return Run(
            hDevice, true,
            [&](CallArguments& line) { line.Add(key_, format_, value).Add(VerificationWaitKey, Wait, wait); },
            [&](Feature& feature) { return (feature.*operation_)(value, Milliseconds(wait)); });
    }

    std::uint32_t operator()(std::uint32_t hDevice) const requires(Kind == ParameterExportKind::Action) {
        return Run(hDevice, true, NativeApi::NoArguments, [&](Feature& feature) { return (feature.*operation_)(); });
    }

    std::uint32_t operator()(std::uint32_t hDevice, std::int64_t wait) const
        requires(Kind == ParameterExportKind::ActionWithWait) {
        return Run(
            hDevice, true, [&](CallArguments& line) { line.Add(MaxWaitKey, Wait, wait); },
            [&](Feature& feature) { return (feature.*operation_)(Milliseconds(wait)); });
    }

private:
    static constexpr std::string_view MaxWaitKey = "maxWaitInMilliseconds=";
    static constexpr std::string_view VerificationWaitKey = "verificationMaxWaitInMilliseconds=";
    static constexpr auto Wait = &NativeApi::GetDisplayText_MaxWait;

    template <typename Index>
    void AddIndex(CallArguments& line, Index index) const {
        if constexpr (!LogsNoIndex) {
            line.Add(indexKey_, format_, index);
        }
    }

    static std::chrono::milliseconds Milliseconds(std::int64_t wait) { return std::chrono::milliseconds(wait); }

    static CallArguments& AddPointer(CallArguments& line, std::string_view key, const void* pointer) {
        return line.Add(key, NativeApi::GetDisplayText_Pointer, pointer);
    }

    template <typename Arguments, typename Call>
    std::uint32_t Run(std::uint32_t hDevice, bool requiredPointersSet, Arguments&& arguments, Call&& call) const {
        return RunParameterExport<Feature>(name_, hDevice, std::forward<Arguments>(arguments), requiredPointersSet,
                                           std::forward<Call>(call));
    }

    const char* name_;
    std::string_view key_;
    std::string_view indexKey_;
    Operation operation_;
    Format format_;
};

// A row of four arguments names no formatter, whatever its kind: stated
// once here, so that every compiler deduces it alike (the indexed and plain
// constructors of that shape differ only in their constraints).
template <ParameterExportKind Kind, typename Operation>
ParameterExport(ParameterExportKindTag<Kind>, const char*, std::string_view, Operation)
    -> ParameterExport<Kind, Operation, std::nullptr_t>;

}  // namespace Corvelin::MotionControl
