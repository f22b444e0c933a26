#pragma once

#include "core/Map.h"
#include "core/String.h"

namespace Zorvik {

/// One value of an ini file, read in every way at once.
struct zIniParam {
    String text;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    /// True only for "true", in any case; "1" is false.
    bool boolValue = false;
};

/// "[Section]" and "key = value" lines. Names are case-sensitive, and there are no comments. Keys before the first
/// section are in the one with the empty name.
class IniFile {
public:
    /// Adds to what is already loaded; a later value of a key wins. After a failure the earlier lines stay stored.
    bool load(const String& fileName);

    /// A section exists once it has a key.
    [[nodiscard]] bool hasSection(const String& name) const { return sections.contains(name); }

    /// Null when absent. Valid until the next `load`.
    [[nodiscard]] const zIniParam* get(const String& section, const String& key) const;

    /// The reason of the last failure.
    [[nodiscard]] const String& getErrorText() const { return errorText; }

private:
    bool parseLine(String line, String& section);
    bool fail(String reason);

    String errorText;
    Map<String, Map<String, zIniParam>> sections;
};

} // namespace Zorvik
