/*
 * Turns the text of the settings file into a Settings value, or into one message that lists every
 * problem. readSections splits the text into maps of section, key and value. parse pulls each
 * known setting out of those maps through valueOf, checks it, and collects keys it does not know.
 * load reads a file and hands its bytes to parse. The result, settings or message, lives in one
 * function-local static that setCurrent replaces and current and currentOrDefaults read.
 */
#include "platform/settings.h"

#include "platform/proxy_route.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// Strips spaces, tabs and line ends from both sides, which also removes the '\r' getline keeps
// from Windows line ends; an all-blank text gives an empty string.
std::string trimmed(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// A plain INI reader: [section], key = value, ';' or '#' comment lines.
std::variant<Sections, std::string> readSections(const std::string &text) {
    Sections sections;
    std::string section;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == ';' || content[0] == '#') continue;
        if (content.front() == '[') {
            // Only the first malformed line is reported; a header "[]" names the empty section,
            // the same one that keys before any header go into.
            if (content.back() != ']') return "line " + std::to_string(number) + ": a section name must end with ']'";
            section = trimmed(std::string_view(content).substr(1, content.size() - 2));
            continue;
        }
        const auto equals = content.find('=');
        if (equals == std::string::npos) return "line " + std::to_string(number) + ": expected key = value";
        // Splits at the first '=', so a value may itself hold '='; a repeated key keeps its last
        // value, and "= x" stores x under an empty key, later listed as unknown.
        sections[section][trimmed(std::string_view(content).substr(0, equals))] =
            trimmed(std::string_view(content).substr(equals + 1));
    }
    return sections;
}

std::optional<std::string> valueOf(const Sections &sections, const std::string &section, const std::string &key) {
    const auto s = sections.find(section);
    if (s == sections.end()) return std::nullopt;
    const auto k = s->second.find(key);
    // An empty value counts as unset, so "proxy =" behaves like no proxy line, and a required key
    // written empty is reported missing.
    if (k == s->second.end() || k->second.empty()) return std::nullopt;
    return k->second;
}

std::optional<int> integerIn(const std::string &text, int min, int max) {
    int value = 0;
    // from_chars must consume the whole trimmed text: "15000" passes, "15 000" and "15s" fail, and
    // a number beyond int's range fails instead of wrapping.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// The optional whole-number settings, each with its range.
struct IntegerSetting {
    const char *section;
    const char *key;
    int min;
    int max;
    // The Settings member this entry fills, so parse stores every integer with one loop.
    int Settings::*field;
};
// Ranges are inclusive: bcrypt_cost 3 or 32 is rejected, and 0 turns an autosave timer off.
constexpr IntegerSetting integerSettings[] = {
    {"server", "request_timeout_ms", 100, 3'600'000, &Settings::requestTimeoutMs},
    {"server", "max_response_mb", 1, 4096, &Settings::maxResponseMb},
    {"security", "bcrypt_cost", 4, 31, &Settings::bcryptCost},
    {"exam", "autosave_idle_seconds", 0, 3600, &Settings::autosaveIdleSeconds},
    {"exam", "autosave_max_seconds", 0, 3600, &Settings::autosaveMaxSeconds},
};

// The on/off settings, each with its default in Settings.
struct SwitchSetting {
    const char *section;
    const char *key;
    bool Settings::*field;
};
constexpr SwitchSetting switchSettings[] = {
    {"login", "remember_me", &Settings::rememberMe},
};

std::optional<bool> switchValue(std::string text) {
    // Compared case-insensitively, so "ON", "Yes" and "True" all give true.
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "on" || text == "true" || text == "yes" || text == "1") return true;
    if (text == "off" || text == "false" || text == "no" || text == "0") return false;
    return std::nullopt;
}

constexpr std::pair<const char *, const char *> textSettings[] = {
    {"server", "base_url"}, {"server", "api_key"}, {"server", "connectivity_host"},
    {"server", "ca_file"},  {"server", "proxy"},
};

// Has to name every key parse reads, or a valid line would be listed as unknown.
bool isKnownKey(const std::string &section, const std::string &key) {
    for (const auto &[knownSection, knownKey] : textSettings) {
        if (section == knownSection && key == knownKey) return true;
    }
    for (const IntegerSetting &integer : integerSettings) {
        if (section == integer.section && key == integer.key) return true;
    }
    for (const SwitchSetting &setting : switchSettings) {
        if (section == setting.section && key == setting.key) return true;
    }
    return false;
}

std::variant<Settings, std::string> &currentSettings() {
    // Holds a message until setCurrent runs, so current() gives that message before then and
    // currentOrDefaults the defaults.
    static std::variant<Settings, std::string> settings = std::string("the settings have not been read");
    return settings;
}

}  // namespace

std::variant<Settings, std::string> Settings::parse(const std::string &text) {
    // Editors on Windows start a UTF-8 file with a byte-order mark.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // The mark is cut off by copying the rest, so a file with one reads like a file without.
    auto read = readSections(text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text);
    // A structural error stops parsing before any value is checked, with the single line it names.
    if (auto *error = std::get_if<std::string>(&read)) return "marevo.ini: " + *error;
    const Sections &sections = std::get<Sections>(read);

    // Every problem is named at once: whoever edits the file fixes them in one go.
    std::string problems;
    const auto problem = [&problems](const std::string &text) {
        problems += (problems.empty() ? "" : "\n") + std::string("marevo.ini: ") + text;
    };

    Settings settings;
    if (const auto baseUrl = valueOf(sections, "server", "base_url")) {
        settings.baseUrl = *baseUrl;
        while (!settings.baseUrl.empty() && settings.baseUrl.back() == '/') settings.baseUrl.pop_back();
        if (!settings.baseUrl.starts_with("https://") || settings.baseUrl.size() <= 8) {
            problem("[server] base_url must be an https:// address");
        }
    } else {
        problem("[server] base_url is missing");
    }

    if (const auto apiKey = valueOf(sections, "server", "api_key")) {
        settings.apiKey = *apiKey;
    } else {
        problem("[server] api_key is missing");
    }

    // Optional texts take their defaults; an empty caFile or proxy means none was given.
    settings.connectivityHost = valueOf(sections, "server", "connectivity_host").value_or(defaultConnectivityHost);
    settings.caFile = valueOf(sections, "server", "ca_file").value_or("");
    settings.proxy = valueOf(sections, "server", "proxy").value_or("");
    // Parsed here only so a malformed proxy is reported with the other problems; proxyFor parses
    // the setting again for each connection.
    if (!settings.proxy.empty() && settings.proxy != "none" && !parseProxyAddress(settings.proxy)) {
        problem("[server] proxy must be none or an http://host:port address");
    }

    for (const IntegerSetting &integer : integerSettings) {
        const auto text = valueOf(sections, integer.section, integer.key);
        if (!text) continue;
        if (const auto value = integerIn(*text, integer.min, integer.max)) {
            // On failure the default stays in the member, but the result is then the message, so
            // that partial Settings is dropped.
            settings.*integer.field = *value;
        } else {
            problem("[" + std::string(integer.section) + "] " + integer.key + " must be a whole number from " +
                    std::to_string(integer.min) + " to " + std::to_string(integer.max));
        }
    }
    for (const SwitchSetting &setting : switchSettings) {
        const auto text = valueOf(sections, setting.section, setting.key);
        if (!text) continue;
        if (const auto value = switchValue(*text)) {
            settings.*setting.field = *value;
        } else {
            problem("[" + std::string(setting.section) + "] " + setting.key + " must be on or off");
        }
    }
    for (const auto &[section, keys] : sections) {
        for (const auto &[key, value] : keys) {
            // Collected on success too, where the caller finds them in unknownKeys; they count as
            // problems only when another problem exists.
            if (!isKnownKey(section, key)) settings.unknownKeys.push_back("[" + section + "] " + key);
        }
    }
    if (problems.empty()) return settings;
    // A misspelt key is often why a setting is missing.
    for (const std::string &key : settings.unknownKeys) problem(key + " is not a setting Marevo reads");
    return problems;
}

std::variant<Settings, std::string> Settings::load(const std::string &path) {
    // Binary mode hands the bytes over unchanged, so '\r' and a byte-order mark reach parse, which
    // copes with both.
    std::ifstream file(path, std::ios::binary);
    if (!file) return "marevo.ini: cannot read " + path;
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

const std::variant<Settings, std::string> &Settings::current() { return currentSettings(); }

Settings Settings::currentOrDefaults() {
    // A message in current() falls back to default-constructed Settings, whose baseUrl and apiKey
    // are empty.
    const auto *read = std::get_if<Settings>(&current());
    return read ? *read : Settings{};
}

// Replaces the value that later current() and currentOrDefaults() calls return.
void Settings::setCurrent(std::variant<Settings, std::string> settings) { currentSettings() = std::move(settings); }
