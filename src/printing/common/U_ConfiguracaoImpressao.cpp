// The installation's print settings.
#include "printing/common/U_ConfiguracaoImpressao.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/SysUtils.h"

std::string ArquivoConfiguracao()
{
    return IncludeTrailingPathDelimiter(HostExeFolder()) + kArquivoConfiguracao;
}

std::string ConfiguracaoImpressao(const std::string& Chave)
{
    const std::string arquivo = ArquivoConfiguracao();
    const TMemIniFile ini(arquivo);
    const std::string valor = Trim(ini.ReadString(kSecaoImpressao, Chave, ""));
    if (valor.empty()) {
        throw Exception("A configuração " + Chave + " da seção [" + kSecaoImpressao + "] de " + arquivo +
                        " não foi informada");
    }
    return valor;
}
