// Demo stand-ins for the host's stored code. Session values live in the connection's package
// state; what a real package keeps in tables goes to the demo tables of demo_objects.sql. Every
// value reaches SQL as a bind.
#include "DemoPackages.h"

#include <cstring>

namespace host {

using oracle::Binds;
using oracle::Call;
using oracle::DataType;
using oracle::Function;
using oracle::In;
using oracle::Procedure;

namespace {

// Key of the session's company in the connection's package state. GET_EMPRESA reads it and
// SET_EMPRESA writes it, so each connection keeps its own company.
const char* const kEmpresa = "KAVRO.PKG_KAVRO.EMPRESA";

// Gives the first column of the first row, or Null when the result has no rows or that row has no
// columns. A query that matches nothing therefore yields Null, not an error.
Variant FirstValue(const oracle::Result& r)
{
    if (r.rows.empty() || r.rows.front().empty()) {
        return Variant::Null();
    }
    return r.rows.front().front();
}

// The user's right from the rights table; NULL for a user without a row (callers read it with NVL).
oracle::Routine Right(const char* name, const char* column)
{
    // The column name is written into the statement text, and USER limits the row to the session's
    // user. The function's own argument list is empty, so no bind is needed.
    std::string sql = std::string("SELECT ") + column + " FROM KAVRO.DIREITO_USUARIO WHERE USERNAME = USER";
    // The lambda captures `sql` by value, so the registered routine keeps its own copy after Right
    // returns.
    return Function(name, {}, DataType::Number, [sql](Call& call) {
        Binds none;
        return FirstValue(call.connection.Execute(sql, none));
    });
}

// Keeps only the ASCII digits, in order. For example, "12.345-6" becomes "123456", and text with
// no digits gives "".
std::string Digits(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            out += c;
        }
    }
    return out;
}

// The user text for a raw error: an application error's own words, a short Portuguese text for
// the constraint errors a user can cause, anything else as it came.
std::string UserMessage(const std::string& raw)
{
    struct Known {
        const char* prefix;
        const char* text;
    };
    static const Known known[] = {
        {"ORA-00001:", "Registro já cadastrado."},
        {"ORA-01400:", "Campo obrigatório não informado."},
        {"ORA-02291:", "Registro relacionado não encontrado."},
        {"ORA-02292:", "O registro possui dependentes e não pode ser excluído."},
        {"ORA-01017:", "Usuário ou senha inválidos."},
    };
    // Only the text from the first "ORA-" onward is examined. Text without one is returned as it
    // came.
    std::size_t at = raw.find("ORA-");
    if (at == std::string::npos) {
        return raw;
    }
    std::string ora = raw.substr(at);
    // Matches five-digit codes that begin with 2, such as "ORA-20001:". "ORA-02291:" has '0' at
    // index 4, so it falls through to the table below. For example, "ORA-20001:  Texto\nORA-06512:
    // ..." gives "Texto".
    if (ora.size() > 10 && ora[4] == '2' && ora[9] == ':') {
        std::string text = ora.substr(10);
        // Cuts at the next "\nORA-" line, so only the first message is kept and the lines of the
        // stack after it are dropped.
        std::size_t more = text.find("\nORA-");
        if (more != std::string::npos) {
            text.erase(more);
        }
        // Leading spaces are stripped. A message made only of spaces gives "", which MENSAGEM_ERRO
        // turns into Null.
        std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first);
    }
    // Each prefix includes its colon and is compared at the start of `ora`, so only the listed
    // codes match.
    for (const Known& k : known) {
        if (ora.compare(0, std::strlen(k.prefix), k.prefix) == 0) {
            return k.text;
        }
    }
    // An unlisted code returns `raw` whole, including any text that came before "ORA-".
    return raw;
}

}  // namespace

void RegisterDemoPackages(oracle::Database& database)
{
    oracle::StoredCode& code = database.Code();

    code.Register(Function("KAVRO.PKG_KAVRO.GET_EMPRESA", {}, DataType::Number,
                           [](Call& call) { return call.connection.GetState(kEmpresa); }));
    code.Register(Procedure("KAVRO.PKG_KAVRO.SET_EMPRESA", {In("P_CODIGO_EMPRESA", DataType::Number)},
                            [](Call& call) { call.connection.SetState(kEmpresa, call.args.at(0)); }));
    code.Register(Right("KAVRO.PKG_KAVRO.GET_NO_INSERT", "NO_INSERT"));
    code.Register(Right("KAVRO.PKG_KAVRO.GET_NO_UPDATE", "NO_UPDATE"));
    code.Register(Right("KAVRO.PKG_KAVRO.GET_NO_DELETE", "NO_DELETE"));

    // Sets this connection's formats: day/month/year dates, a comma for decimals and a dot for
    // grouping.
    code.Register(Procedure("KAVRO.SET_NLS_PARAMETERS", {}, [](Call& call) {
        oracle::Nls& nls = call.connection.NlsSettings();
        nls.dateFormat = "DD/MM/YYYY";
        nls.decimalSeparator = ',';
        nls.groupSeparator = '.';
    }));

    code.Register(Function("KAVRO.PKG_ERRO.MENSAGEM_ERRO", {In("P_MENSAGEM", DataType::Varchar2)}, DataType::Varchar2,
                           [](Call& call) {
                               const Variant& raw = call.args.at(0);
                               // Null or empty input returns Null before UserMessage runs.
                               if (raw.IsNull() || raw.IsEmpty()) {
                                   return Variant::Null();
                               }
                               std::string text = UserMessage(raw.AsString());
                               // An empty user text becomes Null, so a caller's NVL can supply its
                               // own text.
                               return text.empty() ? Variant::Null() : Variant(text);
                           }));

    code.Register(Function("KAVRO.SO_NUMERO", {In("P_TEXTO", DataType::Varchar2)}, DataType::Varchar2, [](Call& call) {
        const Variant& text = call.args.at(0);
        // Null or empty input, or input with no digits (such as "abc"), ends as Null rather than
        // "".
        std::string digits = text.IsNull() || text.IsEmpty() ? std::string() : Digits(text.AsString());
        return digits.empty() ? Variant::Null() : Variant(digits);
    }));

    // The posting that the accounting refused leaves its inconsistencies in the session's
    // pending table; recording moves them to the table the inconsistency list reads.
    code.Register(Procedure("KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {}, [](Call& call) {
        // Copies the pending rows first and then deletes them. Deleting first would lose them.
        // Neither step commits; both stay in the caller's transaction.
        Binds none;
        call.connection.Execute(
            "INSERT INTO KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
            "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
            "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
            "FROM KAVRO_FIS.INCONSISTENCIA_PENDENTE",
            none);
        call.connection.Execute("DELETE FROM KAVRO_FIS.INCONSISTENCIA_PENDENTE", none);
    }));
    // Discards the pending inconsistencies without recording them.
    code.Register(Procedure("KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {}, [](Call& call) {
        Binds none;
        call.connection.Execute("DELETE FROM KAVRO_FIS.INCONSISTENCIA_PENDENTE", none);
    }));

    // A vehicle's description by its code; NULL for a code the fleet does not have.
    code.Register(
        Function("KAVRO_FRO.DESCRICAO_EQUIPAMENTO", {In("P_CODIGO_EQUIPAMENTO", DataType::Number)}, DataType::Varchar2,
                 [](Call& call) {
                     // The bind name differs from the parameter name; only the name used in the
                     // statement (:CODIGO) matters.
                     Binds binds{{"CODIGO", call.args.at(0)}};
                     return FirstValue(call.connection.Execute(
                         "SELECT DESCRICAO FROM KAVRO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :CODIGO", binds));
                 }));

    // The company's billing date: the date of its latest invoice (NULL without one).
    code.Register(
        Function("KAVRO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO", {In("P_CODIGO_EMPRESA", DataType::Number)},
                 DataType::Date, [](Call& call) {
                     Binds binds{{"EMPRESA", call.args.at(0)}};
                     // MAX over no rows still returns one row holding Null, so a company without
                     // invoices gets Null.
                     return FirstValue(call.connection.Execute(
                         "SELECT MAX(DATA_EMISSAO) FROM KAVRO_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = :EMPRESA", binds));
                 }));

    code.Register(Procedure("KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO",
                            {In("P_SEQUENCIAL_PEDIDO", DataType::Number)}, [](Call& call) {
                                // A Null order does nothing, so no row is written with a Null key.
                                if (call.args.at(0).IsNull()) {
                                    return;
                                }
                                Binds binds{{"P", call.args.at(0)}};
                                // Refreshes only the date of an existing row, so its percentage is
                                // kept.
                                oracle::Result r = call.connection.Execute(
                                    "UPDATE KAVRO_VEN.PRE_AUTORIZACAO_PEDIDO SET DATA_ATUALIZACAO = SYSDATE "
                                    "WHERE SEQUENCIAL_PEDIDO = :P",
                                    binds);
                                // No row was updated, so the order has no entry yet. One is
                                // inserted with 100 percent, reusing the same binds.
                                if (r.rowsAffected == 0) {
                                    call.connection.Execute(
                                        "INSERT INTO KAVRO_VEN.PRE_AUTORIZACAO_PEDIDO "
                                        "(SEQUENCIAL_PEDIDO, PERCENTUAL_PRE_AUTORIZACAO, DATA_ATUALIZACAO) "
                                        "VALUES (:P, 100, SYSDATE)",
                                        binds);
                                }
                            }));

    // The order packages are registered within this same call, so callers need only
    // RegisterDemoPackages.
    RegisterDemoOrderPackages(database);

    // The amount to pre-authorise: the order's items at their price, by the order's percentage.
    code.Register(
        Function("KAVRO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO", {In("P_SEQUENCIAL_PEDIDO", DataType::Number)},
                 DataType::Number, [](Call& call) {
                     // Each item counts its weight when that is nonzero, else its quantity. For
                     // example, items 2 × 10.00 and weight 3.5 × 4.00 sum to 34.00. At 50 percent
                     // this gives 17.00; without a pre-authorisation row, 100 percent gives 34.00;
                     // no items give 0.
                     Binds binds{{"P", call.args.at(0)}};
                     return FirstValue(call.connection.Execute(
                         "SELECT ROUND(NVL(SUM(CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO "
                         "ELSE I.QUANTIDADE END * I.VALOR_UNITARIO), 0) * NVL((SELECT "
                         "A.PERCENTUAL_PRE_AUTORIZACAO FROM KAVRO_VEN.PRE_AUTORIZACAO_PEDIDO A WHERE "
                         "A.SEQUENCIAL_PEDIDO = :P), 100) / 100, 2) FROM KAVRO_VEN.ITEM_PEDIDO I WHERE "
                         "I.SEQUENCIAL_PEDIDO = :P",
                         binds));
                 }));
    code.Register(Procedure("KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO",
                            {In("P_SEQUENCIAL_PEDIDO", DataType::Number)}, [](Call& call) {
                                // Inserts a new row on every call; nothing here checks for an
                                // earlier notification of the same order.
                                Binds binds{{"P", call.args.at(0)}};
                                call.connection.Execute(
                                    "INSERT INTO KAVRO_VEN.NOTIFICACAO_LINK_PGTO (SEQUENCIAL_PEDIDO, DATA) "
                                    "VALUES (:P, SYSDATE)",
                                    binds);
                            }));
    // Replication mode is a state of the session.
    code.Register(Procedure("KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE", {},
                            [](Call& call) { call.connection.SetState("KAVRO.PKG_RPL.REPLICACAO", Variant(1)); }));
    // Disabling stores 0 rather than removing the key, so the state reads 0 afterwards.
    code.Register(Procedure("KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE", {},
                            [](Call& call) { call.connection.SetState("KAVRO.PKG_RPL.REPLICACAO", Variant(0)); }));
}

}  // namespace host
