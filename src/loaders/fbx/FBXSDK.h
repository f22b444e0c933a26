#pragma once

#include "core/String.h"
#include "loaders/fbx/LoadBudget.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Zorvik {

struct ImportedScene;

/// One import of an FBX, DAE or DXF file, and the budget of its load, which it makes once it knows the file's size and
/// which the import takes from first. The format is told by the content, whatever the extension.
class FBXSDK {
public:
    /// For a load that began at `start`.
    explicit FBXSDK(LoadBudget::Clock::time_point start);
    ~FBXSDK();

    /// The scene, in metres and with Z up, which lives as long as this object. Null on failure.
    [[nodiscard]] const ImportedScene* import(const String& fileName);

    [[nodiscard]] const String& getErrorText() const { return errorText; }

    /// Of the load, for building what the scene describes. Only after an import that succeeded.
    [[nodiscard]] LoadBudget& getBudget() { return *budget; }

private:
    void chargeReply(uint64_t replyBytes);

    LoadBudget::Clock::time_point start;
    std::optional<LoadBudget> budget;
    std::unique_ptr<ImportedScene> scene;
    String errorText;
};

} // namespace Zorvik
