// Database helpers. Every helper builds its statement line by line as the system always sent it,
// on a query of its own that a unique_ptr frees on every path. Names pasted into a statement come
// from the system's code; one that is not a plain name is refused before anything runs.
#include "framework/U_FuncoesBanco.h"

#include <array>
#include <utility>

#include "db/Field.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesTexto.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

namespace {

// The session's database component, the data module's Database1.
const char* const kBancoSessao = "Data_Base";

// Only ASCII letters and underscore may start a part of a name; accented letters are refused.
bool LetraOuSublinhado(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Digits, $ and # are allowed only after a part's first character.
bool ParteDeNome(char c)
{
    return LetraOuSublinhado(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}

// A plain name, optionally dotted: SCHEMA.TABELA, Coluna, KAVRO_VEN.SQ_PEDIDO.
bool NomeSimples(const std::string& nome)
{
    // True at the start and after each dot, so each part must begin with a letter or underscore.
    // Traces: "KAVRO.X1" passes; "A..B" fails at the second dot; "1A" fails at its first
    // character; "" and "A." end with the flag still set and fail.
    bool inicioDeParte = true;
    for (char c : nome) {
        if (c == '.') {
            if (inicioDeParte) {
                return false;
            }
            inicioDeParte = true;
        } else if (inicioDeParte) {
            if (!LetraOuSublinhado(c)) {
                return false;
            }
            inicioDeParte = false;
        } else if (!ParteDeNome(c)) {
            return false;
        }
    }
    return !inicioDeParte;
}

// Throws before any statement is built, naming the role and the refused text.
void ExigeNome(const std::string& nome, const char* papel)
{
    if (!NomeSimples(nome)) {
        throw Exception(std::string("Nome de ") + papel + " inválido para a instrução SQL: \"" + nome + "\"");
    }
}

// The first column of the first row, Null without a row.
Variant PrimeiroValor(TQuery& query)
{
    // Leaves the query open; its owner frees it.
    query.Open();
    if (query.IsEmpty()) {
        return Null;
    }
    // Only the first column is read, whatever else the statement selects.
    return query.Fields(0)->Value();
}

void MontaBusca(TQuery& query, const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                const std::string& Filtro)
{
    ExigeNome(Tabela, "tabela");
    ExigeNome(Chave, "chave");
    // Only Tabela and Chave are checked; the key value is always the bound parameter :1.
    query.SQL().Add("SELECT " + Campo + " FROM " + Tabela + " WHERE " + Chave + " = :1");
    if (!Filtro.empty()) {
        // The parentheses keep an OR inside the filter from loosening the key condition.
        query.SQL().Add("AND (" + Filtro + ")");
    }
}

}  // namespace

std::unique_ptr<TQuery> NovaQuery()
{
    // No owner: the returned pointer alone frees the query.
    auto query = std::make_unique<TQuery>(nullptr);
    query->SetDatabaseName(kBancoSessao);
    return query;
}

std::unique_ptr<TQuery> NovaQuery(const std::string& sql)
{
    auto query = NovaQuery();
    query->SQL().SetText(sql);
    return query;
}

TQuery* CriaQuery(TComponent* owner, const std::string& name)
{
    // Owned by owner, so the caller must not free it.
    auto* query = Cria<TQuery>(owner, name);
    query->SetDatabaseName(kBancoSessao);
    return query;
}

TStoredProc* CriaProcedimento(TComponent* owner, const std::string& name, const std::string& procedimento)
{
    auto* proc = Cria<TStoredProc>(owner, name);
    proc->SetDatabaseName(kBancoSessao);
    proc->SetStoredProcName(procedimento);
    return proc;
}

std::string UsuarioBanco()
{
    auto query = NovaQuery();
    // The alias is quoted so the field is named exactly as FieldByName asks for it.
    query->SQL().Add("select user \"USER\" from dual");
    query->Open();
    return query->FieldByName("USER")->AsString();
}

int CodigoUsuarioBanco()
{
    auto query = NovaQuery();
    // The database's UID: the session user's numeric id.
    query->SQL().Add("select uid \"CODIGO_USER\" from dual");
    query->Open();
    return query->FieldByName("CODIGO_USER")->AsInteger();
}

Variant EmpresaAtual()
{
    auto query = NovaQuery();
    query->SQL().Add("select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual");
    query->Open();
    return Variant(query->FieldByName("EMPRESA")->AsInteger());
}

TDateTime DataHoraServidor()
{
    auto query = NovaQuery();
    // The server's clock, not the workstation's.
    query->SQL().Add("SELECT SYSDATE \"Data\" FROM DUAL");
    query->Open();
    return query->FieldByName("Data")->AsDateTime();
}

Variant ParametroSistema(const std::string& Coluna)
{
    // Checked because the column name is pasted into the statement.
    ExigeNome(Coluna, "coluna");
    auto query = NovaQuery();
    query->SQL().Add("SELECT " + Coluna + " FROM KAVRO.CONFIG_KAVRO");
    return PrimeiroValor(*query);
}

std::string RazaoSocialEmpresa(double Codigo)
{
    // Zero or a negative code means every company and never queries; an unknown code gives an
    // empty string.
    if (Codigo <= 0) {
        return "<Todas>";
    }
    auto query = NovaQuery();
    query->SQL().Add("select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    query->ParamByName("empresa")->SetAsFloat(Codigo);
    query->Open();
    if (query->IsEmpty()) {
        return {};
    }
    // Only a to z: accented letters keep their case.
    return UpperCase(query->FieldByName("NOME")->AsString());
}

void LeDireitosUsuario(bool& NoInsert, bool& NoUpdate, bool& NoDelete)
{
    auto query = NovaQuery();
    // NVL turns a null right into 0, so only a stored 1 forbids.
    query->SQL().Add(
        "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, NVL(kavro.pkg_kavro.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL");
    query->Open();
    NoInsert = query->FieldByName("NO_INSERT")->AsInteger() == 1;
    NoUpdate = query->FieldByName("NO_UPDATE")->AsInteger() == 1;
    NoDelete = query->FieldByName("NO_DELETE")->AsInteger() == 1;
}

std::unique_ptr<TPicture> LogotipoEmpresa()
{
    // A logo is decoration: whatever goes wrong, the caller simply gets no picture.
    try {
        auto query = NovaQuery();
        query->SQL().Add("SELECT LOGOTIPO FROM KAVRO_FIS.EMPRESA");
        query->SQL().Add(" WHERE CODIGO_EMPRESA = KAVRO.PKG_KAVRO.GET_EMPRESA");
        query->Open();
        // Neither a missing company row nor a null logo is an error: both give nullptr.
        if (query->IsEmpty() || query->FieldByName("LOGOTIPO")->IsNull()) {
            return nullptr;
        }
        auto logotipo = std::make_unique<TPicture>();
        logotipo->SetBytes(query->FieldByName("LOGOTIPO")->Value().BlobBytes());
        return logotipo;
    } catch (...) {
        return nullptr;
    }
}

Variant BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                   const std::string& Filtro, const Variant& Valor)
{
    auto query = NovaQuery();
    MontaBusca(*query, Tabela, Campo, Chave, Filtro);
    // Bound as text, unlike BuscaRegistro, which binds the Variant as it is; the database converts
    // the text to the key column's type.
    query->ParamByName("1")->SetAsString(VarToStr(Valor));
    return PrimeiroValor(*query);
}

std::unique_ptr<TParams> BuscaRegistro(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                                       const std::string& Filtro, const Variant& Valor)
{
    auto query = NovaQuery();
    MontaBusca(*query, Tabela, Campo, Chave, Filtro);
    query->ParamByName("1")->SetValue(Valor);
    query->Open();
    if (query->IsEmpty()) {
        return nullptr;
    }
    auto registro = std::make_unique<TParams>();
    // Each parameter keeps the field's type and name but holds its value as text; a null field
    // becomes an empty string, so null and empty cannot be told apart afterwards.
    for (int i = 0; i < query->FieldCount(); ++i) {
        TField* campo = query->Fields(i);
        TParam* parametro = registro->CreateParam(campo->DataType(), campo->FieldName(), ptInputOutput);
        parametro->SetValue(Variant(campo->IsNull() ? std::string() : campo->AsString()));
    }
    return registro;
}

double ProximoSequencial(const std::string& Sequence)
{
    // Trimmed first, so " SQ_X " reaches the database and the message as "SQ_X".
    const std::string nome = Trim(Sequence);
    try {
        ExigeNome(nome, "sequence");
        auto query = NovaQuery();
        // Each call consumes a sequence value, even when the caller then discards it.
        query->SQL().Add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        query->Open();
        return query->FieldByName("SEQUENCIAL")->AsFloat();
    } catch (const std::exception&) {
        throw Exception("Sequence " + nome + " não existe!");
    }
}

void SubstituiNoSQL(TQuery& Query, const std::string& Antigo, const std::string& Novo)
{
    TStrings& linhas = Query.SQL();
    for (int i = 0; i < linhas.Count(); ++i) {
        linhas.SetStrings(i, SubstituiTexto(linhas[i], Antigo, Novo));
    }
    // Closed so the next Open runs the changed statement.
    Query.Close();
}

std::string NomeParametroLivre(const TParams& usados, const std::string& prefixo, int& contador)
{
    std::string nome;
    do {
        // Pre-increment: with prefix "P", contador 0 and P1 already used, P1 is tried, then P2 is
        // returned with contador left at 2, so the next call starts from P3.
        nome = prefixo + IntToStr(++contador);
    } while (usados.FindParam(nome) != nullptr);
    return nome;
}

bool RegistroAlterado(TDataSet* Query)
{
    // No dataset, a closed one or one without rows counts as unchanged.
    if (Query == nullptr || !Query->Active() || Query->IsEmpty()) {
        return false;
    }
    const TDataSetState estado = Query->State();
    for (int i = 0; i < Query->FieldCount(); ++i) {
        TField* campo = Query->Fields(i);
        // Blob fields count in any state through their Modified flag; other fields count only in
        // edit or insert, so in browse only a blob change is seen.
        if (campo->IsBlob()) {
            auto* blob = dynamic_cast<TBlobField*>(campo);
            if (blob != nullptr && blob->Modified()) {
                return true;
            }
        } else if (estado == dsEdit) {
            // Old and new values are compared as their text forms.
            if (VarToStr(campo->NewValue()) != VarToStr(campo->OldValue())) {
                return true;
            }
        } else if (estado == dsInsert) {
            // In insert any field already holding a value counts, defaults set on insert included.
            if (!campo->IsNull()) {
                return true;
            }
        }
    }
    return false;
}

Variant Iif(const Variant& Condicao, const Variant& SeVerdadeiro, const Variant& SeFalso)
{
    // Both values are already computed when the call is made, since they are ordinary arguments.
    return Condicao.AsBoolean() ? SeVerdadeiro : SeFalso;
}

void LimpaClausulaIn(int Chave)
{
    auto query = NovaQuery();
    // Removes every row of the key, whatever column it used.
    query->SQL().Add("DELETE KAVRO.CLAUSULA_IN WHERE CHAVE = :Chave");
    query->ParamByName("Chave")->SetAsInteger(Chave);
    query->ExecSQL();
}

void InsereClausulaIn(int Chave, const Variant& Valor)
{
    const char* coluna = nullptr;
    // Every integer and floating kind goes to NUMERO; the chosen text also closes the column list.
    switch (VarType(Valor)) {
        case varSmallint:
        case varInteger:
        case varSingle:
        case varDouble:
        case varCurrency:
        case varByte:
            coluna = "NUMERO ) ";
            break;
        case varDate:
            coluna = "DATA )";
            break;
        case varString:
        case varUString:
            coluna = "CARACTER ) ";
            break;
        default:
            // Thrown before the query exists, so nothing is written.
            throw Exception("Tipo de dado inválido!");
    }
    auto query = NovaQuery();
    query->SQL().Add("INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , ");
    query->SQL().Add(coluna);
    query->SQL().Add("VALUES ( :CHAVE , :DADOS )");
    query->ParamByName("CHAVE")->SetAsInteger(Chave);
    // The database turns the text into the column's type under the session's NLS settings.
    query->ParamByName("DADOS")->SetAsString(VarToStr(Valor));
    query->ExecSQL();
}

bool CategoriaPedidoAtiva(double Categoria)
{
    // Zero means no category and is accepted without a query.
    if (Categoria == 0) {
        return true;
    }
    auto query = NovaQuery();
    query->SQL().Add(" Select Ativa ");
    query->SQL().Add("   from kavro_ven.categoria_pedido ");
    query->SQL().Add("  where sequencial_categoria_pedido = :sequencial_categoria_pedido");
    query->ParamByName("sequencial_categoria_pedido")->SetAsFloat(Categoria);
    query->Open();
    if (query->IsEmpty()) {
        Application->MessageBox("Categoria não cadastrada!", "Atenção", MB_ICONWARNING | MB_OK);
        return false;
    }
    // Any value other than 0 counts as active.
    if (query->FieldByName("Ativa")->AsInteger() == 0) {
        Application->MessageBox("Atenção! Esta categoria está desativada!", "Atenção", MB_ICONERROR | MB_OK);
        return false;
    }
    return true;
}

int EntidadeAtiva(double IdEntidade)
{
    auto query = NovaQuery();
    query->SQL().Add(" select ativa ");
    query->SQL().Add("   from kavro_ven.entidade ");
    query->SQL().Add("  where id_entidade = :id_entidade ");
    query->ParamByName("id_entidade")->SetAsFloat(IdEntidade);
    query->Open();
    // An unknown entity gives 0, as an inactive one does.
    return query->IsEmpty() ? 0 : query->FieldByName("ativa")->AsInteger();
}

bool EntidadeConsultaSefaz(double IdEntidade)
{
    auto query = NovaQuery();
    query->SQL().Add(" select ignorar_consulta_sefaz ");
    query->SQL().Add("   from kavro_ven.entidade ");
    query->SQL().Add("  where id_entidade = :id_entidade ");
    query->ParamByName("id_entidade")->SetAsFloat(IdEntidade);
    query->Open();
    const int ignorar = query->IsEmpty() ? 0 : query->FieldByName("ignorar_consulta_sefaz")->AsInteger();
    // False only when the entity exists, is flagged to skip and is not 0; e.g. IdEntidade 0 gives
    // true whatever the row says.
    return !(ignorar != 0 && IdEntidade != 0);
}

bool ConsultaSefazHabilitada(const std::string& Contexto, double Empresa, double IdEntidade)
{
    static const std::array<std::pair<const char*, const char*>, 7> contextos = {{
        {"ENTIDADE", "CONSULTAR_SEFAZ_CADASTRO"},
        {"PEDIDO", "CONSULTAR_SEFAZ_PEDIDO"},
        {"ROMANEIO", "CONSULTAR_SEFAZ_ROMANEIO"},
        {"EXPEDICAO", "CONSULTAR_SEFAZ_EXPEDICAO"},
        {"FATSAIDA", "CONSULTAR_SEFAZ_FAT_SAIDA"},
        {"OCORIGINACAO", "CONSULTAR_SEFAZ_OC_ORIGINACAO"},
        {"FATORIGINACAO", "CONSULTAR_SEFAZ_FAT_ORIGINACAO"},
    }};
    auto query = NovaQuery();
    query->SQL().Add("SELECT CONSULTAR_SEFAZ_CADASTRO, CONSULTAR_SEFAZ_PEDIDO, CONSULTAR_SEFAZ_ROMANEIO,");
    query->SQL().Add("       CONSULTAR_SEFAZ_EXPEDICAO, CONSULTAR_SEFAZ_FAT_SAIDA,");
    query->SQL().Add("       CONSULTAR_SEFAZ_OC_ORIGINACAO, CONSULTAR_SEFAZ_FAT_ORIGINACAO");
    query->SQL().Add("  FROM KAVRO_VEN.PARAMETROS");
    // DECODE picks the session company when Empresa is 0; e.g. Empresa 3 reads company 3's row.
    query->SQL().Add(
        " WHERE CODIGO_EMPRESA = DECODE( NVL(:CODIGO_EMPRESA , 0 ), 0 , KAVRO.PKG_KAVRO.Get_Empresa, :CODIGO_EMPRESA  "
        ")");
    // One parameter for both places it appears.
    query->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Empresa);
    query->Open();
    // The query runs before the context is matched; an unknown context gives false.
    for (const auto& [nome, coluna] : contextos) {
        if (Contexto == nome) {
            // A missing parameters row reads as 0, off.
            const double ligado = query->IsEmpty() ? 0 : query->FieldByName(coluna)->AsFloat();
            // Only exactly 1 enables, and the entity is asked only then, since && stops at a false
            // flag.
            return ligado == 1 && EntidadeConsultaSefaz(IdEntidade);
        }
    }
    return false;
}
