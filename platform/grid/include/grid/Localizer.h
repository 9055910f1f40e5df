// TcxLocalizer: replaces the grid's own texts (Pack.h) by those of one language of a translation
// file. The file is an ini file in UTF-8: one section per language, in the order the languages are
// counted (0, 1, ...), each line "resource name=text". A section named by a number ("[1046]") gives
// that language its locale identifier. Activating reads the file; a file that cannot be read raises
// EInOutError and leaves the localizer inactive.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "grid/Export.h"
#include "rtl/Component.h"

class GRID_API TcxLocalizer : public TComponent {
public:
    explicit TcxLocalizer(TComponent* owner) : TComponent(owner) {}
    ~TcxLocalizer() override;

    [[nodiscard]] const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name);  // read again at once when active
    // Reads the languages of the file without applying any.
    void LoadFromFile();
    [[nodiscard]] bool Active() const { return active_; }
    void SetActive(bool active);

    [[nodiscard]] int LanguageCount() const { return static_cast<int>(languages_.size()); }
    [[nodiscard]] std::string Languages(int i) const;  // the section name
    // The language applied while active; EcxGridError when the file has no such language.
    [[nodiscard]] int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    // The numeric section name of the current language (0 when it is not a number); setting it
    // selects the language of that number.
    [[nodiscard]] int Locale() const;
    void SetLocale(int locale);
    // The text of `name` in the current language of the file, "" when it has none.
    [[nodiscard]] std::string Translation(const std::string& name) const;

private:
    struct Language {
        std::string name;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    void apply();
    std::string fileName_;
    bool active_ = false;
    bool loaded_ = false;
    int languageIndex_ = 0;
    std::vector<Language> languages_;
};
