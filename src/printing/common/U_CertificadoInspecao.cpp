// The host's certificate form: its components with the defaults the layouts rely on, the DIVERSOS
// decision and the line-break cleaning of printed pieces.
#include "printing/common/U_CertificadoInspecao.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "printing/common/U_FormatosImpressao.h"

namespace {

TQuery* criaQuery(TComponent* owner, const std::string& name)
{
    auto* q = Cria<TQuery>(owner, name);
    q->SetDatabaseName("Data_Base");
    return q;
}

// A text printer of the form with its design page at six lines per inch.
TRDprint* criaImpressora(TComponent* owner, const std::string& name, TModeloImpressora modelo, int linhas, int colunas,
                         TFonteTamanhoPadrao passo)
{
    auto* p = Cria<TRDprint>(owner, name);
    p->SetImpressora(modelo);
    p->SetTamanhoQteLinhas(linhas);
    p->SetTamanhoQteColunas(colunas);
    p->SetTamanhoQteLPP(Seis);
    p->SetFonteTamanhoPadrao(passo);
    return p;
}

TEdit* criaEdit(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& text = "")
{
    auto* e = Cria<TEdit>(owner, parent, name);
    e->SetText(text);
    return e;
}

}  // namespace

TF_CertificadoInspecao::TF_CertificadoInspecao(TComponent* owner) : TF_Print_Form5(owner)
{
    SetName("F_CertificadoInspecao");
    SetCaption("Certificado de Inspeção");

    Q_Empresa = criaQuery(this, "Q_Empresa");
    RDprint1 = criaImpressora(this, "RDprint1", TModeloImpressora::Epson, 44, 136, S17cpp);
    RDprint1->OnNewPage = [this](TObject* Sender) { RDprint1NewPage(Sender); };
    Q_Relatorio = criaQuery(this, "Q_Relatorio");
    Q_Pedidos = criaQuery(this, "Q_Pedidos");
    DS_Pedidos = Cria<TDataSource>(this, "DS_Pedidos");
    DS_Pedidos->SetDataSet(Q_Pedidos);
    DBGrid2 = Cria<TDBGrid>(this, this, "DBGrid2");
    DBGrid2->SetOptions(DBGrid2->Options() + TDBGridOptions{dgMultiSelect});
    DBGrid2->SetDataSource(DS_Pedidos);
    Q_Verifica_Imprime_Dados = criaQuery(this, "Q_Verifica_Imprime_Dados");
    Q_SIF = criaQuery(this, "Q_SIF");
    RDprint2 = criaImpressora(this, "RDprint2", TModeloImpressora::HP, 50, 92, S10cpp);

    AdrockRadioGroup1 = Cria<TRadioGroup>(this, this, "AdrockRadioGroup1");
    AdrockRadioGroup1->Items().Add("Guia de Trânsito");
    AdrockRadioGroup1->Items().Add("Certificado Sanitário");
    AdrockRadioGroup1->Items().Add("Certificado Adicional");
    edSerie = criaEdit(this, this, "edSerie", "0");
    edGrau2 = criaEdit(this, this, "edGrau2", "GRAUS");
    edVias = Cria<TNumEdit>(this, this, "edVias");
    edVias->SetDecimals(0);
    edGrau1 = criaEdit(this, this, "edGrau1", "0");
    edit_notas = criaEdit(this, this, "edit_notas");
    edit_consignatario = criaEdit(this, this, "edit_consignatario");
    edit_destino = criaEdit(this, this, "edit_destino");
    CheckBox1 = Cria<TCheckBox>(this, this, "CheckBox1");
    CheckBox1->SetCaption("Imprime Data de Validade");
    AdrockDateTimeEdit3 = Cria<TDateTimePicker>(this, this, "AdrockDateTimeEdit3");
    AdrockDateTimeEdit3->SetKind(dtkTime);
    AdrockDateTimeEdit3->SetFormat("hh:nn");

    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    TabDesdobramento = Cria<TTabSheet>(this, PageControl1, "TabDesdobramento");
    TabDesdobramento->SetPageControl(PageControl1);
    TabDesdobramento->SetCaption("Desdobramento de Transferência");
    edtPontoEmbarque = criaEdit(this, TabDesdobramento, "edtPontoEmbarque");
    edtMarca = criaEdit(this, TabDesdobramento, "edtMarca");
    edtEstabelecimentoOrigem = criaEdit(this, TabDesdobramento, "edtEstabelecimentoOrigem");
    edtRemetente = criaEdit(this, TabDesdobramento, "edtRemetente");
    edtEmbarcador = criaEdit(this, TabDesdobramento, "edtEmbarcador");
    CheckBox2 = Cria<TCheckBox>(this, TabDesdobramento, "CheckBox2");
    CheckBox2->SetCaption("Com Desdobramento de Transferência");

    EdtSIF = criaEdit(this, this, "EdtSIF");
    DBMemo1 = Cria<TDBMemo>(this, this, "DBMemo1");
    DBMemo1->SetDataSource(DS_Pedidos);
    DBMemo1->SetDataField("OBSERVACAO_CERTIFICADO");
    DBMemo1->SetReadOnly(true);
    Memo1 = Cria<TMemo>(this, this, "Memo1");
    Memo1->SetWidth(450);
    Memo1->Font().SetName("Courier New");
    Memo1->Font().SetSize(11);
    Memo1->SetWordWrap(true);
    Memo1->SetWrapColumns(62);
    edObsGeral = criaEdit(this, this, "edObsGeral");
    edObsGeral->SetCharCase(ecUpperCase);
    edit_embarcador = criaEdit(this, this, "edit_embarcador");
    edit_remetente = criaEdit(this, this, "edit_remetente");
    edit_data_emissao = Cria<TDateTimePicker>(this, this, "edit_data_emissao");
    edit_data_emissao->SetKind(dtkDate);
}

TF_CertificadoInspecao::~TF_CertificadoInspecao() = default;

void TF_CertificadoInspecao::VerificaDiversos()
{
    if (ParametroSistema("calculo_faturamento").AsString() == "METODO_C") {
        vConsignatarioAnterior = vConsignatario;
        vDestinoAnterior = vDestino;
    }
    vConsignatarioAtual = Q_Relatorio->FieldByName("CONSIGNATARIO")->AsString();
    vDestinoAtual = Q_Relatorio->FieldByName("DESTINO")->AsString();
    if (vDiversosVerificado) {
        return;
    }
    vImprimeDiversos =
        vConsignatarioAnterior != vConsignatarioAtual && vDestinoAnterior != vDestinoAtual && vQtdeSelecionados > 1;
    vDiversosVerificado = true;
}

std::string TF_CertificadoInspecao::RemoveQuebraLinha(const std::string& Texto) const
{
    return TrocaQuebrasDeLinha(Texto);
}

void TF_CertificadoInspecao::RDprint1NewPage(TObject*) {}
