#include "runtime/script/ASEngine.h"

#include "core/Argument.h"
#include "core/Log.h"
#include "core/Memory.h"
#include "core/Path.h"
#include "core/ZorvException.h"
#include "runtime/script/ASDelegate.h"
#include "runtime/script/ASScriptHandle.h"
#include "runtime/script/library/KeepAlive.h"
#include "script_api/EngineAPI.h"

#include <angelscript/scriptbuilder.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>

namespace Zorvik {

namespace {

constexpr const char* MODULE_NAME = "ZorvModule";

/// A deeper call raises a script exception. The library's time to get there grows with the square of this.
constexpr asPWORD MAX_CALL_DEPTH = 5000;

// The library's thread manager is never released, so that a pool thread can clean up after the last engine has gone.
const bool libraryPrepared = asSetGlobalMemoryFunctions(engineMalloc, engineFree) >= 0 && asPrepareMultithread() >= 0;

/// The library keeps a little memory for each thread that has used it, until that thread asks it to clean up.
void cleanUpWhenThreadEnds() {
    thread_local const struct Cleanup {
        ~Cleanup() { asThreadCleanup(); }
    } cleanup;
}

/// Keeps the text of a C++ exception that a bound function lets escape.
void translateException(asIScriptContext* context, void*) {
    try {
        throw;
    } catch (const ZorvException& exception) {
        context->SetException(exception.what());
    } catch (const std::exception& exception) {
        context->SetException(exception.what());
    } catch (...) {
        // The library then raises an exception with a text of its own.
    }
}

/// A context that is ready for one call, whatever the shared one is doing, and is cleared afterwards.
class ContextLease {
public:
    ContextLease(asIScriptContext& shared, bool& inUse) : context(&shared), inUse(inUse) {
        if (!inUse) {
            inUse = true;
        } else if (shared.GetState() == asEXECUTION_ACTIVE) {
            source = Source::Nested;
            if (shared.PushState() < 0)
                context = nullptr;
        } else {
            // It is unwinding a call that has ended, and a destructor calls back.
            source = Source::Spare;
            context = shared.GetEngine()->RequestContext();
        }
    }
    ContextLease(const ContextLease&) = delete;
    ContextLease& operator=(const ContextLease&) = delete;

    ~ContextLease() {
        if (source == Source::Shared) {
            // Otherwise it would keep the object of the call alive until the next one.
            context->Unprepare();
            inUse = false;
        } else if (source == Source::Spare) {
            context->GetEngine()->ReturnContext(context);
        } else if (context) {
            context->PopState();
        }
    }

    /// Null when calls are nested too deeply; the outer call then fails with a script exception.
    asIScriptContext* context;

private:
    enum class Source { Shared, Nested, Spare };

    bool& inUse;
    Source source = Source::Shared;
};

int setArgument(asIScriptContext& context, asUINT index, const Argument& argument) {
    switch (argument.type) {
    case AT_BYTE:
    case AT_UBYTE: return context.SetArgByte(index, argument.value.asUByte);
    case AT_SHORT:
    case AT_USHORT: return context.SetArgWord(index, argument.value.asUShort);
    case AT_INT:
    case AT_UINT: return context.SetArgDWord(index, argument.value.asUInt);
    case AT_FLOAT: return context.SetArgFloat(index, argument.value.asFloat);
    case AT_INT64:
    case AT_UINT64: return context.SetArgQWord(index, argument.value.asUInt64);
    case AT_DOUBLE: return context.SetArgDouble(index, argument.value.asDouble);
    case AT_ADDRESS: return context.SetArgObject(index, argument.address);
    case AT_REFERENCE: return context.SetArgObject(index, argument.reference.get());
    }
    return asSUCCESS;
}

bool setArguments(asIScriptContext& context, const asIScriptFunction& function, const Argument* arguments,
                  uint32_t count) {
    for (uint32_t i = 0; arguments && i < count; ++i) {
        if (setArgument(context, i, arguments[i]) != asSUCCESS) {
            logError(concat("ASEngine: parameter error in function: ", function.GetDeclaration(), "\n\n", "Argument ",
                            i, " is Invalid"));
            return false;
        }
    }
    return true;
}

void getFunctionReturnValue(asIScriptContext& context, Argument& result) {
    switch (result.type) {
    case AT_BYTE:
    case AT_UBYTE: result.value.asUByte = context.GetReturnByte(); return;
    case AT_SHORT:
    case AT_USHORT: result.value.asUShort = context.GetReturnWord(); return;
    case AT_INT:
    case AT_UINT: result.value.asUInt = context.GetReturnDWord(); return;
    case AT_FLOAT: result.value.asFloat = context.GetReturnFloat(); return;
    case AT_INT64:
    case AT_UINT64: result.value.asUInt64 = context.GetReturnQWord(); return;
    case AT_DOUBLE: result.value.asDouble = context.GetReturnDouble(); return;
    case AT_ADDRESS: result.address = context.GetReturnObject(); return;
    case AT_REFERENCE: result.reference = static_cast<zRefBase*>(context.GetReturnObject()); return;
    }
    logError("getFunctionReturnValue: What the butt?!");
}

void logException(asIScriptContext& context) {
    const asIScriptFunction* function = context.GetExceptionFunction();
    echo(concat("Error in function: ", function ? function->GetDeclaration() : "",
                " Line nr: ", context.GetExceptionLineNumber()));
    logWarning(concat("Exception while running script: ", context.GetExceptionString()));
}

/// As the builder names a file: absolute, with slashes, and with `.` and `..` resolved.
std::string scriptSectionName(const std::string& fileName) {
    return std::filesystem::absolute(toForwardSlashes(fileName.c_str()).c_str()).lexically_normal().string();
}

/// The builder would read each file by itself, and wait for ever for the writer of a FIFO; so it is given only what is
/// read from regular files, as assets are.
int addScriptFile(CScriptBuilder& builder, const std::string& fileName) {
    const std::string name = scriptSectionName(fileName);
    const FileDescriptor file = openRegularFile(name.c_str(), O_RDONLY);
    const bool isIrregular = file.get() < 0 && errno == EINVAL;
    std::string code;
    char piece[1 << 16];
    for (ssize_t count; file.get() >= 0 && (count = read(file.get(), piece, sizeof piece)) > 0;)
        code.append(piece, size_t(count));
    if (file.get() < 0) {
        const std::string message =
            "Failed to open script file '" + name + (isIrregular ? "': it is not a regular file" : "'");
        builder.GetEngine()->WriteMessage(name.c_str(), 0, 0, asMSGTYPE_ERROR, message.c_str());
        return -1;
    }
    return builder.AddSectionFromMemory(name.c_str(), code.c_str(), static_cast<unsigned>(code.size()));
}

/// An include that isn't absolute is found from the directory of the file that has it.
int includeScriptFile(const char* include, const char* from, CScriptBuilder* builder, void*) {
    const std::string_view path = include;
    if (path.starts_with('/') || path.starts_with('\\') || path.find(':') != std::string_view::npos)
        return addScriptFile(*builder, std::string(path));
    const std::string_view includer = from;
    return addScriptFile(*builder, std::string(includer.substr(0, includer.find_last_of("/\\") + 1)).append(path));
}

} // namespace

ASEngine::ASEngine() : builder(std::make_unique<CScriptBuilder>()) {
    cleanUpWhenThreadEnds();
    engine = libraryPrepared ? asCreateScriptEngine(ANGELSCRIPT_VERSION) : nullptr;
    if (!engine) {
        constexpr const char* TEXT =
            "Failed to initialize angelscript. Check angelscript version number to be: " ANGELSCRIPT_VERSION_STRING;
        logError(TEXT);
        throw ZorvException(TEXT);
    }
    if (engine->SetMessageCallback(asFUNCTION(messageCallback), nullptr, asCALL_CDECL) < 0)
        logError("ASEngine: Couldn't set messageCallback");
    engine->SetTranslateAppExceptionCallback(asFUNCTION(translateException), nullptr, asCALL_CDECL);
    ASDelegate::installCleanupCallbacks(*engine);
    engine->SetUserData(this);

    // Makes every get_ and set_ method a property, without the `property` keyword.
    constexpr asPWORD IMPLICIT_ACCESSORS = 2;
    engine->SetEngineProperty(asEP_PROPERTY_ACCESSOR_MODE, IMPLICIT_ACCESSORS);
    registerEngineAPI(*engine);
    engine->SetEngineProperty(asEP_USE_CHARACTER_LITERALS, true);
    engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, MAX_CALL_DEPTH);
    context = engine->CreateContext();
}

ASEngine::~ASEngine() {
    cleanUpWhenThreadEnds();
    callQueue->runAll();

    // Engine objects may outlive the script engine, but the script objects that they hold can't. Those go while the
    // script's globals are still there; the destructors of the globals may then hand over new ones. Every
    // destructor has to have run before the context goes, since it may call back through it.
    releaseScriptHandles();
    if (asIScriptModule* module = engine->GetModule(MODULE_NAME))
        module->Discard();
    do {
        releaseScriptHandles();
        Lending::endLoans();
        engine->GarbageCollect();
        Lending::endLoans();
    } while (!scriptHandles.empty());

    context->Release();
    engine->ShutDownAndRelease();
}

ASEngine* ASEngine::of(const asIScriptEngine& engine) {
    return static_cast<ASEngine*>(engine.GetUserData());
}

bool ASEngine::load(const String& path) {
    cleanUpWhenThreadEnds();
    echo("ASEngine: Loading script file: " + path);
    if (builder->StartNewModule(engine, MODULE_NAME) < 0)
        logError("ASEngine: Error creating script module!");
    builder->SetIncludeCallback(includeScriptFile, nullptr);
    const bool loaded = addScriptFile(*builder, path.c_str()) >= 0;
    if (!loaded)
        logError("ASEngine: Error loading script file!");
    // The library builds a module without complaint when its files are missing.
    if (builder->BuildModule() < 0 || !loaded)
        return logIssue(true, "Error building script files. Check your Angelscript script code and try again.");
    return true;
}

bool ASEngine::execute(const String& declaration, const Argument* arguments, uint32_t count, Argument* result) {
    const asIScriptModule* module = builder->GetModule();
    asIScriptFunction* function = module ? module->GetFunctionByDecl(declaration.c_str()) : nullptr;
    if (!function)
        return logIssue(false, "ASEngine: Specified script function could not be found");
    return executeFunction(function, nullptr, arguments, count, result);
}

bool ASEngine::executeFunction(asIScriptFunction* function, void* object, const Argument* arguments, uint32_t count,
                               Argument* result) {
    const bool done = runFunction(function, object, arguments, count, result);
    // What containers lent to the call is unused once the outermost call is over.
    Lending::endLoans();
    return done;
}

bool ASEngine::runFunction(asIScriptFunction* function, void* object, const Argument* arguments, uint32_t count,
                           Argument* result) {
    const ContextLease lease(*context, contextInUse);
    if (!lease.context)
        return false;
    asIScriptContext& call = *lease.context;
    if (call.Prepare(function) < 0 || !setArguments(call, *function, arguments, count))
        return false;
    if (object)
        call.SetObject(object);

    const int state = call.Execute();
    if (state == asEXECUTION_EXCEPTION)
        logException(call);
    if (state == asEXECUTION_FINISHED && result)
        getFunctionReturnValue(call, *result);
    return state == asEXECUTION_FINISHED;
}

void ASEngine::update() {
    callQueue->runAll();
    engine->GarbageCollect(asGC_ONE_STEP);
    Lending::endLoans();
}

void ASEngine::messageCallback(const asSMessageInfo* message, void*) {
    const String line =
        concat("In ", message->section, ": ", message->message, " at ", "row: ", message->row, " col: ", message->col);
    switch (message->type) {
    case asMSGTYPE_ERROR: logError(line); break;
    case asMSGTYPE_WARNING: logWarning(line); break;
    case asMSGTYPE_INFORMATION: echo(line); break;
    }
}

void ASEngine::releaseScriptHandles() {
    while (!scriptHandles.empty())
        (*scriptHandles.begin())->reset();
}

} // namespace Zorvik
