// The boleto field maps and their life with the library: a static object of this unit builds
// them when the library loads and releases them when it unloads.
#include "framework/U_MapaBoleto.h"

#include <initializer_list>
#include <string>

// Builds five string lists that map boleto data to API fields, each entry's object a
// TDeDadosParaJSON owned by its list. MapaPorColuna keys an entry by its dataset column, and
// MapaPorChave keys it by the API field name alone. InicializaMapasBoleto fills the globals
// through these two builders, and FinalizaMapasBoleto frees them through Libera. The static
// cicloDaUnidade calls that pair at load and unload; the null check in InicializaMapasBoleto and
// the nulling in Libera make a repeated call of either do nothing more.
TStringList* MapaTituloBoleto = nullptr;
TStringList* MapaImpressaoBoleto = nullptr;
TStringList* MapaCedente = nullptr;
TStringList* MapaConta = nullptr;
TStringList* MapaConvenio = nullptr;

namespace {

// One row of a column-keyed map: the dataset column, the API field it feeds and the JSON type of
// the value.
struct Entrada {
    const char* coluna;
    const char* api;
    TJSONTipoCampo tipo;
};

// The key of a title entry is its dataset column.
TStringList* MapaPorColuna(std::initializer_list<Entrada> entradas)
{
    // The true argument makes the list own its objects, which Libera relies on. Rows are appended
    // in the order given, and a row with an empty column gets an empty key.
    auto* lista = new TStringList(true);
    for (const Entrada& e : entradas) {
        lista->AddObject(e.coluna, new TDeDadosParaJSON(e.coluna, e.api, e.tipo));
    }
    return lista;
}

// One row of a key-only map: the API field name and its JSON type.
struct Chave {
    const char* chave;
    TJSONTipoCampo tipo;
};

// The key-only maps: the key is the API field name, column and API name stay empty.
TStringList* MapaPorChave(std::initializer_list<Chave> chaves)
{
    auto* lista = new TStringList(true);
    for (const Chave& c : chaves) {
        lista->AddObject(c.chave, new TDeDadosParaJSON("", "", c.tipo));
    }
    return lista;
}

// Takes the global by reference so it is nulled as well as freed. A second release then deletes a
// null pointer, which does nothing, and a later InicializaMapasBoleto builds the maps anew.
void Libera(TStringList*& lista)
{
    // The list owns its entries and frees them with itself.
    delete lista;
    lista = nullptr;
}

// Ties the maps to the unit's static lifetime: the constructor runs during dynamic initialization
// and the destructor during static destruction.
struct CicloDaUnidade {
    CicloDaUnidade() { InicializaMapasBoleto(); }
    ~CicloDaUnidade() { FinalizaMapasBoleto(); }
};

}  // namespace

void InicializaMapasBoleto()
{
    // Only the title map is checked. All five are built together below and released together in
    // FinalizaMapasBoleto, so one pointer stands for the whole set.
    if (MapaTituloBoleto != nullptr) {
        return;
    }
    // VALOR is the one tpMoney row and hibrido the one tpBoolean row; every other row is tpString.
    // Rows with an empty column only name an API field, and some rows use the API name as their
    // column too.
    MapaTituloBoleto = MapaPorColuna({
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
        {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
        {"BAIRRO", "SacadoEnderecoBairro", tpString},
        {"CEP", "SacadoEnderecoCep", tpString},
        {"CIDADE", "SacadoEnderecoCidade", tpString},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
        {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {"UF", "SacadoEnderecoUf", tpString},
        {"NOME_CLIENTE", "SacadoNome", tpString},
        {"SacadoTelefone", "SacadoTelefone", tpString},
        {"SacadoCelular", "SacadoCelular", tpString},
        {"DATA_EMISSAO", "TituloDataEmissao", tpString},
        {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
        {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
        {"VALOR", "TituloValor", tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite", tpString},
        {"TituloDocEspecie", "TituloDocEspecie", tpString},
        {"", "TituloCodDesconto", tpString},
        {"DATA_DESCONTO", "TituloDataDesconto", tpString},
        {"DESCONTO", "TituloValorDescontoTaxa", tpString},
        {"", "TituloCodDesconto2", tpString},
        {"", "TituloDataDesconto2", tpString},
        {"", "TituloValorDescontoTaxa2", tpString},
        {"", "TituloCodigoJuros", tpString},
        {"", "TituloDataJuros", tpString},
        {"", "TituloValorJuros", tpString},
        {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
        {"TituloDataMulta", "TituloDataMulta", tpString},
        {"MULTA", "TituloValorMultaTaxa", tpString},
        {"CODIGO_PROTESTO", "titulocodprotesto", tpString},
        {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
        {"", "TituloCodBaixaDevolucao", tpString},
        {"", "TituloPrazoBaixa", tpString},
        {"", "TituloSacadorAvalista", tpString},
        {"", "TituloSacadorAvalistaEndereco", tpString},
        {"", "TituloSacadorAvalistaCidade", tpString},
        {"", "TituloSacadorAvalistaCEP", tpString},
        {"", "TituloSacadorAvalistaUF", tpString},
        {"", "TituloInscricaoSacadorAvalista", tpString},
        {"", "TituloEmissaoBoleto", tpString},
        {"", "TituloCategoria", tpString},
        {"", "TituloPostagemBoleto", tpString},
        {"", "TituloCodEmissaoBloqueto", tpString},
        {"", "TituloOutrosAcrescimos", tpString},
        {"", "TituloInformacoesAdicionais", tpString},
        {"", "TituloInstrucoes", tpString},
        {"", "TituloParcela", tpString},
        {"", "TituloVariacaoCarteira", tpString},
        {"", "TituloCodigoReferencia", tpString},
        {"", "TituloTipoCobranca", tpString},
        {"hibrido", "hibrido", tpBoolean},
    });
    // A single row, typed tpInteger.
    MapaImpressaoBoleto = MapaPorColuna({
        {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
    });
    MapaCedente = MapaPorChave({
        {"CedenteRazaoSocial", tpString},
        {"CedenteNomeFantasia", tpString},
        {"CedenteCPFCNPJ", tpString},
        {"CedenteEnderecoLogradouro", tpString},
        {"CedenteEnderecoNumero", tpString},
        {"CedenteEnderecoComplemento", tpString},
        {"CedenteEnderecoBairro", tpString},
        {"CedenteEnderecoCEP", tpString},
        {"CedenteEnderecoCidadeIBGE", tpString},
        {"CedenteTelefone", tpString},
        {"CedenteEmail", tpString},
    });
    // Only ContaValidacaoAtiva and ContaImpressaoAtualizada are booleans; the rest are strings.
    MapaConta = MapaPorChave({
        {"ContaCodigoBanco", tpString},
        {"ContaAgencia", tpString},
        {"ContaAgenciaDV", tpString},
        {"ContaNumero", tpString},
        {"ContaNumeroDV", tpString},
        {"ContaTipo", tpString},
        {"ContaCodigoBeneficiario", tpString},
        {"ContaCodigoEmpresa", tpString},
        {"ContaValidacaoAtiva", tpBoolean},
        {"ContaImpressaoAtualizada", tpBoolean},
    });
    // Conta and ConvenioDensidaDeRemessa are integers, three fields are booleans and the rest are
    // strings.
    MapaConvenio = MapaPorChave({
        {"ConvenioNumero", tpString},
        {"ConvenioDescricao", tpString},
        {"ConvenioCarteira", tpString},
        {"ConvenioEspecie", tpString},
        {"ConvenioPadraoCNAB", tpString},
        {"ConvenioReiniciarDiariamente", tpBoolean},
        {"ConvenioNumeroRemessa", tpString},
        {"ConvenioUtilizaVan", tpBoolean},
        {"Conta", tpInteger},
        {"ConvenioDensidaDeRemessa", tpInteger},
        {"ConvenioApiId", tpString},
        {"ConvenioApiKey", tpString},
        {"ConvenioApiSecret", tpString},
        {"ConvenioEstacao", tpString},
        {"ConvenioNossoNumeroBanco", tpBoolean},
    });
}

void FinalizaMapasBoleto()
{
    // Each map is released on its own, so the order carries no meaning.
    Libera(MapaTituloBoleto);
    Libera(MapaImpressaoBoleto);
    Libera(MapaCedente);
    Libera(MapaConta);
    Libera(MapaConvenio);
}

namespace {
// The five pointers are constant-initialized to nullptr before any dynamic initialization. The
// guard in InicializaMapasBoleto therefore sees them empty when this object's constructor runs at
// load.
CicloDaUnidade cicloDaUnidade;
}  // namespace
