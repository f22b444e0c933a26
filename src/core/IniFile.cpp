#include "core/IniFile.h"

#include "core/Path.h"

namespace Zorvik {

namespace {

constexpr uint32_t LINE_SIZE = 512;

String trimSpaces(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

} // namespace

bool IniFile::load(const String& fileName) {
    AssetStream file(fileName);
    if (!file)
        return fail("IniFile: Error opening ini file!\n");

    String section;
    while (!file.eof()) {
        char line[LINE_SIZE];
        if (!file.getline(line, sizeof line) && !file.eof())
            return fail(
                concat("IniFile: Error while reading line. Make sure lines do not exceed ", LINE_SIZE, " characters."));
        if (!parseLine(line, section))
            return false;
    }
    return true;
}

bool IniFile::parseLine(String line, String& section) {
    line.removeAll('\t');
    line.removeAll('\r');
    const std::string_view text = line;

    if (text.starts_with('[')) {
        if (!text.ends_with(']'))
            return fail("IniFile: IniFile is malformatted. Missing closing ']' after section begin '['\n");
        section = text.substr(1, text.size() - 2);
    } else if (const size_t equals = text.find('='); equals != std::string_view::npos) {
        const String value = trimSpaces(text.substr(equals + 1));
        sections[section][trimSpaces(text.substr(0, equals))] = {value, value.toInt(), value.toFloat(), value.toBool()};
    }
    return true;
}

const zIniParam* IniFile::get(const String& section, const String& key) const {
    const auto* keys = sections.get(section);
    return keys ? keys->get(key) : nullptr;
}

bool IniFile::fail(String reason) {
    errorText = std::move(reason);
    return false;
}

} // namespace Zorvik
