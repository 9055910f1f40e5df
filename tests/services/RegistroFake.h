// The registry's answers as the document manager and the component give them, and the company's
// route settings the tests start from.
#pragma once

#include <string>
#include <vector>

namespace servicostest {

// Builds the XML text of a registry lookup answer (retConsCad) for the tests. BlocoCadastro holds
// the values that vary per record, Bloco turns one record into an infCad element, and Resposta
// wraps any number of them after a status code. Resposta111 is the one-record case with code 111.
// Values are spliced in exactly as given, which is why xNome's default already carries an escaped
// ampersand. The CNPJ, UF, trade name, regime, CNAE, number and district are fixed in the text.
struct BlocoCadastro {
    std::string cSit = "1";
    std::string xNome = "ACME &amp; FILHOS LTDA";
    std::string IE = "283456789";
    std::string CEP = "01001000";
    std::string xLgr = "RUA DAS FLORES";
    std::string xCpl = "SALA 2";
    std::string xMun = "SAO PAULO";
    std::string cMun = "3550308";
    bool ender = true;
};

inline std::string Bloco(const BlocoCadastro& b)
{
    std::string xml = "<infCad><IE>" + b.IE + "</IE><CNPJ>22333444000190</CNPJ><UF>SP</UF><cSit>" + b.cSit +
                      "</cSit><xNome>" + b.xNome +
                      "</xNome><xFant>ACME</xFant><xRegApur>NORMAL</xRegApur>"
                      "<CNAE>4711301</CNAE>";
    // With ender false the record has no address element at all; an empty xCpl or xMun drops only
    // that child, while any other empty field still gives an empty element.
    if (b.ender) {
        xml += "<ender><xLgr>" + b.xLgr + "</xLgr><nro>100</nro>" +
               (b.xCpl.empty() ? "" : "<xCpl>" + b.xCpl + "</xCpl>") + "<xBairro>CENTRO</xBairro><cMun>" + b.cMun +
               "</cMun>" + (b.xMun.empty() ? "" : "<xMun>" + b.xMun + "</xMun>") + "<CEP>" + b.CEP + "</CEP></ender>";
    }
    return xml + "</infCad>";
}

inline std::string Resposta(const std::string& cStat, const std::vector<BlocoCadastro>& blocos)
{
    // xMotivo reads "mais de uma" only for two or more records, so both zero and one record give
    // "uma".
    std::string xml =
        "<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>"
        "<verAplic>SP-NFE</verAplic><cStat>" +
        cStat + "</cStat><xMotivo>Consulta cadastro com " + (blocos.size() > 1 ? "mais de uma" : "uma") +
        " ocorrência</xMotivo><UF>SP</UF><CNPJ>22333444000190</CNPJ>";
    for (const BlocoCadastro& b : blocos) {
        xml += Bloco(b);
    }
    return xml + "</infCons></retConsCad>";
}

// Called with no argument, it gives one record with every default of BlocoCadastro.
inline std::string Resposta111(const BlocoCadastro& b = {})
{
    return Resposta("111", {b});
}

inline const char* const kConsCad = "/ManagerAPIWeb/nfe/conscad";

}  // namespace servicostest
