#pragma once

#include "runtime/script/BindingAdapter.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zorvik {

/// The C++ side of everything that ScriptClass and ScriptGlobals registered with one script engine, which owns it.
struct BindingRegistry {
    struct Function {
        int id;
        /// The script type that it belongs to, or nothing for a global function.
        std::string owner;
        /// Whether the first C++ parameter is the object.
        bool takesObject;
        bool adapted;
        /// Null for a wrapper in the generic convention.
        const NativeSignature* signature;
    };

    struct Property {
        /// Nothing for a global variable.
        std::string owner;
        asUINT index;
        NativeType type;
    };

    static BindingRegistry& of(asIScriptEngine& engine);

    /// `typeid(T*)` for the name of each script type, without its template parameters.
    std::unordered_map<std::string, const std::type_info*> classes;
    std::vector<Function> functions;
    std::vector<Property> properties;
    std::deque<Binding::AdaptedCall> adaptedCalls;
};

} // namespace Zorvik
