// Page dumps group texts by their top edge, rounded to a hundredth of a millimetre, so texts of one
// band row share a line whatever their fonts.
#include "reports/ppPage.h"

#include <algorithm>
#include <cmath>
#include <map>

std::string TppPage::Text() const
{
    std::map<long long, std::vector<const TppPageText*>> rows;
    for (const TppPageText& t : texts_) {
        rows[std::llround(t.Y * 100)].push_back(&t);
    }
    std::string out;
    for (auto& [y, row] : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const TppPageText* a, const TppPageText* b) { return a->X < b->X; });
        std::string line;
        for (const TppPageText* t : row) {
            if (!line.empty()) {
                line += ' ';
            }
            line += t->Text;
        }
        out += line;
        out += '\n';
    }
    return out;
}

std::vector<TppPageText> TppPage::TextsOf(const std::string& name) const
{
    std::vector<TppPageText> found;
    for (const TppPageText& t : texts_) {
        if (t.Name == name) {
            found.push_back(t);
        }
    }
    return found;
}

const TppPageText* TppPage::Find(const std::string& text) const
{
    for (const TppPageText& t : texts_) {
        if (t.Text == text) {
            return &t;
        }
    }
    return nullptr;
}
