// The card-payment checkout operations and the handling of their answers.
#include "services/Cielo.API.Checkout.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "framework/U_Componentes.h"
#include "net/Answer.h"
#include "net/Http.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "services/TarvelonCheckout.API.Conn.h"

using ojson = nlohmann::ordered_json;

namespace {

// Thrown by Objeto for an empty answer; tokenVigente's falha strips its closing dot, so the text
// ends up inside the renewal message.
const char* const kRetornoVazio = "Retorno da API vazio. Por favor verifique.";
// A TDateTime counts in days, so adding this gives 15 days: the validity of a link whose answer
// has no expirationDate, the vigência of a payment read from a link, and the time added to a
// payment's finishedDate.
const double kValidadeDias = 15.0;  // 360 hours

// One row of executa's table: nome is the resource name checked with RecursoHabilitado and passed
// to RetornaNomeServico and RequestJson; letra is the one-letter code passed to RequestJson and to
// the answer handlers.
struct DefinicaoOperacao {
    const char* nome;
    const char* letra;
};

// The answer as a JSON object; the texts say what failed.
ojson Objeto(const std::string& json)
{
    // Refused before parsing, so an empty body reports kRetornoVazio rather than a parse message.
    if (json.empty()) {
        throw Exception(kRetornoVazio);
    }
    ojson j;
    try {
        j = net::json::Parse(json);
    } catch (const net::EAnswerError& e) {
        // An Invalid fault is not rethrown: j stays null and the object check below reports it,
        // while any other fault reports its own message.
        if (e.Fault() != net::AnswerFault::Invalid) {
            throw Exception("Retorno da API inválido: " + e.Message() + ".");
        }
    }
    // Arrays, numbers and texts at the top are refused, so callers can read fields with Campo.
    if (!j.is_object()) {
        throw Exception("Retorno da API inválido: não é um objeto JSON.");
    }
    return j;
}

// Throws when j is not an object or lacks the key; the returned reference points into j and is
// valid only while j lives.
const ojson& Campo(const ojson& j, const char* nome)
{
    if (!j.is_object() || !j.contains(nome)) {
        throw Exception(std::string("Retorno da API sem o campo ") + nome + ".");
    }
    return j.at(nome);
}

// A text comes back as is, null as empty, and anything else as its JSON form: 123 gives "123",
// true gives "true", an object its dump.
std::string Texto(const ojson& j, const char* nome)
{
    const ojson& v = Campo(j, nome);
    if (v.is_string()) {
        return v.get<std::string>();
    }
    if (v.is_null()) {
        return {};
    }
    return v.dump();
}

// Never throws for a missing key or a non-object j; both give an empty text.
std::string TextoOpcional(const ojson& j, const char* nome)
{
    return j.is_object() && j.contains(nome) ? Texto(j, nome) : std::string();
}

// A number given as a JSON number or as a numeric text ("price":"0").
double Numero(const ojson& v, const char* nome, bool inteiro)
{
    // With inteiro set, a JSON float is refused even when whole (5.0), while the text "5.0" passes
    // because it equals its floor; "5.5" is refused either way under inteiro. Booleans, null,
    // arrays and objects are always refused.
    double valor = 0;
    if (v.is_number_integer() || v.is_number_unsigned()) {
        valor = v.get<double>();
    } else if (v.is_number_float() && !inteiro) {
        valor = v.get<double>();
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        char* fim = nullptr;
        // strtod must stop at the text's end: "12.50" gives 12.5, "12a" stops at "a" and is
        // refused, as are an empty text and "inf" (through isfinite).
        valor = s.empty() ? 0 : std::strtod(s.c_str(), &fim);
        if (s.empty() || fim == nullptr || *fim != '\0' || !std::isfinite(valor) ||
            (inteiro && valor != std::floor(valor))) {
            throw Exception(std::string("Retorno da API com o campo ") + nome + " não numérico.");
        }
    } else {
        throw Exception(std::string("Retorno da API com o campo ") + nome + " não numérico.");
    }
    return valor;
}

// Reads an ISO 8601 text from the front: the digits of each field, the separators it allows.
class LeitorIso {
public:
    // Keeps a reference, not a copy: the text must outlive the reader, as LeDataIso's parameter
    // does. The index only moves forward.
    explicit LeitorIso(const std::string& texto) : s_(texto) {}

    [[nodiscard]] bool Fim() const { return i_ >= s_.size(); }
    [[nodiscard]] char Atual() const { return Fim() ? '\0' : s_[i_]; }
    bool Pula(char c)
    {
        if (Atual() != c) {
            return false;
        }
        ++i_;
        return true;
    }
    // How many digits follow, from here.
    [[nodiscard]] std::size_t Digitos() const
    {
        std::size_t n = 0;
        while (i_ + n < s_.size() && s_[i_ + n] >= '0' && s_[i_ + n] <= '9') {
            ++n;
        }
        return n;
    }
    // Exactly n digits as a number; false when they are not there.
    bool Numero(std::size_t n, int& valor)
    {
        // Needs at least n digits but takes only n, so three calls read "20261231" as 4, 2 and 2
        // digits.
        if (Digitos() < n) {
            return false;
        }
        valor = 0;
        for (std::size_t k = 0; k < n; ++k) {
            valor = valor * 10 + (s_[i_++] - '0');
        }
        return true;
    }
    // A decimal fraction after "," or "." (0 when none); false for a sign without digits.
    bool Fracao(double& valor)
    {
        // Both "," and "." start a fraction: ",5" gives 0.5 and ".25" gives 0.2 + 0.05. No
        // separator means no fraction, and the call still succeeds.
        valor = 0;
        if (Atual() != ',' && Atual() != '.') {
            return true;
        }
        ++i_;
        const std::size_t n = Digitos();
        if (n == 0) {
            return false;
        }
        double peso = 0.1;
        for (std::size_t k = 0; k < n; ++k, peso /= 10) {
            valor += (s_[i_++] - '0') * peso;
        }
        return true;
    }

private:
    const std::string& s_;
    std::size_t i_ = 0;
};

// Monday of week 1 of the ISO week-numbering year: the week that holds 4 January.
TDateTime SegundaDaPrimeiraSemana(int ano)
{
    // DayOfWeek counts 1 for Sunday up to 7 for Saturday, and the formula shifts that to ISO
    // numbering. In 2026, 4 January is a Sunday: DayOfWeek 1 gives diaIso 7, so the Monday is 6
    // days back, 29 December 2025.
    const TDateTime quatro = EncodeDate(static_cast<Word>(ano), 1, 4);
    const int diaIso = (DayOfWeek(quatro) + 5) % 7 + 1;  // 1 Monday ... 7 Sunday
    return quatro - (diaIso - 1);
}

// A complete ISO 8601 date: calendar (2026-12-31, 20261231), ordinal (2026-365, 2026365) or week
// (2026-W53-4, 2026W534). A reduced one (a month, a week) names no day and is refused.
bool LeDiaIso(LeitorIso& l, TDateTime& dia)
{
    int ano = 0;
    // Exactly four digits are read, and year 0000 is refused.
    if (!l.Numero(4, ano) || ano < 1) {
        return false;
    }
    // A hyphen right after the year fixes the extended form, which then needs a hyphen between the
    // later fields; in the basic form a hyphen there makes the next Numero fail.
    const bool estendido = l.Pula('-');
    if (l.Pula('W')) {
        // The week-53 check calls SegundaDaPrimeiraSemana(ano + 1), so the last year EncodeDate
        // accepts is refused up front.
        if (ano > 9998) {
            return false;
        }
        int semana = 0;
        int diaSemana = 0;
        if (!l.Numero(2, semana) || (estendido && !l.Pula('-')) || !l.Numero(1, diaSemana) || semana < 1 ||
            semana > 53 || diaSemana < 1 || diaSemana > 7) {
            return false;
        }
        // For 2026-W53-4: 29 December 2025 plus 52 weeks is 28 December 2026, and plus 3 days is
        // 31 December 2026. That is before 4 January 2027, the next year's first Monday, so the
        // date is accepted.
        dia = SegundaDaPrimeiraSemana(ano) + (semana - 1) * 7 + (diaSemana - 1);
        // Week 53 exists only in the years that have it.
        return semana < 53 || dia < SegundaDaPrimeiraSemana(ano + 1);
    }
    // Three digits after the year can only be an ordinal day: a calendar date has four digits in
    // the basic form and two before a hyphen in the extended one.
    if (l.Digitos() == 3) {
        int ordinal = 0;
        if (!l.Numero(3, ordinal)) {
            return false;
        }
        // The day is computed before the range check: 2026-365 is 1 January plus 364 days, which
        // is 31 December; 2026-366 is refused because 2026 is not a leap year.
        dia = EncodeDate(static_cast<Word>(ano), 1, 1) + (ordinal - 1);
        return ordinal >= 1 && ordinal <= (IsLeapYear(static_cast<Word>(ano)) ? 366 : 365);
    }
    int mes = 0;
    int diaMes = 0;
    // Only the day's lower bound is checked here; TryEncodeDate refuses a day past the month's
    // end, such as 2026-02-30.
    if (!l.Numero(2, mes) || (estendido && !l.Pula('-')) || !l.Numero(2, diaMes) || mes < 1 || mes > 12 || diaMes < 1) {
        return false;
    }
    return TryEncodeDate(static_cast<Word>(ano), static_cast<Word>(mes), static_cast<Word>(diaMes), dia);
}

// The time of day after "T" as a fraction of a day: hours, with or without minutes and seconds
// (extended "10:15:30" or basic "101530"), a decimal fraction on the last of them, and "24:00"
// for the end of the day.
bool LeHoraIso(LeitorIso& l, double& fracaoDia)
{
    int hora = 0;
    int minuto = 0;
    int segundo = 0;
    double fracao = 0;
    if (!l.Numero(2, hora)) {
        return false;
    }
    double unidade = 3600;  // the seconds of the last field read, which a fraction belongs to
    // A colon after the hours fixes the extended form; the basic form reads minutes and seconds
    // only when two more digits follow, so "10" alone is an hour.
    const bool estendido = l.Atual() == ':';
    if ((estendido && l.Pula(':')) || (!estendido && l.Digitos() >= 2)) {
        if (!l.Numero(2, minuto)) {
            return false;
        }
        unidade = 60;
        if ((estendido && l.Pula(':')) || (!estendido && l.Digitos() >= 2)) {
            if (!l.Numero(2, segundo)) {
                return false;
            }
            unidade = 1;
        }
    }
    // Hour 24 is accepted only as exactly 24:00 or 24:00:00 with no fraction, and second 60 is let
    // through.
    if (!l.Fracao(fracao) || hora > 24 || minuto > 59 || segundo > 60 ||
        (hora == 24 && (minuto != 0 || segundo != 0 || fracao != 0))) {
        return false;
    }
    // Whole milliseconds, as the database keeps them.
    const double segundos = hora * 3600.0 + minuto * 60.0 + segundo + fracao * unidade;
    // For 10:15:30.1234: 36930.1234 seconds become 36930123.4 milliseconds, rounded to 36930123,
    // then divided by the 86400000 milliseconds of a day. 24:00 gives 1.0, which is midnight of
    // the next day once added to the date.
    fracaoDia = std::round(segundos * 1000.0) / 86400000.0;
    return true;
}

// The zone after a time: "Z", or an offset "+hh", "+hh:mm", "+hhmm" (or "-"), in minutes east.
bool LeZonaIso(LeitorIso& l, int& minutos)
{
    minutos = 0;
    // With no sign and no "Z", the zone is valid only at the end of the text, with offset 0.
    if (l.Pula('Z') || l.Pula('z')) {
        return true;
    }
    const char sinal = l.Atual();
    if (sinal != '+' && sinal != '-') {
        return l.Fim();
    }
    l.Pula(sinal);
    int h = 0;
    int m = 0;
    if (!l.Numero(2, h)) {
        return false;
    }
    // After the hours comes either a colon and two digits, or, in the basic form, two digits if
    // any follow: "+0530" gives 5 h 30 min, while "+05:3" and "+053" fail.
    if (l.Pula(':') ? !l.Numero(2, m) : (l.Digitos() > 0 && !l.Numero(2, m))) {
        return false;
    }
    if (h > 23 || m > 59) {
        return false;
    }
    // Minutes east: "+05:30" gives 330 and "-03:00" gives -180.
    minutos = (sinal == '-' ? -1 : 1) * (h * 60 + m);
    return true;
}

// An ISO 8601 date, or date and time, in any of the standard's complete forms (with or without
// seconds, a fraction and a zone), read as UTC wall-clock: no zone or "Z" as given, an offset taken
// off. A date alone is its day at midnight.
bool LeDataIso(const std::string& texto, TDateTime& resultado)
{
    LeitorIso l(texto);
    TDateTime dia = 0;
    if (!LeDiaIso(l, dia)) {
        return false;
    }
    double hora = 0;
    int zona = 0;
    if (l.Pula('T') || l.Pula('t')) {
        if (!LeHoraIso(l, hora) || !LeZonaIso(l, zona)) {
            return false;
        }
    }
    // Anything left over is refused: "2026-12-31 10:00", with a space, fails here.
    if (!l.Fim()) {
        return false;
    }
    // The offset is taken off: "2026-12-31T10:00-03:00" has zona -180, so 180 minutes are added
    // and 13:00 is stored.
    resultado = IncMinute(dia + hora, -zona);
    return true;
}

// A missing field fails in Campo with its own message; a non-text or unreadable value fails here.
TDateTime DataIso(const ojson& j, const char* nome)
{
    TDateTime data = 0;
    const ojson& v = Campo(j, nome);
    if (!v.is_string() || !LeDataIso(v.get_ref<const std::string&>(), data)) {
        throw Exception(std::string("Retorno da API com o campo ") + nome + " fora do formato ISO 8601.");
    }
    return data;
}

// The values of a statement's parameters, by name.
using Valores = std::vector<std::pair<std::string, Variant>>;

// A statement of the checkout on the connection it was given (the module's, or a database
// component), its values bound as parameters.
std::unique_ptr<TCustomQuery> Comando(TCustomConnection& conexao, const std::string& sql, const Valores& valores)
{
    // The query type follows the connection's class: a TFDQuery bound to a TFDConnection, or a
    // TQuery that takes a TDatabase's session and database names. Any other connection goes to
    // DatabaseError.
    std::unique_ptr<TCustomQuery> comando;
    if (auto* fd = dynamic_cast<TFDConnection*>(&conexao)) {
        auto q = std::make_unique<TFDQuery>(nullptr);
        q->SetConnection(fd);
        comando = std::move(q);
    } else if (auto* db = dynamic_cast<TDatabase*>(&conexao)) {
        auto q = std::make_unique<TQuery>(nullptr);
        q->SetSessionName(db->SessionName());
        q->SetDatabaseName(db->DatabaseName());
        comando = std::move(q);
    } else {
        DatabaseError("Conexão sem consultas", &conexao);
    }
    // The text is set before the values because the parameters are looked up by name in it; each
    // name in valores must be a parameter of sql.
    comando->SQL().SetText(sql);
    for (const auto& [nome, valor] : valores) {
        comando->ParamByName(nome)->SetValue(valor);
    }
    return comando;
}

void Executa(TCustomConnection& conexao, const std::string& bloco, const Valores& valores)
{
    // The statement is freed right after ExecSQL, when the temporary unique_ptr goes out of scope.
    Comando(conexao, bloco, valores)->ExecSQL();
}

Variant Data(TDateTime d)
{
    return Variant::FromDateTime(d);
}

// Each code point above 127 becomes a single '?', so "Não" gives "N?o"; the result has one byte
// per character.
std::string Ascii(const std::string& texto)
{
    std::string out;
    for (char32_t c : ToUtf32(texto)) {
        out += c < 128 ? static_cast<char>(c) : '?';
    }
    return out;
}

// The first non-empty value of the key, depth first through the objects' pairs in order; an array
// is searched through its first element, which must be an object (an exception otherwise, also for
// an empty one). Empty when the key is nowhere. The walk keeps its own stack.
std::string Procura(const ojson& raiz, const std::string& chave)
{
    // Each stack entry holds an object and the iterator to its next pair. The iterator moves past
    // a pair before that pair's child is pushed, so the parent resumes at the following pair once
    // the child runs out.
    std::vector<std::pair<const ojson*, ojson::const_iterator>> pilha{{&raiz, raiz.cbegin()}};
    while (!pilha.empty()) {
        auto& [objeto, it] = pilha.back();
        if (it == objeto->cend()) {
            pilha.pop_back();
            continue;
        }
        const std::string& nome = it.key();
        const ojson& v = it.value();
        ++it;
        const ojson* dentro = nullptr;
        // Objects and arrays are walked into and never matched by name, even when their key is the
        // one sought.
        if (v.is_object()) {
            dentro = &v;
        } else if (v.is_array()) {
            if (v.empty() || !v.front().is_object()) {
                throw Exception("array sem objeto");
            }
            dentro = &v.front();
        } else if (SameText(Trim(nome), chave)) {
            std::string texto = v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
            if (!texto.empty()) {
                return texto;
            }
        }
        if (dentro != nullptr) {
            pilha.emplace_back(dentro, dentro->cbegin());
        }
    }
    return {};
}

double Digitos(const std::string& texto)
{
    // An empty or non-numeric text gives 0, so a missing amount compares as zero in executa's
    // checks.
    double v = 0;
    return TryStrToFloat(texto, v) ? v : 0;
}

// An amount in cents as the user reads money: "R$ 982,50".
std::string Centavos(double centavos)
{
    // 98250 cents become 982.50 before FormatFloat, whose separators come from the format
    // settings.
    return "R$ " + FormatFloat(",0.00", centavos / 100);
}

}  // namespace

std::string MensagemCheckout(const std::string& resultado)
{
    // Parsed without exceptions: bad JSON gives a discarded value, which is not an object, so the
    // text comes back unchanged. The message becomes the result only when "status" is exactly
    // "Erro" and "message" is a text.
    const ojson j = ojson::parse(resultado, nullptr, false);
    if (j.is_object() && j.contains("message") && j["message"].is_string() && j.contains("status") &&
        j["status"] == "Erro") {
        return j["message"].get<std::string>();
    }
    return resultado;
}

TCieloCheckout::TCieloCheckout(TComponent* owner) : TDataModule(owner)
{
    SetName("CieloCheckout");
    // TPedido reads one order by :SEQUENCIAL_PEDIDO: its pre-authorized total (0 when null), its
    // item weight, the value of its latest card history row, and its receivable titles' total,
    // falling back to that value. Amounts lose both separators through TO_CHAR: 982.5 becomes
    // "982.50" or "982,50", then "98250"; a weight of 12.3 becomes "12300".
    TPedido = Cria<TFDQuery>(this, "TPedido");
    // Amounts and weights leave as texts of digits: cents and grams.
    TPedido->SQL().SetText(
        "SELECT X.NUMERO_PEDIDO, X.SEQUENCIAL_PEDIDO, X.ID_LINK, X.ORDER_NUMBER_LINK, X.SITUACAO, X.CARTAO_SITUACAO,\n"
        "       X.TIPO_INTEGRACAO_API, X.ID_INTEGRACAO_API,\n"
        "       REPLACE(REPLACE(TO_CHAR(X.VALOR_TOTAL, 'FM999999999990D00'), '.', ''), ',', '') VALOR_TOTAL,\n"
        "       REPLACE(REPLACE(TO_CHAR(X.PESO, 'FM999999999990D000'), '.', ''), ',', '') PESO,\n"
        "       REPLACE(REPLACE(TO_CHAR(X.VALOR_ENVIADO, 'FM999999999990D00'), '.', ''), ',', '') VALOR_ENVIADO,\n"
        "       REPLACE(REPLACE(TO_CHAR(NVL(X.VALOR_NOTAS, X.VALOR_ENVIADO), 'FM999999999990D00'), '.', ''), ',', '')\n"
        "         VALOR_TOTAL_NOTA,\n"
        "       X.DESCRICAO_PRODUTOS\n"
        "  FROM (SELECT P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.ID_LINK, P.ORDER_NUMBER_LINK, P.SITUACAO,\n"
        "               P.CARTAO_SITUACAO, E.TIPO_INTEGRACAO_API, E.ID_INTEGRACAO_API,\n"
        "               NVL(KAVRO_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(P.SEQUENCIAL_PEDIDO), 0) VALOR_TOTAL,\n"
        "               (SELECT NVL(SUM(CASE WHEN I.EXPEDIDO = 1 THEN\n"
        "                                      CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO\n"
        "                                           ELSE I.QUANTIDADE END\n"
        "                                    WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN\n"
        "                                      I.QUANTIDADE * COALESCE(NULLIF(I.PESO_MEDIO_ESTOQUE, 0),\n"
        "                                                              NULLIF(PR.PESO_LIQUIDO, 0), 0)\n"
        "                                    ELSE I.QUANTIDADE END), 0)\n"
        "                  FROM KAVRO_VEN.ITEM_PEDIDO I\n"
        "                  LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "                 WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO,\n"
        "               NVL((SELECT H.VALOR FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO H\n"
        "                     WHERE H.ID_HISTORICO_TRANSACAO_CARTAO =\n"
        "                           (SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO)\n"
        "                              FROM KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO H2\n"
        "                             WHERE H2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)), 0) VALOR_ENVIADO,\n"
        "               (SELECT SUM(T.VALOR) FROM KAVRO_FIN.TITULO_RECEBER T\n"
        "                  JOIN KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
        "                    ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
        "                 WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) VALOR_NOTAS,\n"
        "               REPLACE(SUBSTR((SELECT LISTAGG(RPAD(NVL(SUBSTR(PR.DESCRICAO, 1, 20), ' '), 20) || ' - ' ||\n"
        "                          TO_CHAR(NVL(CASE WHEN I.EXPEDIDO = 1 AND I.EMBALAGEM = 'L' THEN\n"
        "                                             CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO\n"
        "                                                  ELSE I.QUANTIDADE END\n"
        "                                           WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN\n"
        "                                             I.QUANTIDADE * COALESCE(NULLIF(I.PESO_MEDIO_ESTOQUE, 0),\n"
        "                                                                     NULLIF(PR.PESO_LIQUIDO, 0), 0)\n"
        "                                           ELSE I.QUANTIDADE END, 0), '9G999D000') || '(KG) - ' ||\n"
        "                          TO_CHAR(ROUND(NVL(CASE\n"
        "                            WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'\n"
        "                                 AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN\n"
        "                              CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO\n"
        "                                   ELSE I.QUANTIDADE * COALESCE(NULLIF(I.PESO_MEDIO_ESTOQUE, 0),\n"
        "                                                                NULLIF(PR.PESO_LIQUIDO, 0), 0) END\n"
        "                              * I.VALOR_UNITARIO\n"
        "                            WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' THEN\n"
        "                              CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO\n"
        "                                   ELSE I.QUANTIDADE END * I.VALOR_UNITARIO\n"
        "                            WHEN I.EXPEDIDO = 1 THEN\n"
        "                              CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO\n"
        "                                   ELSE I.QUANTIDADE END * I.VALOR_UNITARIO\n"
        "                            WHEN I.TIPO_UNIDADE_MEDIDA = 'U'\n"
        "                                 AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN\n"
        "                              I.QUANTIDADE * COALESCE(NULLIF(I.PESO_MEDIO_ESTOQUE, 0),\n"
        "                                                      NULLIF(PR.PESO_LIQUIDO, 0), 0) * I.VALOR_UNITARIO\n"
        "                            WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * I.VALOR_UNITARIO\n"
        "                            ELSE NVL(I.QUANTIDADE, 0) * I.VALOR_UNITARIO END, 0), 2), 'L999G999D00') || '|',\n"
        "                          ',') WITHIN GROUP (ORDER BY I.SEQUENCIAL_ITEM_PEDIDO)\n"
        "                  FROM KAVRO_VEN.ITEM_PEDIDO I\n"
        "                  LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "                 WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 1, 512), '|,', '|') DESCRICAO_PRODUTOS\n"
        "          FROM KAVRO_VEN.PEDIDO P\n"
        "          LEFT JOIN KAVRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA\n"
        "         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) X");
    // Reads the stored token, trimmed, and its validity for one integration id; tokenVigente
    // reopens the query on each call.
    TDadosAPI = Cria<TFDQuery>(this, "TDadosAPI");
    TDadosAPI->SQL().SetText(
        "SELECT id_integracao_api, nome, usuario, senha, trim(token) token, validade_token\n"
        "  FROM kavro_mat.integracao_api WHERE id_integracao_api = :id_integracao_api");
}

TCieloCheckout::~TCieloCheckout() = default;

namespace {

TCriaCieloCheckout& criaCheckout()
{
    // A replaceable factory that lives for the whole process; it stays empty until
    // SetCriaCieloCheckout fills it.
    static TCriaCieloCheckout cria;
    return cria;
}

}  // namespace

void SetCriaCieloCheckout(TCriaCieloCheckout cria)
{
    // Passing an empty function brings back the default creation in CriaCieloCheckout.
    criaCheckout() = std::move(cria);
}

TCieloCheckout* CriaCieloCheckout()
{
    // With no factory set, the data module is created with no owner, so the caller must free it.
    return criaCheckout() ? criaCheckout()() : NewForm<TCieloCheckout>(nullptr);
}

int TCieloCheckout::TraduzStatus(const std::string& AStatus)
{
    struct Traducao {
        const char* palavra;
        int codigo;
    };
    // Portuguese and English words map to the same code; codes 2, 3, 4, 5, 7 and 8 are the ones
    // the payment handlers act on.
    static const Traducao tabela[] = {
        {"PENDENTE", 1},   {"PENDING", 1},    {"PAGO", 2},           {"PAID", 2},         {"NEGADO", 3},
        {"DENIED", 3},     {"EXPIRADO", 4},   {"EXPIRED", 4},        {"CANCELADO", 5},    {"CANCELED", 5},
        {"ANULADO", 5},    {"VOIDED", 5},     {"NÃO FINALIZADO", 6}, {"NOT FINISHED", 6}, {"AUTORIZADO", 7},
        {"AUTHORIZED", 7}, {"CHARGEBACK", 8},
    };
    // Compared after AnsiUpperCase and as a whole word only: "Paid" gives 2 and "voided" gives 5.
    // An unknown or empty status gives 0, which both payment handlers skip.
    const std::string palavra = AnsiUpperCase(AStatus);
    for (const Traducao& t : tabela) {
        if (palavra == t.palavra) {
            return t.codigo;
        }
    }
    return 0;
}

std::string TCieloCheckout::getCamposJsonString(const std::string& json, const std::string& value)
{
    try {
        // Non-ASCII characters become '?' before parsing. Any failure, including Procura's array
        // without an object, gives an empty text, and so does a non-object root; an empty result
        // therefore means not found as well as unreadable.
        const ojson j = net::json::Parse(Ascii(json));
        return j.is_object() ? Procura(j, value) : std::string();
    } catch (...) {
        return {};
    }
}

void TCieloCheckout::tokenVigente(TTarvelonCheckoutConn& modulo, const std::string& AIdPedido,
                                  const std::string& AIdAPI)
{
    TDadosAPI->Close();
    TDadosAPI->ParamByName("id_integracao_api")->SetAsString(AIdAPI);
    TDadosAPI->Open();
    // The stored token is kept only when a row exists, its validity is set and now is before that
    // validity; a missing row or a null validity also leads to a new token.
    if (!TDadosAPI->IsEmpty() && !TDadosAPI->FieldByName("validade_token")->IsNull() &&
        Now() < TDadosAPI->FieldByName("validade_token")->AsDateTime()) {
        return;
    }
    // Each way the renewal fails says why, in the one message of the operation.
    auto falha = [](std::string motivo) {
        // Trailing dots are cut so the reason fits inside the parentheses: kRetornoVazio ends as
        // "...Por favor verifique)." in the final message.
        while (!motivo.empty() && motivo.back() == '.') {
            motivo.pop_back();
        }
        return Exception("Falha ao gerar novo token (" + motivo + ").");
    };
    // Without the Token resource, no request is made and the renewal fails at once.
    if (!modulo.RecursoHabilitado(AIdAPI, "Token")) {
        throw falha("recurso Token não configurado");
    }
    int status = 0;
    std::string retorno;
    // No resource name: the token request leaves no log row (its answer holds the token).
    const std::string resultado =
        modulo.RequestJson(AIdAPI, "I", modulo.RetornaNomeServico(AIdAPI, "Token"), "", AIdPedido, ojson::object(), "",
                           status, retorno, "I", BASIC, false, false);
    // Both must hold: the module's "OK" and a 2xx status. An "OK" with status 401 reports "HTTP
    // 401", while a module failure reports MotivoFalha.
    if (resultado != "OK" || status < 200 || status > 299) {
        throw falha(resultado != "OK" ? modulo.MotivoFalha() : "HTTP " + std::to_string(status));
    }
    try {
        // The time is taken once the answer is in, before parsing; the new validity is that time
        // plus expires_in seconds, so 3600 gives one hour from then.
        const TDateTime agora = Now();
        ojson j = Objeto(retorno);
        const std::string token = Texto(j, "access_token");
        (void)TextoOpcional(j, "token_type");
        // expires_in must be a whole number, either a JSON integer or a text such as "3600";
        // "3600.5" is refused.
        const double validade = Numero(Campo(j, "expires_in"), "expires_in", true);
        if (token.empty()) {
            throw Exception("Retorno da API com o campo access_token vazio.");
        }
        TFDQuery atualiza(nullptr);
        atualiza.SetConnection(modulo.FDConnection);
        atualiza.SQL().SetText(
            "UPDATE KAVRO_MAT.INTEGRACAO_API SET TOKEN = :TOKEN, VALIDADE_TOKEN = :VALIDADE_TOKEN WHERE "
            "ID_INTEGRACAO_API = :ID_INTEGRACAO_API");
        atualiza.ParamByName("TOKEN")->SetAsString(token);
        atualiza.ParamByName("VALIDADE_TOKEN")->SetAsDateTime(IncSecond(agora, static_cast<std::int64_t>(validade)));
        atualiza.ParamByName("ID_INTEGRACAO_API")->SetAsString(AIdAPI);
        atualiza.ExecSQL();
    } catch (const std::exception& e) {
        // Parse and update errors are rewrapped, so the caller sees one renewal message with the
        // cause inside.
        throw falha(e.what());
    }
}

std::string TCieloCheckout::executa(Operacao operacao, const std::string& AIdPedido, std::string& AJsonRetorno)
{
    // The table is indexed by the Operacao value, so its rows must stay in the enum's order. The
    // consultations use "G", and capture and cancel both use "U".
    static const DefinicaoOperacao definicoes[] = {
        {"CriarLinkPagamento", "I"},       {"AtualizarLinkPagamento", "U"},
        {"ExcluirLinkPagamento", "D"},     {"ConsultarLinkPagamento", "G"},
        {"ConsultarPagamentoIDLink", "G"}, {"ConsultarPagamentoCheckoutOrderNumber", "G"},
        {"CapturarTransacao", "U"},        {"CancelarTransacao", "U"},
    };
    const DefinicaoOperacao& def = definicoes[static_cast<int>(operacao)];
    // Cleared first, so an error before the request leaves no answer from an earlier call.
    AJsonRetorno.clear();
    std::string resultado;
    // A new connection module is made per call, and the guard below frees it on every path.
    TTarvelonCheckoutConn* modulo = NewForm<TTarvelonCheckoutConn>(nullptr);
    // Whatever happened: the order's query closed, the module's connection closed, the module freed.
    TScopeExit fim([this, modulo] {
        // The queries are closed before the connection and the module go, because both are pointed
        // at that connection during the call.
        TPedido->Close();
        TDadosAPI->Close();
        modulo->FDConnection->Close();
        modulo->Free();
    });
    try {
        // Both queries are re-pointed on each call, since the module from the previous call has
        // been freed.
        TPedido->SetConnection(modulo->FDConnection);
        TDadosAPI->SetConnection(modulo->FDConnection);
        double numero = 0;
        // A non-numeric id is queried as 0.
        if (!TryStrToFloat(Trim(AIdPedido), numero)) {
            numero = 0;
        }
        // Only Criar, with a non-empty id other than "0", runs the pre-authorization block, which
        // commits before TPedido opens. The untrimmed id is tested here, while the trimmed one is
        // bound.
        if (operacao == Operacao::Criar && !AIdPedido.empty() && AIdPedido != "0") {
            Executa(*modulo->FDConnection,
                    "begin kavro_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:p_sequencial_pedido); commit; end;",
                    {{"p_sequencial_pedido", Variant(numero)}});
        }
        TPedido->Close();
        TPedido->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(numero);
        TPedido->Open();
        if (TPedido->IsEmpty()) {
            throw Exception("Pedido não foi encontrado, Verifique.");
        }
        auto campo = [this](const char* nome) { return TPedido->FieldByName(nome)->AsString(); };
        // The charge type must be integration type 1; a null type, as comes from an order without
        // a charge type in the LEFT JOIN, is refused too.
        if (TPedido->FieldByName("TIPO_INTEGRACAO_API")->IsNull() ||
            TPedido->FieldByName("TIPO_INTEGRACAO_API")->AsInteger() != 1) {
            throw Exception("Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");
        }
        // Criar uses neither a link id nor an order number, so its path parameter stays empty.
        const bool usaLink = operacao == Operacao::Atualizar || operacao == Operacao::Excluir ||
                             operacao == Operacao::ConsultarLink || operacao == Operacao::PagamentosLink;
        const bool usaOrderNumber = operacao == Operacao::PagamentoOrderNumber || operacao == Operacao::Capturar ||
                                    operacao == Operacao::Cancelar;
        const bool transacao = operacao == Operacao::Capturar || operacao == Operacao::Cancelar;
        // The link id is checked after trimming, while the order number is checked as stored.
        if (usaLink && Trim(campo("ID_LINK")).empty()) {
            throw Exception("ID Link Checkout Cielo não localizado, Verifique.");
        }
        if (usaOrderNumber && campo("ORDER_NUMBER_LINK").empty()) {
            throw Exception("Order Number Link não gerado para o pedido, Verifique.");
        }
        // A cancel is refused when the card state is already "C".
        if (operacao == Operacao::Cancelar && campo("CARTAO_SITUACAO") == "C") {
            throw Exception("A Transação já está cancelado no sistema Cielo, Verifique.");
        }
        const std::string valorEnviado = campo("VALOR_ENVIADO");
        const std::string valorNota = campo("VALOR_TOTAL_NOTA");
        // Amounts compare as cents: 98250 sent against a note of 100000 refuses both capture and
        // cancel.
        if (transacao && Digitos(valorEnviado) < Digitos(valorNota)) {
            throw Exception(
                "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, "
                "Verifique.");
        }

        const std::string idApi = campo("ID_INTEGRACAO_API");
        // When the resource is not enabled, no token or request is made and the result is "OK".
        // The answer step then runs on an empty AJsonRetorno: Excluir still clears the link, while
        // the others fail in Objeto and go to RegistraRecusa.
        if (modulo->RecursoHabilitado(idApi, def.nome)) {
            try {
                // A failed renewal lands in the catch below as the result, so no request is made
                // and no answer is handled.
                tokenVigente(*modulo, AIdPedido, idApi);
                const std::string servico = modulo->RetornaNomeServico(idApi, def.nome);
                // The stored ids travel as one path segment each; the suffixes are ours.
                std::string parametro;
                // A link id "abc 1" becomes "abc%201", followed by "/payments" when listing
                // payments.
                if (usaLink) {
                    parametro = net::PercentEncode(campo("ID_LINK"));
                    if (operacao == Operacao::PagamentosLink) {
                        parametro += "/payments";
                    }
                } else if (usaOrderNumber) {
                    parametro = net::PercentEncode(campo("ORDER_NUMBER_LINK"));
                    if (transacao) {
                        parametro += operacao == Operacao::Capturar ? "/capture" : "/void";
                        // The amount is added only when it differs from what was sent: 100000 sent
                        // and a note of 98250 give "/capture?amount=98250".
                        if (Digitos(valorEnviado) != Digitos(valorNota)) {
                            parametro += "?amount=" + valorNota;
                        }
                    }
                }
                // Only Criar and Atualizar send a body, with price and weight as the digit texts
                // from TPedido (cents and grams, such as "98250"); the other operations send an
                // empty object.
                ojson corpo = ojson::object();
                if (operacao == Operacao::Criar || operacao == Operacao::Atualizar) {
                    corpo["Type"] = "Asset";
                    corpo["name"] = "Pedido (" + campo("NUMERO_PEDIDO") + ")";
                    corpo["description"] = campo("DESCRICAO_PRODUTOS");
                    if (operacao == Operacao::Criar) {
                        corpo["showDescription"] = "true";
                    }
                    corpo["price"] = campo("VALOR_TOTAL");
                    corpo["weight"] = campo("PESO");
                    corpo["shipping"] = ojson{{"type", "Free"}};
                    corpo["SoftDescriptor"] = "Pedido" + campo("NUMERO_PEDIDO");
                }
                const bool vigencia = operacao == Operacao::PagamentosLink;
                // Only the payments-of-link consultation asks VigenciaAutorizacao; for the other
                // operations both flags are false.
                const bool vigente = vigencia && VigenciaAutorizacao(AIdPedido, *modulo->FDConnection);
                int status = 0;
                // The operation's letter is passed twice, and OAUTH2 is used here where the token
                // request uses BASIC.
                resultado = modulo->RequestJson(idApi, def.letra, servico, def.nome, AIdPedido, corpo, parametro,
                                                status, AJsonRetorno, def.letra, OAUTH2, vigencia, vigente);
            } catch (const std::exception& e) {
                resultado = e.what();
            }
        } else {
            resultado = "OK";
        }
        // Answers are recorded only after an "OK"; any other result is returned as it is.
        if (resultado == "OK") {
            try {
                TCustomConnection& c = *modulo->FDConnection;
                switch (operacao) {
                    case Operacao::Criar:
                    case Operacao::Atualizar:
                        // Criar and Atualizar pass VALOR_TOTAL so the link's price is checked,
                        // while Excluir and ConsultarLink pass none. Excluir's "D" clears the
                        // link, and ConsultarLink's "G" records it again.
                        TrataRetornoLink(AIdPedido, AJsonRetorno, c, def.letra, campo("VALOR_TOTAL"));
                        break;
                    case Operacao::Excluir:
                    case Operacao::ConsultarLink:
                        TrataRetornoLink(AIdPedido, AJsonRetorno, c, def.letra);
                        break;
                    case Operacao::PagamentosLink:
                        TrataRetornoPagamentosLink(AIdPedido, AJsonRetorno, c, def.letra);
                        break;
                    case Operacao::PagamentoOrderNumber:
                        TrataRetornoPagamento(AIdPedido, AJsonRetorno, c, def.letra);
                        break;
                    case Operacao::Capturar:
                        // Capture and cancel pass their own letters, "U" and "D", together with
                        // the note total.
                        TrataRetornoTransacao(AIdPedido, AJsonRetorno, c, "U", valorNota);
                        break;
                    case Operacao::Cancelar:
                        TrataRetornoTransacao(AIdPedido, AJsonRetorno, c, "D", valorNota);
                        break;
                }
            } catch (const std::exception& e) {
                resultado = e.what();
                // The request went through, the integration did not.
                modulo->RegistraRecusa(resultado);
            }
        }
    } catch (const std::exception& e) {
        // Any failure before or around the request, such as the checks above, ends here as the
        // returned text.
        resultado = e.what();
    }
    // Every return, including "OK", passes through MaskCardNumbers.
    return net::MaskCardNumbers(resultado);
}

// Each public operation calls executa with its Operacao; AJsonRetorno receives the raw answer
// whenever a request is made.
std::string TCieloCheckout::CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno)
{
    return executa(Operacao::Criar, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno)
{
    return executa(Operacao::Atualizar, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno)
{
    return executa(Operacao::Excluir, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno)
{
    return executa(Operacao::ConsultarLink, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno)
{
    return executa(Operacao::PagamentosLink, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido,
                                                                  std::string& AJsonRetorno)
{
    return executa(Operacao::PagamentoOrderNumber, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno)
{
    return executa(Operacao::Capturar, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno)
{
    return executa(Operacao::Cancelar, AIdPedido, AJsonRetorno);
}

void TCieloCheckout::TrataRetornoLink(const std::string& AIdPedido, const std::string& AJson,
                                      TCustomConnection& AConexao, const std::string& AOperacao,
                                      const std::string& APrecoEnviado)
{
    const TDateTime agora = Now();
    Valores b;
    // Both branches write the order and a history row in a single PL/SQL block.
    b.emplace_back("SEQUENCIAL_PEDIDO", Variant(Digitos(AIdPedido)));
    b.emplace_back("AGORA", Data(agora));
    // Deleting reads no JSON: the link and its URL are cleared, the card state becomes "C", and
    // the history row gets operation "C" with status 5 and no value.
    if (AOperacao == "D") {
        b.emplace_back("CARTAO_SITUACAO", Variant("C"));
        b.emplace_back("OPERACAO", Variant("C"));
        b.emplace_back("STATUS", Variant(5));
        Executa(
            AConexao,
            "BEGIN\n"
            "  UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = NULL, URL_LINK = NULL, CARTAO_SITUACAO = :CARTAO_SITUACAO\n"
            "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
            "  INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO,\n"
            "    OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, LINK_PREAUTORIZACAO)\n"
            "  VALUES (KAVRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :SEQUENCIAL_PEDIDO, :OPERACAO, :AGORA,\n"
            "    :AGORA, NULL, NULL, :STATUS, NULL);\n"
            "END;",
            b);
        return;
    }
    ojson j = Objeto(AJson);
    const std::string id = Texto(j, "id");
    const std::string url = Texto(j, "shortUrl");
    const double preco = Numero(Campo(j, "price"), "price", false);
    // expirationDate is optional: when missing or null, it is 15 days from now; when present, it
    // must be ISO 8601.
    const bool temValidade = j.contains("expirationDate") && !j.at("expirationDate").is_null();
    const TDateTime validade = temValidade ? DataIso(j, "expirationDate") : agora + kValidadeDias;
    // The link goes to the customer: only a web address, for the amount that was asked.
    if (!net::IsWebAddress(url)) {
        throw Exception("Retorno da API com o campo shortUrl que não é um endereço http ou https.");
    }
    // A price is compared only when one was sent: "98250" sent against an answer of 98000 is
    // refused as R$ 980,00 against R$ 982,50, and nothing is written.
    if (!APrecoEnviado.empty() && preco != Digitos(APrecoEnviado)) {
        throw Exception("O valor do link de pagamento (" + Centavos(preco) + ") difere do valor enviado (" +
                        Centavos(Digitos(APrecoEnviado)) + "); o link não foi registrado. Verifique.");
    }
    b.emplace_back("ID_LINK", Variant(id));
    b.emplace_back("URL_LINK", Variant(url));
    b.emplace_back("SITUACAO", Variant("E"));
    b.emplace_back("CARTAO_SITUACAO", Variant("P"));
    b.emplace_back("OPERACAO", Variant("A"));
    b.emplace_back("VIGENCIA", Data(validade));
    // Stored in reais, so 98250 becomes 982.5.
    b.emplace_back("VALOR", Variant(preco / 100));
    b.emplace_back("STATUS", Variant(1));
    // This block has no COMMIT, unlike the one for a link's payments, and the notification
    // procedure runs last in it.
    Executa(AConexao,
            "BEGIN\n"
            "  UPDATE KAVRO_VEN.PEDIDO SET ID_LINK = :ID_LINK, URL_LINK = :URL_LINK, SITUACAO = :SITUACAO,\n"
            "         CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
            "  INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO,\n"
            "    OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, LINK_PREAUTORIZACAO)\n"
            "  VALUES (KAVRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :SEQUENCIAL_PEDIDO, :OPERACAO, :AGORA,\n"
            "    :AGORA, :VIGENCIA, :VALOR, :STATUS, :URL_LINK);\n"
            "  KAVRO_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(:SEQUENCIAL_PEDIDO);\n"
            "END;",
            b);
}

void TCieloCheckout::TrataRetornoPagamentosLink(const std::string& AIdPedido, const std::string& AJson,
                                                TCustomConnection& AConexao, const std::string& /*AOperacao*/)
{
    const TDateTime agora = Now();
    ojson j = Objeto(AJson);
    // orders must be present and must be an array; an empty list writes nothing.
    const ojson& pedidos = Campo(j, "orders");
    if (!pedidos.is_array()) {
        throw Exception("Retorno da API com o campo orders que não é uma lista.");
    }
    if (pedidos.empty()) {
        return;
    }
    // Only the first order is read, and its payment must carry createdDate, status and price.
    const ojson& primeiro = pedidos.front();
    const std::string orderNumber = Texto(primeiro, "orderNumber");
    const ojson& pagamento = Campo(primeiro, "payment");
    const TDateTime evento = DataIso(pagamento, "createdDate");
    const int codigo = TraduzStatus(Texto(pagamento, "status"));
    const double preco = Numero(Campo(pagamento, "price"), "price", false);
    const char* situacao = nullptr;
    const char* cartao = nullptr;
    const char* operacao = nullptr;
    // Status 3 gives order "C" and card "R"; 4, 5 and 8 give "C" and "C"; 2 and 7 give "A" and "A"
    // with operation "P". Any other status, such as 1, 6 or an unknown word, writes nothing.
    switch (codigo) {
        case 3:
            situacao = "C", cartao = "R", operacao = "C";
            break;
        case 4:
        case 5:
        case 8:
            situacao = "C", cartao = "C", operacao = "C";
            break;
        case 2:
        case 7:
            situacao = "A", cartao = "A", operacao = "P";
            break;
        default:
            return;
    }
    Valores b;
    b.emplace_back("SEQUENCIAL_PEDIDO", Variant(Digitos(AIdPedido)));
    // An empty orderNumber binds null, and the NVL in the update keeps the stored one.
    b.emplace_back("ORDER_NUMBER_LINK", orderNumber.empty() ? Variant::Null() : Variant(orderNumber));
    b.emplace_back("SITUACAO", Variant(situacao));
    b.emplace_back("CARTAO_SITUACAO", Variant(cartao));
    b.emplace_back("OPERACAO", Variant(operacao));
    b.emplace_back("AGORA", Data(agora));
    b.emplace_back("DATA_EVENTO", Data(evento));
    b.emplace_back("VIGENCIA", Data(agora + kValidadeDias));
    b.emplace_back("VALOR", Variant(preco / 100));
    b.emplace_back("STATUS", Variant(codigo));
    // Replication mode is switched on around the writes, and the COMMIT comes before it is
    // switched off.
    Executa(AConexao,
            "BEGIN\n"
            "  KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
            "  UPDATE KAVRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NVL(:ORDER_NUMBER_LINK, ORDER_NUMBER_LINK),\n"
            "         SITUACAO = :SITUACAO, CARTAO_SITUACAO = :CARTAO_SITUACAO, DATA_ALTERACAO = :AGORA\n"
            "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
            "  INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO,\n"
            "    OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, LINK_PREAUTORIZACAO)\n"
            "  VALUES (KAVRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :SEQUENCIAL_PEDIDO, :OPERACAO, :AGORA,\n"
            "    :DATA_EVENTO, :VIGENCIA, :VALOR, :STATUS, NULL);\n"
            "  COMMIT;\n"
            "  KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
            "END;",
            b);
}

void TCieloCheckout::TrataRetornoPagamento(const std::string& AIdPedido, const std::string& AJson,
                                           TCustomConnection& AConexao, const std::string& /*AOperacao*/)
{
    const TDateTime agora = Now();
    ojson j = Objeto(AJson);
    const ojson& itens = Campo(Campo(j, "cart"), "items");
    if (!itens.is_array()) {
        throw Exception("Retorno da API com o campo items que não é uma lista.");
    }
    bool temValor = false;
    double valor = 0;
    if (!itens.empty()) {
        const ojson& item = itens.front();
        // The first item's unitPrice is the value; an item without it records 0, and only an empty
        // list counts as having no value.
        valor = item.is_object() && item.contains("unitPrice") ? Numero(item.at("unitPrice"), "unitPrice", false) : 0;
        temValor = true;
    }
    const ojson& pagamento = Campo(j, "payment");
    const TDateTime evento = DataIso(pagamento, "createdDate");
    // finishedDate is required and is moved 15 days on for the vigência.
    const TDateTime validade = DataIso(pagamento, "finishedDate") + kValidadeDias;
    const int codigo = TraduzStatus(Texto(pagamento, "status"));
    const std::string autorizacao = TextoOpcional(pagamento, "authorizationCode");
    const std::string bandeira = TextoOpcional(pagamento, "brand");
    const char* cartao = nullptr;
    const char* operacao = nullptr;
    // Status 3 gives card "R" and operation "C"; 4, 5 and 8 give "C" and "C"; 2 and 7 give "A" and
    // "F". Other statuses return before the value check, so an empty items list is refused only
    // for a mapped status.
    switch (codigo) {
        case 3:
            cartao = "R", operacao = "C";
            break;
        case 4:
        case 5:
        case 8:
            cartao = "C", operacao = "C";
            break;
        case 2:
        case 7:
            cartao = "A", operacao = "F";
            break;
        default:
            return;
    }
    if (!temValor) {
        throw Exception("Retorno da API sem o campo unitPrice.");
    }
    Valores b;
    b.emplace_back("SEQUENCIAL_PEDIDO", Variant(Digitos(AIdPedido)));
    b.emplace_back("CARTAO_SITUACAO", Variant(cartao));
    b.emplace_back("OPERACAO", Variant(operacao));
    b.emplace_back("AGORA", Data(agora));
    b.emplace_back("DATA_EVENTO", Data(evento));
    b.emplace_back("VIGENCIA", Data(validade));
    b.emplace_back("VALOR", Variant(valor / 100));
    b.emplace_back("STATUS", Variant(codigo));
    b.emplace_back("BANDEIRA", bandeira.empty() ? Variant::Null() : Variant(bandeira));
    b.emplace_back("CODIGO_AUTORIZACAO", autorizacao.empty() ? Variant::Null() : Variant(autorizacao));
    // The order is updated only when its card state differs, but the history row is inserted every
    // time, with brand and authorization code null when they are empty.
    Executa(AConexao,
            "BEGIN\n"
            "  UPDATE KAVRO_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = "
            ":SEQUENCIAL_PEDIDO AND CARTAO_SITUACAO <> :CARTAO_SITUACAO;\n"
            "  INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO,\n"
            "    OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, BANDEIRA, CODIGO_AUTORIZACAO)\n"
            "  VALUES (KAVRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :SEQUENCIAL_PEDIDO, :OPERACAO, :AGORA,\n"
            "    :DATA_EVENTO, :VIGENCIA, :VALOR, :STATUS, :BANDEIRA, :CODIGO_AUTORIZACAO);\n"
            "END;",
            b);
}

void TCieloCheckout::TrataRetornoTransacao(const std::string& AIdPedido, const std::string& AJson,
                                           TCustomConnection& AConexao, const std::string& AOperacao,
                                           const std::string& AValorNota)
{
    const TDateTime agora = Now();
    ojson j = Objeto(AJson);
    // status must be an integer, given as a number or a whole-number text.
    const int status = static_cast<int>(Numero(Campo(j, "status"), "status", true));
    const bool captura = AOperacao == "U";
    // A capture fails for statuses 1, 3, 4, 5, 6 and 8, so only 2 and 7 reach the write; a cancel
    // records any status from 1 to 8.
    if (captura) {
        const char* motivo = nullptr;
        switch (status) {
            case 1:
            case 6:
                motivo = "Transação em processamento";
                break;
            case 3:
                motivo = "Transação não autorizada";
                break;
            case 4:
                motivo = "Transação expirada";
                break;
            case 5:
                motivo = "Transação cancelada pelo logista";
                break;
            case 8:
                motivo = "Transação cancelada pelo cliente";
                break;
            default:
                break;
        }
        if (motivo != nullptr) {
            throw Exception(std::string("Erro ao capturar a transação: ") + motivo);
        }
    }
    if (status < 1 || status > 8) {
        return;
    }
    Valores b;
    b.emplace_back("SEQUENCIAL_PEDIDO", Variant(Digitos(AIdPedido)));
    b.emplace_back("CARTAO_SITUACAO", Variant(captura ? "A" : "C"));
    b.emplace_back("OPERACAO", Variant(captura ? "V" : "C"));
    b.emplace_back("AGORA", Data(agora));
    // The value is the note total, not an amount from the answer: "98250" becomes 982.5.
    b.emplace_back("VALOR", Variant(Digitos(AValorNota) / 100));
    b.emplace_back("STATUS", Variant(status));
    Executa(AConexao,
            "BEGIN\n"
            "  UPDATE KAVRO_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = "
            ":SEQUENCIAL_PEDIDO;\n"
            "  INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO,\n"
            "    OPERACAO, DATA, DATA_EVENTO, VALOR, STATUS)\n"
            "  VALUES (KAVRO_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, :SEQUENCIAL_PEDIDO, :OPERACAO, :AGORA,\n"
            "    :AGORA, :VALOR, :STATUS);\n"
            "END;",
            b);
}

bool TCieloCheckout::VigenciaAutorizacao(const std::string& AIdPedido, TCustomConnection& AConexao)
{
    // Returns true when the order has authorization rows ("A") and the latest validity, or the
    // delivery date when none is set, is not before SYSDATE; with no such rows the result is empty
    // and the call returns false. The HAVING tests the untruncated time, so a validity of today
    // 23:00 passes at 10:00.
    std::unique_ptr<TCustomQuery> q = Comando(
        AConexao,
        "SELECT NVL(MAX(TRUNC(H.VIGENCIA_AUTORIZACAO)),P.DATA_ENTREGA) VIGENCIA_AUTORIZACAO FROM "
        "KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO H, KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = H.SEQUENCIAL_PEDIDO "
        "AND H.SEQUENCIAL_PEDIDO = :p_sequencial_pedido AND H.OPERACAO = 'A' GROUP BY P.DATA_ENTREGA HAVING "
        "NVL(MAX(H.VIGENCIA_AUTORIZACAO),P.DATA_ENTREGA) >= SYSDATE",
        {{"p_sequencial_pedido", Variant(Digitos(AIdPedido))}});
    q->Open();
    return !q->IsEmpty();
}
