#pragma once

#include "runtime/script/AngelScript.h"

/// The general-purpose types and functions that scripts get besides the engine's own.
namespace Zorvik {

/// How the script engine calls C++. The generic convention works on every platform, and offers a slightly different
/// set of members.
enum class CallConvention { Native, Generic };

/// Native, unless the script engine was built without support for that.
[[nodiscard]] CallConvention defaultCallConvention();

void registerScriptMath(asIScriptEngine& engine, CallConvention convention = defaultCallConvention());

/// `weakref<T>` and `const_weakref<T>`. Needs the interface `iRefObj`.
void registerScriptWeakRef(asIScriptEngine& engine, CallConvention convention = defaultCallConvention());

/// `Array<T>`. As the default array type it is also what `T[]` stands for.
void registerScriptArray(asIScriptEngine& engine, bool asDefault, CallConvention convention = defaultCallConvention());

// The rest need `String` and `Array<T>`.

void registerScriptFile(asIScriptEngine& engine);
void registerScriptFilesystem(asIScriptEngine& engine);
void registerScriptDictionary(asIScriptEngine& engine, CallConvention convention = defaultCallConvention());

/// `Vector<T>`, `List<T>` and `Deque<T>`.
void registerScriptSequences(asIScriptEngine& engine);
/// `Set<T>`, `Unordered_set<T>`, `Map<K,V>` and `Unordered_map<K,V>`.
void registerScriptTables(asIScriptEngine& engine);

} // namespace Zorvik
