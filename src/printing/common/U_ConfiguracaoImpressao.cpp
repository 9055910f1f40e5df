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

std::string ConfiguracaoImpressao(const std::string& Chave, int Largura)
{
    const std::string arquivo = ArquivoConfiguracao();
    // The file is read again on every call, so an edit to it counts from the next print on.
    const TMemIniFile ini(arquivo);
    const std::string valor = Trim(ini.ReadString(kSecaoImpressao, Chave, ""));
    const std::string nome = "A configuração " + Chave + " da seção [" + kSecaoImpressao + "] de " + arquivo;
    if (valor.empty()) {
        throw Exception(nome + " não foi informada");
    }
    // The length is taken after trimming; for example, a 12-character value with Largura 10 raises
    // "... tem 12 caracteres; no formulário cabem 10".
    const int tamanho = Length(valor);
    if (tamanho > Largura) {
        throw Exception(nome + " tem " + IntToStr(tamanho) + " caracteres; no formulário cabem " + IntToStr(Largura));
    }
    return valor;
}
