// The demo's kavrovendas.ini and traducaodevexpress.ini.
#include "ConfiguracaoDemo.h"

#include <functional>

#include "rtl/Files.h"
#include "rtl/IniFiles.h"

namespace host {

namespace {

// FileExists is checked before the ini is opened, so an existing file is neither read nor
// rewritten. `valores` fills the in-memory ini, and UpdateFile writes it out.
// IncludeTrailingPathDelimiter makes `pasta` with or without a trailing separator give the same
// path.
std::string escreveSeFaltar(const std::string& pasta, const char* nome,
                            const std::function<void(TMemIniFile&)>& valores)
{
    const std::string arquivo = IncludeTrailingPathDelimiter(pasta) + nome;
    if (FileExists(arquivo)) {
        return "";
    }
    TMemIniFile ini(arquivo);
    valores(ini);
    ini.UpdateFile();
    return arquivo;
}

}  // namespace

std::string EscreveConfiguracaoDemo(const std::string& pasta)
{
    return escreveSeFaltar(pasta, kArquivoConfiguracaoDemo, [](TMemIniFile& ini) {
        // Both plant numbers are written as strings in section Impressao.
        ini.WriteString("Impressao", "SIF_HARBELIA", "2417");
        ini.WriteString("Impressao", "SIF_TESSARO", "3095");
    });
}

// One language, Brazilian Portuguese (locale 1046), with the texts the grids show.
std::string EscreveTraducaoGradeDemo(const std::string& pasta)
{
    return escreveSeFaltar(pasta, kArquivoTraducaoGrade, [](TMemIniFile& ini) {
        // The section is named by the locale number, and each key names one of the grid's texts.
        ini.WriteString("1046", "sGridNoDataInfoText", "<Nenhum registro para exibir>");
        ini.WriteString("1046", "sGridGroupByBoxCaption",
                        "Arraste o título de uma coluna para cá para agrupar por ela");
        ini.WriteString("1046", "sGridNewItemRowInfoText", "Clique aqui para incluir um novo registro");
        ini.WriteString("1046", "sGridDeletingFocusedConfirmationText", "Excluir o registro?");
    });
}

}  // namespace host
