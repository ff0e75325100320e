#pragma once
// The interface language: Russian (the source texts) or Kazakh (translations/tellary_kk.ts,
// compiled into the program). Switching installs or removes the Kazakh translator; Qt then
// tells every open window, which redoes its texts (ui/tr_text.h).

#include <QString>
#include <string>

class QLocale;

namespace tellary {

inline constexpr const char* kLanguageKazakh = "kk";
inline constexpr const char* kLanguageRussian = "ru";

// "kk" for a Kazakh locale, "ru" for every other one.
std::string LanguageOfLocale(const QLocale& locale);
// The language of the system locale, for a settings file that names none.
std::string SystemLanguage();

// Makes `language` the interface language at once; anything but "kk" means Russian. Returns
// false (and stays Russian) when the Kazakh translation cannot be loaded.
bool ApplyLanguage(const std::string& language);
// "kk" while the Kazakh translator is installed, "ru" otherwise.
std::string ActiveLanguage();

}  // namespace tellary
