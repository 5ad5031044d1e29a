#pragma once
// Operations of a component that tools call with several arguments and a result (the driver's
// `call`): declared in describe with `t.operation("ShowInterestitial", &T::ShowInterestitial)`.
// Each parameter converts from JSON through its value codec (any field type, see FieldCodec.h);
// a parameter of a std::function type is a callback, made by the caller's CallContext (the
// driver turns {"probe": "NAME"} into a counting probe and null into an empty callback). The
// result converts back to JSON the same way (null for void).
#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace mr {

class Component;

// What the caller supplies for callback parameters.
class CallContext {
public:
    virtual ~CallContext() = default;
    // The callback that `given` stands for; false with `expected` when `given` is not one.
    virtual bool makeCallback(const nlohmann::json& given, std::function<void()>& out, std::string& expected) const = 0;
};

struct OperationInfo {
    std::string name;
    std::vector<std::string> params;  // type names, for signatures: "int32", "callback", "AdSize"
    std::string result;               // "void", "bool", ...
    // Converts `args` (a JSON array of params.size() values) and calls. False, with `error`
    // naming the argument and what it expected, when they do not fit; nothing is called then.
    std::function<bool(Component&, const nlohmann::json& args, const CallContext&, nlohmann::json& result, std::string& error)>
        invoke;
};

// "ShowInterestitial(callback) -> bool".
std::string signature(const OperationInfo& operation);

namespace reflect_detail {

template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

template <class T>
std::string typeNameOf() {
    if constexpr (IsFunction<T>::value) {
        return "callback";
    } else if constexpr (HasCustomCodec<T> && requires { CustomCodec<T>::kName; }) {
        return CustomCodec<T>::kName;
    } else if constexpr (std::is_same_v<T, UtcTime>) {
        return "UtcTime";
    } else {
        return std::string(toString(codecFor<T>()->kind));
    }
}

template <class T>
bool readArg(const nlohmann::json& in, T& out, const CallContext& context, std::string& expected) {
    if constexpr (IsFunction<T>::value) {
        std::function<void()> callback;
        if (!context.makeCallback(in, callback, expected)) {
            expected = "expected " + expected;
            return false;
        }
        if (!callback) {
            out = nullptr;
            return true;
        }
        out = [callback](auto&&...) {
            callback();
            using R = typename T::result_type;
            if constexpr (!std::is_void_v<R>) return R{};
        };
        return true;
    } else {
        FieldError error;
        if (codecFor<T>()->write(&out, in, NoRefs(), error)) return true;
        expected = error.message();
        return false;
    }
}

template <class R, class... A, class Call>
OperationInfo makeOperation(std::string name, Call call) {
    OperationInfo m;
    m.name = std::move(name);
    (m.params.push_back(typeNameOf<std::remove_cvref_t<A>>()), ...);
    if constexpr (std::is_void_v<R>) {
        m.result = "void";
    } else {
        m.result = typeNameOf<std::remove_cvref_t<R>>();
    }
    const std::size_t count = sizeof...(A);
    m.invoke = [call, count, name = m.name](Component& c, const nlohmann::json& args, const CallContext& context,
                                            nlohmann::json& result, std::string& error) {
        if (!args.is_array() || args.size() != count) {
            error = name + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
                    (args.is_array() ? std::to_string(args.size()) : describeJson(args));
            return false;
        }
        std::tuple<std::remove_cvref_t<A>...> values{};
        bool ok = true;
        std::size_t index = 0;
        std::apply(
            [&](auto&... v) {
                ((ok = ok && [&] {
                      std::string expected;
                      if (readArg(args[index], v, context, expected)) {
                          ++index;
                          return true;
                      }
                      error = "args[" + std::to_string(index) + "]: " + expected;
                      return false;
                  }()),
                 ...);
            },
            values);
        if (!ok) return false;
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... v) { call(c, v...); }, values);
            result = nullptr;
        } else {
            const std::remove_cvref_t<R> r = std::apply([&](auto&... v) { return call(c, v...); }, values);
            result = codecFor<std::remove_cvref_t<R>>()->read(&r);
        }
        return true;
    };
    return m;
}

}  // namespace reflect_detail

}  // namespace mr
