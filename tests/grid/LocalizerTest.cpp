// The localizer reading a translation file, and the pack's initialisation and finalisation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GridFixture.h"
#include "grid/Localizer.h"
#include "grid/Pack.h"
#include "rtl/Files.h"

namespace {

// The fixture adds a per-test temporary folder for translation files.
class LocalizerTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // The process id in the folder name keeps concurrent test processes apart. TearDown
        // removes the folder before the grid fixture's own teardown.
        dir = std::filesystem::temp_directory_path() / ("kavro-grid-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        GridFixture::TearDown();
    }
    // The stream is a temporary destroyed at the end of the statement, so the file is flushed and
    // closed before the path is returned. Binary mode writes the "\n" line ends unchanged.
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir;
};

// Sections are numbered locales, and LanguageIndex follows their order in the file: 0 is 1033, 1
// is 1046, 2 is 3082. Loading alone does not apply any of them, so the resource string is still
// the built-in text.
TEST_F(LocalizerTest, AppliesTheChosenLanguageOfTheFileWhileActive)
{
    std::string path = write("traducaodevexpress.ini",
                             "[1033]\n"
                             "sGridNoDataInfoText=<No data to display>\n"
                             "[1046]\n"
                             "sGridNoDataInfoText=<Nenhum registro para exibir>\n"
                             "sGridNewItemRowInfoText=Clique aqui para incluir um novo registro\n"
                             "[3082]\n"
                             "sGridNoDataInfoText=<No hay datos>\n");
    auto* localizer = new TcxLocalizer(form);
    localizer->SetFileName(path);
    localizer->LoadFromFile();
    ASSERT_EQ(localizer->LanguageCount(), 3);
    EXPECT_EQ(localizer->Languages(2), "3082");
    EXPECT_EQ(cxGetResourceString(sGridNoDataInfoText), "<No data to display>");

    // Choosing index 1 and activating gives locale 1046 and its texts.
    localizer->SetLanguageIndex(1);
    localizer->SetActive(true);
    EXPECT_EQ(localizer->Locale(), 1046);
    EXPECT_EQ(cxGetResourceString(sGridNewItemRowInfoText), "Clique aqui para incluir um novo registro");
    // The empty grid shows its text in the chosen language.
    orders->EmptyDataSet();
    TCanvas canvas;
    grid->PaintTo(canvas);
    auto texts = canvas.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "<Nenhum registro para exibir>"), texts.end());

    // Setting a locale selects the matching section, here index 2. A key that section lacks falls
    // back to the built-in text rather than to another language's text.
    localizer->SetLocale(3082);
    EXPECT_EQ(localizer->LanguageIndex(), 2);
    EXPECT_EQ(cxGetResourceString(sGridNoDataInfoText), "<No hay datos>");
    // A text the language does not have is the built-in one.
    EXPECT_EQ(cxGetResourceString(sGridNewItemRowInfoText), "Click here to add a new row");
    // Index 3 is one past the three languages and is refused.
    EXPECT_THROW(localizer->SetLanguageIndex(3), EcxGridError);

    // Deactivating restores the built-in texts.
    localizer->SetActive(false);
    EXPECT_EQ(cxGetResourceString(sGridNoDataInfoText), "<No data to display>");
}

TEST_F(LocalizerTest, RefusesAFileItCannotRead)
{
    auto* localizer = new TcxLocalizer(form);
    localizer->SetFileName((dir / "missing.ini").string());
    // Activation with an unreadable file throws and leaves the localizer inactive.
    EXPECT_THROW(localizer->SetActive(true), EInOutError);
    EXPECT_FALSE(localizer->Active());

    // A file with one language has only position 0.
    localizer->SetFileName(write("one.ini", "[Portugues]\nsGridNoDataInfoText=Vazio\n"));
    localizer->LoadFromFile();
    EXPECT_EQ(localizer->LanguageCount(), 1);
    EXPECT_THROW(localizer->SetLanguageIndex(1), EcxGridError);
    localizer->SetLanguageIndex(0);
    localizer->SetActive(true);
    // The section name is not a number, so the locale reported is 0 while its texts still apply.
    EXPECT_EQ(localizer->Locale(), 0);
    EXPECT_EQ(cxGetResourceString(sGridNoDataInfoText), "Vazio");
}

// Finalising before initialising throws. With the fixture's grid alive, finalising records it by
// owner and component name. After the form is freed there is no live grid, so nothing is recorded,
// and a second finalise throws again.
TEST_F(LocalizerTest, PackFinalisationIsCheckedAndRecordsGridsLeftAlive)
{
    EXPECT_THROW(dxFinalize(), EcxGridError);
    dxInitialize();
    EXPECT_TRUE(dxInitialized());
    EXPECT_EQ(dxLiveGridCount(), 1);
    dxFinalize();
    EXPECT_FALSE(dxInitialized());
    EXPECT_EQ(dxGridsAliveAtFinalize(), (std::vector<std::string>{"F_Pedidos.cxGrid1"}));

    dxInitialize();
    form->Free();
    // The pointer is cleared once the form is freed, so nothing later reaches the freed form
    // through it.
    form = nullptr;
    EXPECT_EQ(dxLiveGridCount(), 0);
    dxFinalize();
    EXPECT_TRUE(dxGridsAliveAtFinalize().empty());
    EXPECT_THROW(dxFinalize(), EcxGridError);
}

}  // namespace
