/*
 * Looks messages up in the gettext text domain and fills their numbered placeholders. main calls
 * setUpMessages before any lookup: it picks the language and binds the domain to the folder that
 * catalogueFolder found. messagesLocale reads the same variables gettext consults, so
 * setUpMessages can still follow the user's language when that locale cannot be set.
 */
#include "check/messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kv::check {

const char* tr(const char* message) { return dgettext(kTextDomain, message); }

const char* trn(const char* one, const char* many, unsigned long n) { return dngettext(kTextDomain, one, many, n); }

// Only a single digit in braces is a placeholder; one without an argument, or "{10}", is copied as
// it stands. Example: fill("{2} of {1}", {"a", "b"}) gives "b of a".
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (k < args.size()) {
                out += *(args.begin() + k);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string messagesLocale(const Environment& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        if (value && *value) return value;
    }
    return "C";
}

std::string catalogueFolder(const std::string& program) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(program).parent_path();
    // An error makes is_directory false and the next candidate is tried; the folder found is
    // returned as an absolute path.
    for (const fs::path& candidate : {folder / "locale", folder / ".." / "share" / "locale"}) {
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return std::string();
}

void setUpMessages(const std::string& folder) {
    if (!std::setlocale(LC_MESSAGES, "")) {
        // The locale is not generated here; gettext would then stay in "C"
        // and ignore every language.
        const std::string wanted = messagesLocale([](const char* name) { return std::getenv(name); });
        if (wanted != "C" && wanted != "POSIX" &&
            (std::setlocale(LC_MESSAGES, "C.UTF-8") || std::setlocale(LC_MESSAGES, "C.utf8"))) {
            const char* language = std::getenv("LANGUAGE");
            if (!language || !*language) setenv("LANGUAGE", wanted.c_str(), 1);
        }
    }
    if (!folder.empty()) bindtextdomain(kTextDomain, folder.c_str());
    // Translations come out as UTF-8 whatever the charset of the messages locale, the C.UTF-8
    // fallback included.
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    // A changed LANGUAGE is seen by the next lookup only after this.
    textdomain(textdomain(nullptr));
}

}  // namespace kv::check
