// The localizer: languages read from an ini file, the current one applied to the grid's texts.
#include "grid/Localizer.h"

#include <fstream>

#include "grid/GridTypes.h"
#include "grid/Pack.h"
#include "rtl/Classes.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/SysUtils.h"

TcxLocalizer::~TcxLocalizer()
{
    // Only an active localizer resets the shared text table, so an inactive one leaves the texts
    // as they are.
    if (active_) {
        cxResetResourceStrings();
    }
}

void TcxLocalizer::SetFileName(const std::string& name)
{
    fileName_ = name;
    // A new file is loaded at once only while active; otherwise it is read when the localizer is
    // activated.
    loaded_ = false;
    if (active_) {
        LoadFromFile();
        apply();
    }
}

void TcxLocalizer::LoadFromFile()
{
    std::ifstream probe(fileName_, std::ios::binary);
    // An empty name, a missing file or one that cannot be opened raises EInOutError.
    if (fileName_.empty() || !FileExists(fileName_) || !probe) {
        throw EInOutError("Cannot open file \"" + fileName_ + "\"");
    }
    TMemIniFile ini(fileName_);
    TStringList sections;
    ini.ReadSections(sections);
    std::vector<Language> languages;
    // Each ini section is one language, named by its section name.
    for (int i = 0; i < sections.Count(); ++i) {
        Language language{sections[i], {}};
        TStringList lines;
        ini.ReadSectionValues(sections[i], lines);
        for (int j = 0; j < lines.Count(); ++j) {
            const std::string& line = lines[j];
            auto eq = line.find('=');
            // Lines without '=' are skipped; the key ends at the first '=', so "a=b=c" gives key
            // "a" and text "b=c".
            if (eq != std::string::npos) {
                language.texts.emplace_back(line.substr(0, eq), line.substr(eq + 1));
            }
        }
        languages.push_back(std::move(language));
    }
    // The old languages are replaced only after the whole file has been read.
    languages_ = std::move(languages);
    loaded_ = true;
}

void TcxLocalizer::SetActive(bool active)
{
    if (active == active_) {
        return;
    }
    if (active) {
        if (!loaded_) {
            LoadFromFile();
        }
        // The index is checked before active_ is set, so a failure leaves the localizer inactive.
        if (languageIndex_ < 0 || languageIndex_ >= LanguageCount()) {
            throw EcxGridError("The translation file has no language " + std::to_string(languageIndex_));
        }
        active_ = true;
        apply();
    } else {
        active_ = false;
        cxResetResourceStrings();
    }
}

std::string TcxLocalizer::Languages(int i) const
{
    if (i < 0 || i >= LanguageCount()) {
        throw EcxGridError("Language index out of range (" + std::to_string(i) + ")");
    }
    return languages_[static_cast<size_t>(i)].name;
}

void TcxLocalizer::SetLanguageIndex(int index)
{
    // Before a file is loaded any index is accepted; it is checked when the localizer is
    // activated.
    if (loaded_ && (index < 0 || index >= LanguageCount())) {
        throw EcxGridError("The translation file has no language " + std::to_string(index));
    }
    languageIndex_ = index;
    if (active_) {
        apply();
    }
}

int TcxLocalizer::Locale() const
{
    if (languageIndex_ < 0 || languageIndex_ >= LanguageCount()) {
        return 0;
    }
    int locale = 0;
    // The language name is read as a number: a section named "1031" gives 1031, and a name that is
    // not a number gives 0.
    return TryStrToInt(languages_[static_cast<size_t>(languageIndex_)].name, locale) ? locale : 0;
}

void TcxLocalizer::SetLocale(int locale)
{
    // The first language whose name parses to the locale is chosen.
    for (int i = 0; i < LanguageCount(); ++i) {
        int n = 0;
        if (TryStrToInt(languages_[static_cast<size_t>(i)].name, n) && n == locale) {
            SetLanguageIndex(i);
            return;
        }
    }
    throw EcxGridError("The translation file has no locale " + std::to_string(locale));
}

std::string TcxLocalizer::Translation(const std::string& name) const
{
    if (languageIndex_ < 0 || languageIndex_ >= LanguageCount()) {
        return "";
    }
    for (const auto& [key, text] : languages_[static_cast<size_t>(languageIndex_)].texts) {
        // Keys match without regard to case, and the first match wins; no match gives "".
        if (SameText(key, name)) {
            return text;
        }
    }
    return "";
}

void TcxLocalizer::apply()
{
    // The table goes back to the built-in texts first, so keys missing from this language keep the
    // built-in text rather than the previous language's.
    cxResetResourceStrings();
    for (const auto& [key, text] : languages_[static_cast<size_t>(languageIndex_)].texts) {
        cxSetResourceString(key, text);
    }
}
