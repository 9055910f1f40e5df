// The host's print command.
#include "ImpressaoHost.h"

#include <filesystem>
#include <functional>
#include <iostream>

#include "DiarioImpressao.h"
#include "PaginasImpressao.h"
#include "RelatorioCertificado.h"
#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_CertificadoInspecaoAvulsa.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/ConsoleDriver.h"
#include "textprint/PageOutput.h"
#include "vcl/Forms.h"

namespace host {

namespace {

bool inteiro(const std::string& t, std::int64_t& v)
{
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos && TryStrToInt64(t, v);
}

void abre(TQuery& q, const std::string& sql, int empresa = 0)
{
    q.Close();
    q.SQL().SetText(sql);
    if (q.FindParam("CODIGO_EMPRESA") != nullptr) {
        q.ParamByName("CODIGO_EMPRESA")->SetAsInteger(empresa);
    }
    q.Open();
}

// Key 0 of KAVRO.CLAUSULA_IN: the orders of the document, written anew.
void escreveChave0(oracle::Connection& sessao, const std::vector<std::int64_t>& pedidos)
{
    sessao.Execute("DELETE FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0");
    for (std::int64_t pedido : pedidos) {
        oracle::Binds b{{"NUMERO", Variant(pedido)}};
        sessao.Execute("INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :NUMERO)", b);
    }
}

// The form as the host's certificate screen leaves it before a print.
void preparaFormulario(TF_CertificadoInspecao& f, const OpcoesImpressao& o)
{
    abre(*f.Q_Empresa, kEmpresaCertificado, o.empresa);
    abre(*f.Q_Verifica_Imprime_Dados, kImprimeDadosCertificado, o.empresa);
    abre(*f.Q_Pedidos, kPedidosCertificado);
    f.DBGrid2->SelectedRows().SelectAll();
    f.Q_Pedidos->First();
    f.Q_SIF->SQL().SetText(kSifCertificado);
    f.Q_SIF->Prepare();
    abre(*f.Q_Relatorio, kRelatorioCertificado);

    // The screen's own defaults: one copy, the seal time of the loading list's departure.
    f.edVias->SetValue(1);
    TDateTime lacre = 0;
    if (TryStrToTime(f.Q_Relatorio->FieldByName("HORA_LACRE")->AsString(), lacre)) {
        f.AdrockDateTimeEdit3->SetTime(lacre);
    }
    f.AdrockRadioGroup1->SetItemIndex(o.tipo);
    f.vNumeroDocumento = static_cast<std::int32_t>(o.documento);
    f.vQtdeSelecionados = f.DBGrid2->SelectedRows().Count();
    f.vDeslocamentoColuna = 0;
    f.vModeloFormulario = static_cast<std::uint32_t>(o.modelo);
    f.vConsignatarioAnterior = f.Q_Relatorio->FieldByName("CONSIGNATARIO")->AsString();
    f.vDestinoAnterior = f.Q_Relatorio->FieldByName("DESTINO")->AsString();
    f.vTotalQuantidade = 0;
    f.vTotalPeso = 0;
    for (f.Q_Relatorio->First(); !f.Q_Relatorio->Eof(); f.Q_Relatorio->Next()) {
        f.vTotalQuantidade += f.Q_Relatorio->FieldByName("QUANTIDADE")->AsFloat();
        f.vTotalPeso += f.Q_Relatorio->FieldByName("PESO")->AsFloat();
    }
    f.Q_Relatorio->First();
    f.vDiversosVerificado = false;
    f.vImprimeDiversos = false;
}

// The standalone form as the user would type it from the chosen orders: an item per product line
// of the host's report, the edits from its first row, one copy.
void preparaAvulso(TF_CertificadoInspecaoAvulsa& f, const OpcoesImpressao& o)
{
    auto relatorio = NovaQuery();
    abre(*relatorio, kRelatorioCertificado);
    auto limpa = NovaQuery();
    limpa->SQL().Add("DELETE FROM KAVRO_VEN.TEMP_CERTIFICADO_AVULSA");
    limpa->ExecSQL();
    auto insere = NovaQuery();
    insere->SQL().Add(
        "INSERT INTO KAVRO_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) VALUES (:DESCRICAO, :PESO, "
        ":VOLUME, :NATUREZA)");
    for (relatorio->First(); !relatorio->Eof(); relatorio->Next()) {
        insere->ParamByName("DESCRICAO")->SetAsString(relatorio->FieldByName("DESCRICAO")->AsString());
        insere->ParamByName("PESO")->SetAsFloat(relatorio->FieldByName("PESO")->AsFloat());
        insere->ParamByName("VOLUME")->SetAsFloat(relatorio->FieldByName("QUANTIDADE")->AsFloat());
        insere->ParamByName("NATUREZA")->SetAsString(relatorio->FieldByName("NATUREZA_VOLUME")->AsString());
        insere->ExecSQL();
    }
    relatorio->First();
    auto campo = [&](const char* nome) { return relatorio->FieldByName(nome)->AsString(); };
    const std::pair<TEdit*, std::string> edits[] = {
        {f.Edit1, campo("MARCA")},
        {f.Edit2, campo("CONSIGNATARIO")},
        {f.Edit3, campo("MEIO_TRANSPORTE")},
        {f.Edit4, campo("DESTINO")},
        {f.Edit5, campo("HORA_LACRE")},
        {f.Edit6, campo("NUMERO_LACRE")},
        {f.Edit7, "1"},
        {f.Edit8, campo("NOTAS")},
        {f.Edit10, "0"},
        {f.Edit11, "GRAUS"},
        {f.Edit12, campo("PONTO_EMBARQUE")},
        {f.Edit13, campo("REMETENTE")},
        {f.Edit14, campo("ESTABELECIMENTO_ORIGEM")},
        {f.Edit15, campo("EMBARCADOR")},
    };
    for (const auto& [edit, texto] : edits) {
        edit->SetText(texto);
    }
    auto serie = NovaQuery();
    serie->SQL().Add(kSerieCertificado);
    serie->ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(relatorio->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger());
    serie->Open();
    f.Edit9->SetText(serie->FieldByName("SERIE")->AsString());
    abre(*f.Q_Empresa, kCidadeAvulso, o.empresa);
    f.Q_Certificado_Avulsa->Close();
    f.Q_Certificado_Avulsa->Open();
}

// What a print made: its pages and the files (path, bytes) they go to, not written yet.
struct Impresso {
    int paginas = 0;
    std::vector<std::pair<std::string, std::string>> arquivos;
};

// Prints on `impressora`, the pages kept; they are rendered for the output file only once the
// export has returned.
Impresso imprimeNaMemoria(TRDprint& impressora, const std::string& saida, const std::function<void()>& chamada)
{
    impressora.SetPreview(false);
    impressora.SetArquivoSaida("");
    impressora.Abrir();
    {
        const TScopeExit fecha([&] { impressora.Fechar(); });
        chamada();
    }
    return {impressora.PageCount(),
            RenderPagesFiles(impressora.Pages(), saida, impressora.Acentuacao(), impressora.Titulo())};
}

// The certificate form: prepared, its layout's page set, the export called.
Impresso imprimeCertificado(PrintExportFn exportacao, const OpcoesImpressao& o)
{
    TF_CertificadoInspecao* form = NewForm<TF_CertificadoInspecao>(nullptr);
    const TScopeExit libera([&] { form->Free(); });
    // A new form for every print: both printers start from the form's defaults, whatever page an
    // earlier print left on them (the Kastrel certificate and the Harbelia and Tessaro guides change
    // theirs and never set them back); the table's page goes on top.
    const PaginaImpressao pagina = PaginaDe(o.exportacao, static_cast<std::uint32_t>(o.modelo));
    TRDprint& impressora = *(form->*pagina.impressora);
    preparaFormulario(*form, o);
    if (pagina.linhas > 0) {
        impressora.SetTamanhoQteLinhas(pagina.linhas);
        impressora.SetTamanhoQteColunas(pagina.colunas);
    }
    if (pagina.passo) {
        impressora.SetFonteTamanhoPadrao(*pagina.passo);
    }
    return imprimeNaMemoria(impressora, o.saida, [&] { exportacao(&form); });
}

Impresso imprimeAvulso(PrintExportFn exportacao, const OpcoesImpressao& o)
{
    TF_CertificadoInspecaoAvulsa* form = NewForm<TF_CertificadoInspecaoAvulsa>(nullptr);
    const TScopeExit libera([&] { form->Free(); });
    preparaAvulso(*form, o);
    return imprimeNaMemoria(*form->RDprint1, o.saida, [&] { exportacao(&form); });
}

// The asked keys that are no orders of the session's company, in the order asked; empty when all are.
std::vector<std::int64_t> pedidosAlheios(oracle::Connection& sessao, const std::vector<std::int64_t>& pedidos)
{
    std::vector<std::int64_t> alheios;
    for (std::int64_t pedido : pedidos) {
        oracle::Binds b{{"PEDIDO", Variant(pedido)}};
        const oracle::Result r = sessao.Execute(
            "SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"
            " AND CODIGO_EMPRESA = KAVRO.PKG_KAVRO.GET_EMPRESA",
            b);
        if (r.rows.at(0).at(0).AsInteger() == 0) {
            alheios.push_back(pedido);
        }
    }
    return alheios;
}

// The asked orders that have no item to print (no row of the host's report), in the order asked.
std::vector<std::int64_t> pedidosSemItens(oracle::Connection& sessao, const std::vector<std::int64_t>& pedidos)
{
    std::vector<std::int64_t> vazios;
    for (std::int64_t pedido : pedidos) {
        escreveChave0(sessao, {pedido});
        const oracle::Result r = sessao.Execute(std::string("SELECT COUNT(*) FROM (") + kRelatorioCertificado + ")");
        if (r.rows.at(0).at(0).AsInteger() == 0) {
            vazios.push_back(pedido);
        }
    }
    return vazios;
}

// "3" or "3, 5".
std::string listaChaves(const std::vector<std::int64_t>& pedidos)
{
    std::string chaves;
    for (std::int64_t pedido : pedidos) {
        chaves += (chaves.empty() ? "" : ", ") + std::to_string(pedido);
    }
    return chaves;
}

std::string empresaDaSessao(oracle::Connection& sessao)
{
    return sessao.Execute("SELECT KAVRO.PKG_KAVRO.GET_EMPRESA FROM DUAL").rows.at(0).at(0).AsString();
}

// The lots this print stamped: those of its orders (key 0) that the stamping reaches and that carry
// its kind and number now. Lots of other orders stamped with the same number earlier are not its own.
std::string lotesCarimbados(oracle::Connection& sessao, const OpcoesImpressao& o)
{
    oracle::Binds b{{"TIPO", Variant(o.tipo == 0 ? "G" : "C")}, {"NUMERO", Variant(o.documento)}};
    oracle::Result r = sessao.Execute(
        "SELECT DISTINCT LE.ID_LOTE_ENTRADA FROM KAVRO_FIS.EMPRESA E, KAVRO_VEN.PEDIDO P, KAVRO_VEN.ITEM_PEDIDO IP,"
        " KAVRO_VEN.ITEM_PEDIDO_LOTE IPL, KAVRO_PCP.LOTE_ENTRADA LE WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
        " AND P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO AND IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
        " AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE AND TO_CHAR(E.SIF) = LE.CODIGO_SIF"
        " AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0)"
        " AND LE.TIPO_DOCUMENTO = :TIPO AND LE.NUMERO_DOCUMENTO = :NUMERO ORDER BY LE.ID_LOTE_ENTRADA",
        b);
    std::string lotes;
    for (const oracle::Row& row : r.rows) {
        lotes += (lotes.empty() ? "" : ", ") + row.at(0).AsString();
    }
    return lotes.empty() ? "none" : lotes;
}

}  // namespace

std::string LePedidos(const std::string& texto, std::vector<std::int64_t>& pedidos)
{
    pedidos.clear();
    std::size_t inicio = 0;
    while (true) {
        const std::size_t virgula = texto.find(',', inicio);
        const std::string chave =
            texto.substr(inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio);
        std::int64_t v = 0;
        if (!inteiro(chave, v)) {
            pedidos.clear();
            return "--orders: '" + chave + "' is not an order key (whole numbers separated by commas)";
        }
        pedidos.push_back(v);
        if (virgula == std::string::npos) {
            return "";
        }
        inicio = virgula + 1;
    }
}

std::string VerificaImpressao(const OpcoesImpressao& o)
{
    if (o.exportacao.rfind("ex_impressao_", 0) != 0 && o.exportacao.rfind("ex_Impressao", 0) != 0) {
        return "--print: '" + o.exportacao + "' is not a print export";
    }
    if (o.pedidos.empty()) {
        return "--print needs --orders K,...";
    }
    const std::string extensao = LowerCase(std::filesystem::path(o.saida).extension().string());
    if (extensao != ".pdf" && extensao != ".txt" && extensao != ".png") {
        return "--output: '" + o.saida + "' must end in .pdf, .txt or .png";
    }
    return "";
}

int ImprimeCertificado(TSessaoHost& sessao, PrintExportFn exportacao, const OpcoesImpressao& o, std::istream& in,
                       std::ostream& out, std::ostream& err)
{
    // A key of no order, or an order with nothing to print, would print a blank official form;
    // they are refused before anything runs.
    const std::vector<std::int64_t> alheios = pedidosAlheios(sessao, o.pedidos);
    if (!alheios.empty()) {
        err << "kavro-host: --orders: " << listaChaves(alheios)
            << (alheios.size() == 1 ? " is no order" : " are no orders") << " of company " << empresaDaSessao(sessao)
            << "\n";
        return 2;
    }
    const std::vector<std::int64_t> vazios = pedidosSemItens(sessao, o.pedidos);
    if (!vazios.empty()) {
        err << "kavro-host: --orders: " << listaChaves(vazios)
            << (vazios.size() == 1 ? " has no items to print" : " have no items to print") << "\n";
        return 2;
    }
    TConsoleDialogs dialogos(in, out);
    TDialogDriver* anterior = Application->SetDialogDriver(&dialogos);
    const TScopeExit devolve([&] { Application->SetDialogDriver(anterior); });

    // The library's own commits wait for the document: the stamps commit with it, in the print
    // journal, and the files go to their places after that commit (DiarioImpressao.h).
    sessao.Retem();
    int rc = 0;
    bool confirmada = false;
    std::string lotes;
    try {
        escreveChave0(sessao, o.pedidos);
        const Impresso impresso =
            ImpressaoAvulsa(o.exportacao) ? imprimeAvulso(exportacao, o) : imprimeCertificado(exportacao, o);
        lotes = lotesCarimbados(sessao, o);
        TDocumentoImpresso documento(sessao, impresso.arquivos);
        sessao.Confirma();
        confirmada = true;
        documento.Coloca();
        out << "print: " << o.exportacao << " wrote " << impresso.paginas << " page(s) to " << o.saida
            << "; stamped lots: " << lotes << "\n";
    } catch (const EAbort&) {
        err << "kavro-host: the print was stopped; nothing was printed or stamped\n";
        rc = 1;
    } catch (const Exception& e) {
        if (confirmada) {
            err << "kavro-host: the print stamped lots " << lotes
                << ", but its document is not all in place: " << e.Message()
                << "; the next start of the host puts it there\n";
        } else {
            err << "kavro-host: the print failed: " << e.Message() << "; nothing was printed or stamped\n";
        }
        rc = 1;
    }
    if (rc != 0 && !confirmada) {
        sessao.Desfaz();
    }
    // An answer too long to read ended the answers there, as the end of the input would.
    const std::string recusada = ConsoleLineRefusal(in, "the standard input");
    if (!recusada.empty()) {
        err << "kavro-host: " << recusada << "; the answers ended before it\n";
    }
    return rc;
}

}  // namespace host
