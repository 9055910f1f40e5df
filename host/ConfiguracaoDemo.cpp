// The demo's kavrovendas.ini.
#include "ConfiguracaoDemo.h"

#include "rtl/Files.h"
#include "rtl/IniFiles.h"

namespace host {

std::string EscreveConfiguracaoDemo(const std::string& pasta)
{
    const std::string arquivo = IncludeTrailingPathDelimiter(pasta) + kArquivoConfiguracaoDemo;
    if (FileExists(arquivo)) {
        return "";
    }
    TMemIniFile ini(arquivo);
    ini.WriteString("Impressao", "SIF_HARBELIA", "2417");
    ini.WriteString("Impressao", "SIF_TESSARO", "3095");
    ini.UpdateFile();
    return arquivo;
}

}  // namespace host
