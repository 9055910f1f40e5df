// Every screen the demo reaches, laid out offscreen as a clerk meets it: the picture scripts of
// host/pictures (the ones scripts/pictures runs) run on the demo data as the host's --screenshot
// runs them, and every window they picture is walked by the layout check. With the setting
// KAVRO_PICTURES_DIR the pictures are also written there, under their own names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/KavroVendas.h"
#include "support/LayoutCheck.h"
#include "support/Pedidos.h"
#include "support/QtViewWorld.h"

namespace {

// A picture script and the company the host runs it in.
struct Roteiro {
    const char* script;
    int empresa = 1;
};

void PrintTo(const Roteiro& roteiro, std::ostream* out)
{
    *out << roteiro.script << " (empresa " << roteiro.empresa << ")";
}

class ScreenLayoutTest : public pedidostest::DemoTest, public ::testing::WithParamInterface<Roteiro> {
protected:
    QtViewWorld qt;
};

TEST_P(ScreenLayoutTest, EveryScreenItReachesIsLaidOutForAClerk)
{
    Entra("VENDEDOR");
    const std::string fontes = std::getenv("KAVRO_SOURCE_DIR");
    // The rest of the host's demo data: the registry's answers and the loading lists.
    for (const char* dados : {"services_data.sql", "romaneio_data.sql"}) {
        Db().RunScriptFile(fontes + "/schema/demo/" + dados, "SYSTEM");
    }
    if (GetParam().empresa != 1) {
        HostRun("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(" + std::to_string(GetParam().empresa) + "); END;");
    }
    std::ifstream script(fontes + "/host/pictures/" + GetParam().script + ".txt");
    ASSERT_TRUE(script) << GetParam().script;
    const char* pasta = std::getenv("KAVRO_PICTURES_DIR");
    std::vector<std::string> pictured;
    std::vector<std::string> faults;
    std::ostringstream console;
    TScreenshotDriver driver(qt.View(), std::string(GetParam().script) + "-fim.png", script, console,
                             [&](QWidget& window, const std::string& path) {
                                 const std::string name = std::filesystem::path(path).filename().string();
                                 pictured.push_back(name);
                                 for (const std::string& fault : LayoutFaults(window)) {
                                     faults.push_back(name + " (" + window.windowTitle().toStdString() + "): " + fault);
                                 }
                                 if (pasta != nullptr) {
                                     SavePicture(window, std::string(pasta) + "/" + name);
                                     std::ofstream(std::string(pasta) + "/" + name + ".txt") << WidgetTree(window);
                                 }
                             });
    TDialogDriver* dialogs = Application->SetDialogDriver(&driver.Dialogs());
    TModalDriver* modal = Application->SetModalDriver(&driver);
    Ex_F_DigitacaoPedido(nullptr, 1);
    Application->SetDialogDriver(dialogs);
    Application->SetModalDriver(modal);

    EXPECT_GT(pictured.size(), 1U) << console.str();
    std::string all;
    for (const std::string& fault : faults) {
        all += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
    // Every command of the script reached its control.
    const std::string transcript = console.str();
    for (const char* refused : {"refused:", "no component", "not a command", "not a button", "snap:"}) {
        EXPECT_EQ(transcript.find(refused), std::string::npos) << refused << " in:\n" << transcript;
    }
}

INSTANTIATE_TEST_SUITE_P(Telas, ScreenLayoutTest,
                         ::testing::Values(Roteiro{"lista"}, Roteiro{"pedido"}, Roteiro{"reentrega"},
                                           Roteiro{"exportacao"}, Roteiro{"faturamento", 2}, Roteiro{"cortes", 2},
                                           Roteiro{"distribuicao"}, Roteiro{"romaneio"}, Roteiro{"expedicao"}),
                         [](const ::testing::TestParamInfo<Roteiro>& info) { return std::string(info.param.script); });

}  // namespace
