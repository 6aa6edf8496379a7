#pragma once
// The checker's messages: English in the source, other languages from the
// gettext catalogues of the text domain "kvarnet-check".

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kv::check {

constexpr const char* kTextDomain = "kvarnet-check";

// The message in the chosen language (UTF-8), or the English one.
const char* tr(const char* message);
// The form for `n` of a message with a singular and a plural.
const char* trn(const char* one, const char* many, unsigned long n);
// Puts the arguments in for {1}, {2}, ... (a translation may reorder them).
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

using Environment = std::function<const char*(const char*)>;

// The locale that names the language of messages: LC_ALL, else LC_MESSAGES,
// else LANG, the first one set and not empty; "C" when none is.
std::string messagesLocale(const Environment& env);

// The folder of the catalogues for an executable at `program`: the folder
// "locale" beside it (the build folder, the folder run.sh lays out), else
// ../share/locale (installed); empty when neither is there.
std::string catalogueFolder(const std::string& program);

// Chooses the language from the environment as gettext does and binds the
// text domain to `folder`. When the user's locale is not generated on this
// machine the messages still follow it: the messages category is then put
// in C.UTF-8 and the locale's name becomes LANGUAGE, unless LANGUAGE is set.
void setUpMessages(const std::string& folder);

}  // namespace kv::check
