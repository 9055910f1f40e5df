// The registry client and its dialog.
#include "services/U_SEFAZ.h"

#include <memory>

#include "db/Query.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTexto.h"
#include "net/Http.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

namespace {

// The state codes offered in cmbUF, added in this order by the constructor.
const char* const kUFs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                            "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Only ASCII digits count, so a numeric reference written with any other digit character or in hex
// form (an "x" after "#") is rejected.
bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Every occurrence removed, without regard to case.
std::string SemTodos(const std::string& texto, const std::string& parte)
{
    return StringReplace(texto, parte, "", {rfReplaceAll, rfIgnoreCase});
}

}  // namespace

// Works on code points rather than bytes, so the position in the error message counts characters.
// Each "&" starts an entity that runs to the next ";", and the decoded character replaces all of
// it.
std::string HTMLDecode(const std::string& text)
{
    std::u32string s = ToUtf32(text);
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != U'&') {
            out += s[i];
            continue;
        }
        std::size_t semi = s.find(U';', i);
        // The offending text for the error message: from the "&" through the ";", or to the end of
        // the input when no ";" follows.
        std::u32string entidade = semi == std::u32string::npos ? s.substr(i) : s.substr(i, semi - i + 1);
        auto invalido = [&]() {
            throw EConvertError(Format("Invalid HTML encoded character (%s) at position %d",
                                       {Variant(FromUtf32(entidade)), Variant(static_cast<int>(i + 1))}));
        };
        if (semi == std::u32string::npos) {
            invalido();
        }
        // The entity without "&" and ";". For example "&#233;" gives "#233", which the numeric
        // branch turns into code point 233.
        std::u32string nome = s.substr(i + 1, semi - i - 1);
        if (nome == U"amp") {
            out += U'&';
        } else if (nome == U"lt") {
            out += U'<';
        } else if (nome == U"gt") {
            out += U'>';
        } else if (nome == U"quot") {
            out += U'"';
        } else if (nome.size() >= 2 && nome.size() <= 8 && nome[0] == U'#') {
            char32_t codigo = 0;
            for (std::size_t k = 1; k < nome.size(); ++k) {
                if (!IsDigit(nome[k])) {
                    invalido();
                }
                codigo = codigo * 10 + (nome[k] - U'0');
            }
            // Zero, values above the last Unicode code point and surrogate halves cannot be
            // encoded back by FromUtf32, so they fail like a malformed entity.
            if (codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) {
                invalido();
            }
            out += codigo;
        } else {
            invalido();
        }
        // The loop's ++i then moves past the ";", so the entity's text is never copied to the
        // output.
        i = semi;
    }
    return FromUtf32(out);
}

TF_SEFAZ::TF_SEFAZ(TComponent* owner) : TForm(owner)
{
    SetName("F_SEFAZ");
    SetCaption("Consulta Cadastro");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetHeight(260);

    Label1 = CriaRotulo(this, this, "Label1", "UF");
    cmbUF = Cria<TComboBox>(this, this, "cmbUF");
    cmbUF->SetStyle(csDropDownList);
    for (const char* uf : kUFs) {
        cmbUF->Items().Add(uf);
    }
    // Every key typed into the combo box is discarded in cmbUFKeyPress, so the state can only be
    // picked from the list.
    cmbUF->OnKeyPress = [this](TObject* s, Char& k) { cmbUFKeyPress(s, k); };
    LTipoDocumento = Cria<TLabel>(this, this, "LTipoDocumento");
    edDocumento = Cria<TEdit>(this, this, "edDocumento");
    edDocumento->SetReadOnly(true);
    LProgresso = Cria<TLabel>(this, this, "LProgresso");
    LProgresso->Font().SetColor(clBlue);
    LProgresso->SetCaption("Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\".");
    cxButton1 = Cria<TButton>(this, this, "cxButton1");
    cxButton1->SetCaption("&Prosseguir");
    cxButton1->OnClick = [this](TObject* s) { cxButton1Click(s); };

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetHeight(120);
    L_nome = Cria<TLabel>(this, Panel1, "L_nome");
    R_endereco1 = Cria<TRadioButton>(this, Panel1, "R_endereco1");
    // Checked by default, so Confirmar keeps the registry's address unless the user picks the
    // postal-code service's one.
    R_endereco1->SetChecked(true);
    R_endereco2 = Cria<TRadioButton>(this, Panel1, "R_endereco2");
    L_cep = Cria<TLabel>(this, Panel1, "L_cep");
    b_confirmar = Cria<TButton>(this, Panel1, "b_confirmar");
    b_confirmar->SetCaption("C&onfirmar");
    b_confirmar->OnClick = [this](TObject* s) { b_confirmarClick(s); };

    IdSSLIOHandlerSocketOpenSSL1 = Cria<TIdSSLIOHandlerSocketOpenSSL>(this, "IdSSLIOHandlerSocketOpenSSL1");
    IdHTTP1 = Cria<TIdHTTP>(this, "IdHTTP1");
    // The HTTP client sends through the SSL handler, so the document manager's base may be an
    // https address.
    IdHTTP1->SetIOHandler(IdSSLIOHandlerSocketOpenSSL1);
    spdNFe = NewspdNFe(this);
    spdNFe->SetName("spdNFe");
    spdNFe->SetVersaoManual(vm60);
    spdNFe->SetAmbiente(akHomologacao);
    spdNFe->SetTipoCertificado(ckMemory);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::FormCreate(TObject* /*Sender*/)
{
    // The full height with the result panel included, taken before FormShow subtracts Panel1.
    // cxButton1Click restores it when the panel is shown.
    v_Height = Height();
    // Owned by this form: another registry client (the order list's, the loading-list check's)
    // keeps its own postal-code client under the same name.
    _F_CEP = NewForm<TF_CEP>(this);
    // Asks for a notification when the postal-code client is freed elsewhere. Notification then
    // nulls _F_CEP, so FormDestroy does not free it a second time.
    _F_CEP->FreeNotification(this);
}

void TF_SEFAZ::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    if (operation == TOperation::opRemove && component == _F_CEP) {
        _F_CEP = nullptr;
    }
}

void TF_SEFAZ::FormDestroy(TObject* /*Sender*/)
{
    // Frees the postal-code client only if Notification has not already seen it go.
    if (_F_CEP != nullptr) {
        _F_CEP->Free();
        _F_CEP = nullptr;
    }
}

void TF_SEFAZ::FormShow(TObject* /*Sender*/)
{
    LTipoDocumento->SetCaption(NomeDocumento());
    edDocumento->SetText(_Documento);
    // Each showing starts with the result panel hidden and the dialog shortened by the panel's
    // height. The panel only appears after Prosseguir gives a usable result.
    SetHeight(Height() - Panel1->Height());
    Panel1->Hide();
}

void TF_SEFAZ::cmbUFKeyPress(TObject* /*Sender*/, Char& Key)
{
    Key = 0;
}

void TF_SEFAZ::Progresso(const std::string& texto)
{
    LProgresso->SetCaption(texto);
    // Lets the label repaint before the next blocking step, such as the registry request.
    Application->ProcessMessages();
}

void TF_SEFAZ::Inicializa(double /*CodigoEmpresa*/)
{
    // Clears the previous answer, so fields from an earlier query cannot leak into this one. The
    // result goes back to "no usable answer".
    XMLCadastro = TXMLCadastro{};
    _Resultado = -1;
}

std::string TF_SEFAZ::NomeDocumento() const
{
    // The caption of the document label, or empty for a value outside the three kinds.
    switch (_TipoDocumento) {
        case tdCNPJ:
            return "CNPJ";
        case tdIE:
            return "IE";
        case tdCPF:
            return "CPF";
    }
    return "";
}

bool TF_SEFAZ::FindString(const std::string& sSubString, const std::string& sString)
{
    return sString.find(sSubString) != std::string::npos;
}

// Takes the text between the first opening tag and the first closing tag; a tag carrying
// attributes is not found. For example, ("cStat", "<cStat>111</cStat>") gives "111". A missing
// tag, or a closing tag before the opening one, gives an empty string.
std::string TF_SEFAZ::GetValueTag(const std::string& sTag, const std::string& sXML)
{
    const std::string abre = "<" + sTag + ">";
    const std::string fecha = "</" + sTag + ">";
    std::size_t inicio = sXML.find(abre);
    std::size_t fim = sXML.find(fecha);
    if (inicio == std::string::npos || fim == std::string::npos) {
        return {};
    }
    inicio += abre.size();
    return fim > inicio ? sXML.substr(inicio, fim - inicio) : std::string();
}

std::string TF_SEFAZ::CidadeDoBloco(const std::string& bloco, const std::string& onde)
{
    std::string cidade;
    // Takes the name from <xMun> only if `onde` contains that tag. If the name is empty or "-",
    // the city's IBGE code and UF are looked up in the city table. The result is empty when
    // neither source gives a name.
    if (FindString("<xMun>", onde)) {
        cidade = HTMLDecode(GetValueTag("xMun", bloco));
    }
    if ((cidade.empty() || cidade == "-") && FindString("<cMun>", onde)) {
        auto q = NovaQuery("select descricao from KAVRO_FIN.CIDADE where codigo_municipio_ibge = :cMun and uf = :UF");
        q->ParamByName("cMun")->SetAsString(GetValueTag("cMun", bloco));
        q->ParamByName("UF")->SetAsString(GetValueTag("UF", bloco));
        q->Open();
        cidade = q->IsEmpty() ? std::string() : q->Fields(0)->AsString();
    }
    return cidade;
}

void TF_SEFAZ::LeBloco(const std::string& bloco, TXMLCadastro& Cadastro)
{
    // Only the free-text fields are HTML-decoded; codes and numbers are kept as the registry sent
    // them. A cSit of "1" is what ConsultaCNPJ treats as enabled.
    Cadastro.SituacaoCadastro = GetValueTag("cSit", bloco);
    Cadastro.Nome = HTMLDecode(GetValueTag("xNome", bloco));
    Cadastro.Fantasia = HTMLDecode(GetValueTag("xFant", bloco));
    Cadastro.CNPJ = GetValueTag("CNPJ", bloco);
    Cadastro.IE = GetValueTag("IE", bloco);
    Cadastro.UF = GetValueTag("UF", bloco);
    Cadastro.RegimeApuracao = GetValueTag("xRegApur", bloco);
    Cadastro.CNAE = GetValueTag("CNAE", bloco);
}

void TF_SEFAZ::LeEndereco(const std::string& bloco, const std::string& onde, TXMLCadastro& Cadastro, bool soDigitosCep)
{
    Cadastro.Endereco = HTMLDecode(GetValueTag("xLgr", bloco));
    std::string complemento = GetValueTag("xCpl", bloco);
    if (!complemento.empty()) {
        // A non-empty complement is appended after a comma, e.g. "Rua A" and "Sala 2" become "Rua
        // A, Sala 2".
        Cadastro.Endereco += ", " + HTMLDecode(complemento);
    }
    Cadastro.Numero = GetValueTag("nro", bloco);
    Cadastro.Bairro = HTMLDecode(GetValueTag("xBairro", bloco));
    Cadastro.Cidade = CidadeDoBloco(bloco, onde);
    std::string cep = GetValueTag("CEP", bloco);
    // BuscaXMLCadastro asks for digits only, while the several-registration walk keeps the code as
    // sent. ConsultaCNPJ hyphenates both afterwards.
    Cadastro.CEP = soDigitosCep ? ApenasNumeros(cep) : cep;
}

void TF_SEFAZ::ConfiguraComponenteNFe()
{
    // Looks for the configuration file beside the host executable. If it is missing, the component
    // keeps only the settings made in the constructor.
    const std::string arquivo = IncludeTrailingPathDelimiter(HostExeFolder()) + "nfeConfig.ini";
    if (!FileExists(arquivo)) {
        return;
    }
    spdNFe->SetAtualizarArquivoServidores(false);
    spdNFe->LoadConfig(arquivo);
    // Relies on parametros_ having been filled by BuscaXMLCadastro just before; CNPJ, state and
    // certificate come from the session company's row.
    spdNFe->SetCNPJ(parametros_.cnpj);
    spdNFe->SetUF(parametros_.uf);
    spdNFe->SetCaminhoCertificado(parametros_.caminhoCertificado);
    spdNFe->SetSenhaCertificado(parametros_.senhaCertificado);
}

void TF_SEFAZ::BuscaXMLCadastro(const std::string& CNPJ, const std::string& UF, TXMLCadastro& Cadastro)
{
    // The session company's route and credentials. Without a row, both statuses are cleared and
    // the reason is set, so ConsultaCNPJ returns -1.
    auto q = NovaQuery(
        "select e.cgc cnpj, e.UF, e.codigo_empresa, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario,\n"
        "       p.edoc_senha, p.mensageiro, p.CAMINHO_CERTIFICADO CaminhoCertificado,\n"
        "       p.SENHA_CERTIFICADO SenhaCertificado\n"
        "  from kavro_fis.empresa e\n"
        "  join kavro_nfe.parametros p on p.codigo_empresa = e.codigo_empresa\n"
        " where e.codigo_empresa = kavro.pkg_kavro.get_empresa");
    q->Open();
    if (q->IsEmpty()) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = "Parametros NFE não configurado para a empresa";
        return;
    }
    parametros_.cnpj = q->FieldByName("cnpj")->AsString();
    parametros_.uf = q->FieldByName("UF")->AsString();
    parametros_.host = q->FieldByName("edoc_host")->AsString();
    parametros_.porta = q->FieldByName("edoc_porta")->AsString();
    parametros_.grupo = q->FieldByName("edoc_grupo")->AsString();
    parametros_.usuario = q->FieldByName("edoc_usuario")->AsString();
    parametros_.senha = q->FieldByName("edoc_senha")->AsString();
    parametros_.mensageiro = q->FieldByName("mensageiro")->AsString();
    parametros_.caminhoCertificado = q->FieldByName("CaminhoCertificado")->AsString();
    parametros_.senhaCertificado = q->FieldByName("SenhaCertificado")->AsString();
    q->Close();

    // The host is tested trimmed and used as it was typed.
    const std::string base = Copy(Trim(parametros_.host), 1, 4) == "http"
                                 ? parametros_.host + ":" + parametros_.porta
                                 : "http://" + parametros_.host + ":" + parametros_.porta;

    // A cached answer is used only if it was stored within the last day and still holds a cStat.
    // Otherwise the registry is asked again.
    std::string emCache;
    q->SQL().SetText(
        "select xml from KAVRO.CACHE_CADASTRO where cnpj = :pCNPJ and uf = :pUF and data >= (sysdate - 1)");
    q->ParamByName("pCNPJ")->SetAsString(CNPJ);
    q->ParamByName("pUF")->SetAsString(UF);
    q->Open();
    if (!q->IsEmpty()) {
        emCache = q->FieldByName("xml")->AsString();
        if (GetValueTag("cStat", emCache).empty()) {
            emCache.clear();
        }
    }
    q->Close();

    // Only a mensageiro of exactly "N" selects the tax-document component; any other value, empty
    // included, goes through the manager's HTTP interface.
    const bool gerenciador = parametros_.mensageiro != "N";
    if (gerenciador) {
        IdHTTP1->Request().Clear();
        IdHTTP1->Request().CustomHeaders().AddValue("encode", "true");
        IdHTTP1->Request().CustomHeaders().AddValue("cnpj", parametros_.cnpj);
        IdHTTP1->Request().CustomHeaders().AddValue("grupo", parametros_.grupo);
        IdHTTP1->Request().SetBasicAuthentication(true);
        IdHTTP1->Request().SetUsername(parametros_.usuario);
        IdHTTP1->Request().SetPassword(parametros_.senha);
        // A read timeout of 12000 ms, i.e. 12 seconds, for the manager request.
        IdHTTP1->SetReadTimeout(12000);
    } else {
        ConfiguraComponenteNFe();
    }

    try {
        // A cached answer skips both the network and the re-caching below.
        if (!emCache.empty()) {
            Cadastro.XML = emCache;
        } else {
            if (gerenciador) {
                Cadastro.XML =
                    IdHTTP1->Get(base + "/ManagerAPIWeb/nfe/conscad?grupo=" + net::PercentEncode(parametros_.grupo) +
                                 "&cnpj=" + net::PercentEncode(parametros_.cnpj) +
                                 "&CNPJConsCad=" + net::PercentEncode(CNPJ) + "&UF=" + net::PercentEncode(UF));
            } else {
                Cadastro.XML = spdNFe->ConsultarCadastro(CNPJ, "CNPJ", UF);
            }
            // Only answers of at most 4000 characters that carry a cStat are stored. The block
            // also drops rows dated up to the start of two days ago, and replaces any earlier row
            // for this CNPJ and state.
            if (Length(Cadastro.XML) <= 4000 && !GetValueTag("cStat", Cadastro.XML).empty()) {
                auto grava = NovaQuery(
                    "begin\n"
                    "  delete KAVRO.CACHE_CADASTRO where data <= trunc(sysdate-2);\n"
                    "  delete KAVRO.CACHE_CADASTRO where cnpj = :pCNPJ and uf= :pUF;\n"
                    "  insert into KAVRO.CACHE_CADASTRO(cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML);\n"
                    "end;");
                grava->ParamByName("pCNPJ")->SetAsString(CNPJ);
                grava->ParamByName("pUF")->SetAsString(UF);
                grava->ParamByName("pXML")->SetAsString(Cadastro.XML);
                grava->ExecSQL();
            }
        }
        // Treats an answer containing either marker as an error text. The longer marker is
        // stripped first: removing "EXCEPTION" first, ignoring case, would turn
        // "EspdManNFeException: x" into "EspdManNFe: x", and that text would then stay in the
        // reason.
        if (FindString("EXCEPTION", Cadastro.XML) || FindString("EspdManNFeException", Cadastro.XML)) {
            Cadastro.SituacaoCadastro.clear();
            Cadastro.SituacaoRetorno.clear();
            std::string motivo = Cadastro.XML;
            for (const char* parte : {"EspdManNFeException", "EXCEPTION", "|", ";"}) {
                motivo = SemTodos(motivo, parte);
            }
            Cadastro.MotivoRetorno = motivo;
            return;
        }
        const std::string& xml = Cadastro.XML;
        // Only the first <infCad> block is read here; ConsultaCNPJ walks all blocks itself when
        // the status reports several. The address's city tags are looked for in the whole answer.
        const std::string bloco = GetValueTag("infCad", xml);
        Cadastro.SituacaoRetorno = GetValueTag("cStat", xml);
        Cadastro.MotivoRetorno = GetValueTag("xMotivo", xml);
        LeBloco(bloco, Cadastro);
        LeEndereco(bloco, xml, Cadastro, true);
    } catch (const std::exception& e) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = e.what();
    }
}

void TF_SEFAZ::MostraCadastro()
{
    L_nome->SetCaption(XMLCadastro.Nome);
    R_endereco1->SetCaption(XMLCadastro.Endereco + " " + XMLCadastro.Numero + " " + XMLCadastro.Bairro + " " +
                            XMLCadastro.Cidade + "-" + XMLCadastro.UF);
    L_cep->SetCaption(XMLCadastro.CEP);
}

// Status 111, one registration, copies every field and returns 0 or 1 from cSit. Status 112,
// several registrations, walks the blocks. Any other status, or a failed request, returns -1.
int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF)
{
    Progresso("Incializando variáveis de ambiente");
    Inicializa(CodigoEmpresa);
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;
    Progresso("Manager eDoc Consultando Sefaz");

    TXMLCadastro local;
    try {
        BuscaXMLCadastro(_Documento, UF, local);
        // Only the raw answer and its status are copied before the status is known. The
        // registration fields follow in the 111 branch, or are read block by block for 112.
        XMLCadastro.XML = local.XML;
        XMLCadastro.SituacaoRetorno = local.SituacaoRetorno;
        XMLCadastro.MotivoRetorno = local.MotivoRetorno;
        Progresso("Analisando retorno");
        Progresso("Retorno: " + XMLCadastro.SituacaoRetorno + " - " + XMLCadastro.MotivoRetorno);
    } catch (const std::exception&) {
        // A cleared status falls through both branches below, so the result is -1.
        XMLCadastro.SituacaoRetorno.clear();
        Progresso("Conexão com eDoc falhou");
    }

    if (XMLCadastro.SituacaoRetorno == "111") {
        XMLCadastro.SituacaoCadastro = local.SituacaoCadastro;
        XMLCadastro.Nome = local.Nome;
        XMLCadastro.Fantasia = local.Fantasia;
        XMLCadastro.CNPJ = local.CNPJ;
        XMLCadastro.IE = local.IE;
        XMLCadastro.Endereco = local.Endereco;
        XMLCadastro.Numero = local.Numero;
        XMLCadastro.Bairro = local.Bairro;
        XMLCadastro.Cidade = local.Cidade;
        XMLCadastro.CEP = CepComHifen(local.CEP);
        XMLCadastro.UF = local.UF;
        XMLCadastro.RegimeApuracao = local.RegimeApuracao;
        XMLCadastro.CNAE = local.CNAE;
        MostraCadastro();
        return XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
    }
    if (XMLCadastro.SituacaoRetorno == "112") {
        // The customer's state registration as digits, matched on the CNPJ's digits. It is empty
        // when no customer has that CNPJ.
        auto q = NovaQuery(
            "select kavro.so_numero(c.inscricao_estadual) inscricao_estadual from kavro_fin.cliente c where "
            "kavro.so_numero(c.cgc) = kavro.so_numero(:CNPJ)");
        q->ParamByName("CNPJ")->SetAsString(CNPJ);
        q->Open();
        const std::string ieCliente = q->IsEmpty() ? std::string() : q->Fields(0)->AsString();
        q->Close();

        // An answer of several registrations without any block is not a usable answer.
        int resultado = -1;
        // The walk moves along the answer, never copying what is left of it: an answer of many
        // blocks takes as long as its length.
        const std::string resto = XMLCadastro.XML;
        std::size_t desde = 0;
        const std::string abre = "<infCad>";
        const std::string fecha = "</infCad>";
        // Each pass searches from just after the previous closing tag. It stops at the first
        // enabled block or at the block whose IE equals the customer's. For example, blocks (cSit
        // 0, IE 10) and (cSit 1) stop at the second block with 0; if the customer's IE is 10, the
        // walk stops at the first block with 1. Otherwise the last block's verdict is returned.
        for (;;) {
            std::size_t inicio = resto.find(abre, desde);
            std::size_t fim = resto.find(fecha, desde);
            // Also stops on a closing tag that comes before the next opening tag.
            if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) {
                break;
            }
            const std::string bloco = resto.substr(inicio, fim + fecha.size() - inicio);
            LeBloco(bloco, XMLCadastro);
            // A block without <ender> keeps the address fields an earlier block set, and the panel
            // is not refreshed.
            if (FindString("<ender>", bloco)) {
                // The city tags are looked for inside this block only, and the postal code is kept
                // as sent before it is hyphenated.
                LeEndereco(bloco, bloco, XMLCadastro, false);
                XMLCadastro.CEP = CepComHifen(XMLCadastro.CEP);
                MostraCadastro();
            }
            resultado = XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
            if (resultado == 0 || XMLCadastro.IE == ieCliente) {
                break;
            }
            desde = fim + fecha.size();
        }
        return resultado;
    }
    return -1;
}

int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ)
{
    // Returns whatever Prosseguir and the closing path left in _Resultado once the modal dialog
    // closes.
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;
    ShowModal();
    return _Resultado;
}

void TF_SEFAZ::cxButton1Click(TObject* /*Sender*/)
{
    // The state typed in cmbUF is the one asked for; with nothing picked, the query goes out with
    // an empty state.
    _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->Text());
    if (_Resultado == 0 || _Resultado == 1) {
        Progresso("Validando CEP...");
        if (!XMLCadastro.CEP.empty()) {
            // A postal code lookup is made only for a registry result of 0 or 1 with a non-empty
            // code. Not found turns the result into 3, and a failed service call into 9.
            switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
                case -1:
                    Progresso("CEP não encontrado!");
                    R_endereco2->SetEnabled(false);
                    R_endereco2->SetCaption("CEP não encontrado!");
                    _Resultado = 3;
                    break;
                case 0: {
                    // The registry's own verdict (0 or 1) stays the dialog's result.
                    Progresso("Escolha o endereço e clique em \"Confirmar\".");
                    const TDadosCEP& d = _F_CEP->Dados;
                    R_endereco2->SetEnabled(true);
                    R_endereco2->SetCaption(d.Endereco + " " + d.Bairro + " " + d.Municipio + "-" + d.UF);
                    break;
                }
                case 9:
                    Progresso(
                        "Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e tente "
                        "consultar novamente.");
                    _Resultado = 9;
                    break;
                default:
                    break;
            }
        }
    }
    // For 0, 1 and 3 the panel is shown at full height; with 3 the postal option is disabled. For
    // -1 and 9 the user is asked to query again: Yes aborts the handler silently and keeps the
    // dialog open; No closes it with mrCancel.
    switch (_Resultado) {
        case 0:
        case 1:
        case 3:
            SetHeight(v_Height);
            Panel1->Show();
            b_confirmar->SetEnabled(true);
            break;
        case -1:
        case 2:
        case 9:
            if (MessageDlg("Deseja efetuar nova consulta?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
                cmbUF->SetFocus();
                Abort();
            }
            SetModalResult(mrCancel);
            break;
        default:
            break;
    }
}

void TF_SEFAZ::b_confirmarClick(TObject* /*Sender*/)
{
    // The postal-code service's address replaces the registry's. The number is cleared because the
    // service's data carries none.
    if (R_endereco2->Checked()) {
        const TDadosCEP& d = _F_CEP->Dados;
        XMLCadastro.Endereco = d.Endereco;
        XMLCadastro.Bairro = d.Bairro;
        XMLCadastro.Cidade = d.Municipio;
        XMLCadastro.UF = d.UF;
        XMLCadastro.Numero.clear();
    }
    SetModalResult(mrOk);
}
