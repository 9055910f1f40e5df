// Text and number helpers. Texts are UTF-8; every width and position is counted in characters,
// so the work on widths is done on code points.
#include "framework/U_FuncoesTexto.h"

#include <cmath>

#include "rtl/SysUtils.h"

namespace {

// Only U+0020 is a blank for JustificaTexto, both when searching and when inserting. Tabs and
// no-break spaces count as ordinary characters.
constexpr char32_t kBlank = U' ';

// Index 0 is January; NomeMes checks the range 1 to 12 and then subtracts one.
const char* const kNomesMes[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                   "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

bool ControleOuBranco(char c)
{
    // Every byte up to 0x20 counts, which covers tab, CR, LF and space. Bytes of UTF-8 multi-byte
    // characters are 0x80 or above and never match.
    return static_cast<unsigned char>(c) <= 0x20;
}

// Only the ends of the line are trimmed; inner controls stay. A line made only of such bytes
// becomes empty.
std::string TiraControles(const std::string& linha)
{
    std::size_t inicio = 0;
    std::size_t fim = linha.size();
    while (inicio < fim && ControleOuBranco(linha[inicio])) {
        ++inicio;
    }
    while (fim > inicio && ControleOuBranco(linha[fim - 1])) {
        --fim;
    }
    return linha.substr(inicio, fim - inicio);
}

}  // namespace

std::string ApenasNumeros(const std::string& Texto)
{
    // UTF-8 continuation and lead bytes are never ASCII digits, so a byte scan is exact.
    std::string resultado;
    for (char c : Texto) {
        if (c >= '0' && c <= '9') {
            resultado += c;
        }
    }
    return resultado;
}

std::string TiraEspacosEsquerda(const std::string& Texto)
{
    // Only ' ' is trimmed, so a leading tab stays. npos means the text is empty or all blanks, and
    // then the result is "".
    const std::size_t inicio = Texto.find_first_not_of(' ');
    return inicio == std::string::npos ? std::string() : Texto.substr(inicio);
}

std::string TiraEspacosDireita(const std::string& Texto)
{
    const std::size_t fim = Texto.find_last_not_of(' ');
    return fim == std::string::npos ? std::string() : Texto.substr(0, fim + 1);
}

std::string TiraEspacos(const std::string& Texto)
{
    return TiraEspacosEsquerda(TiraEspacosDireita(Texto));
}

std::string AlinhaDireita(const std::string& Texto, int Largura)
{
    // For example, " 12" with Largura 5 gives 2 blanks plus "12", which is "  12", four
    // characters.
    const int brancos = Largura - Length(Texto);
    return std::string(brancos > 0 ? static_cast<std::size_t>(brancos) : 0, ' ') + TiraEspacos(Texto);
}

std::string ReplicaCaractere(char C, int N)
{
    // A zero or negative N gives an empty string.
    return std::string(N > 0 ? static_cast<std::size_t>(N) : 0, C);
}

std::string ReplicaCaractere(const std::string& C, int N)
{
    // An empty C gives an empty result whatever N is.
    return ReplicaTexto(Copy(C, 1, 1), N);
}

std::string ReplicaTexto(const std::string& Texto, int N)
{
    std::string resultado;
    // N of zero or less returns an empty string. Otherwise Texto is appended N times.
    for (int i = 0; i < N; ++i) {
        resultado += Texto;
    }
    return resultado;
}

std::string NomeMes(int Mes)
{
    if (Mes < 1 || Mes > 12) {
        return {};
    }
    // The stored const char* is turned into a std::string on return.
    return kNomesMes[Mes - 1];
}

TPartesDataHora DecodificaDataHora(TDateTime Data)
{
    TPartesDataHora partes;
    DecodeDateTime(Data, partes.Ano, partes.Mes, partes.Dia, partes.Hora, partes.Minuto, partes.Segundo,
                   partes.Milissegundo);
    return partes;
}

std::string JustificaTexto(const std::string& Texto, int Largura)
{
    // Working in UTF-32 makes each index one character; "ação" is 4 code points but 6 bytes.
    std::u32string texto = ToUtf32(Texto);
    const int tamanho = static_cast<int>(texto.size());
    // A text of exactly Largura characters comes back unchanged. A longer one is cut to Largura
    // characters, and a negative Largura gives "".
    if (tamanho >= Largura) {
        return FromUtf32(texto.substr(0, static_cast<std::size_t>(Largura > 0 ? Largura : 0)));
    }
    // The original bytes are returned even though the text is shorter than Largura.
    if (texto.find(kBlank) == std::u32string::npos) {
        return Texto;
    }
    std::size_t posicao = 0;  // 0-based here
    // Each pass adds one blank. For example, "a b" with width 5: the first pass finds the blank at
    // 1, inserts at 2 to give "a  b", and posicao becomes 3. The second pass finds no blank from
    // 3, so it inserts at 3 to give "a   b".
    for (int passo = 0; passo < Largura - tamanho; ++passo) {
        const std::size_t branco = texto.find(kBlank, posicao);
        if (branco != std::u32string::npos) {
            texto.insert(branco + 1, 1, kBlank);
            posicao = branco + 2;
        } else {
            texto.insert(posicao, 1, kBlank);
            posicao += 1;
        }
    }
    return FromUtf32(texto);
}

double ArredondaDecimais(double Valor, std::uint8_t Casas)
{
    // The product keeps the double's exact value, so a stored 0.135 (just above the tie) goes up
    // and a stored 2.675 (just below) goes down; nearbyint rounds ties to even.
    long double potencia = 1.0L;
    for (int i = 0; i < Casas; ++i) {
        potencia *= 10.0L;
    }
    const long double produto = static_cast<long double>(Valor) * potencia;
    // With Casas 0 the power stays 1 and this is plain nearbyint. Otherwise the division is done
    // in long double and only then narrowed to double.
    return static_cast<double>(std::nearbyintl(produto) / potencia);
}

std::int64_t ArredondaValor(double Valor)
{
    // As a currency the value is a whole number of ten-thousandths.
    const auto moeda = static_cast<std::int64_t>(std::nearbyintl(static_cast<long double>(Valor) * 10000.0L));
    const std::int64_t inteiro = moeda / 10000;  // toward zero
    // For example, 2.5 gives moeda 25000, inteiro 2 and remainder 5000, so the result is 3. -2.5
    // gives inteiro -2 and remainder -5000, which is below 5000, so the result stays -2.
    return (moeda - inteiro * 10000) >= 5000 ? inteiro + 1 : inteiro;
}

TDateTime PrimeiroDiaMes(TDateTime Data)
{
    Word ano = 0;
    Word mes = 0;
    Word dia = 0;
    DecodeDate(Data, ano, mes, dia);
    // The day is forced to 1, and EncodeDate yields midnight, so the time of day is dropped.
    return EncodeDate(ano, mes, 1);
}

bool LeNumeroAgrupado(const std::string& Texto, double& Valor)
{
    std::string numero;
    for (char c : Trim(Texto)) {
        // Every thousands separator is dropped wherever it stands, not only between groups of
        // three. With '.' as the separator, "1.2.3" reads as 123.
        if (c != FormatSettings.ThousandSeparator) {
            numero += c;
        }
    }
    double lido = 0;
    // An empty text fails without calling TryStrToFloat, and Valor is written only on success.
    if (numero.empty() || !TryStrToFloat(numero, lido)) {
        return false;
    }
    Valor = lido;
    return true;
}

std::string SubstituiTexto(const std::string& Texto, const std::string& Antigo, const std::string& Novo)
{
    // An empty Antigo would match at every position, so the text is returned as it is.
    if (Antigo.empty()) {
        return Texto;
    }
    // Byte search is exact on UTF-8: a whole encoded text only matches at a character boundary.
    std::string resultado;
    std::size_t inicio = 0;
    // Matches do not overlap, and the search resumes after each replaced part, never inside Novo.
    // For example, "aaa" with "aa" replaced by "X" gives "Xa".
    for (std::size_t achado = Texto.find(Antigo); achado != std::string::npos; achado = Texto.find(Antigo, inicio)) {
        resultado.append(Texto, inicio, achado - inicio);
        resultado += Novo;
        inicio = achado + Antigo.size();
    }
    resultado.append(Texto, inicio, std::string::npos);
    return resultado;
}

std::string JuntaLinhas(const std::string& Texto)
{
    std::string resultado;
    std::size_t inicio = 0;
    while (inicio < Texto.size()) {
        // CR, LF or CRLF each end one line, and CRLF counts once. An empty line still adds a
        // blank: "a\n\nb" builds "a  b " and comes out as "a  b".
        std::size_t fim = Texto.find_first_of("\r\n", inicio);
        if (fim == std::string::npos) {
            fim = Texto.size();
        }
        resultado += TiraControles(Texto.substr(inicio, fim - inicio));
        resultado += ' ';
        if (fim < Texto.size() && Texto[fim] == '\r' && fim + 1 < Texto.size() && Texto[fim + 1] == '\n') {
            ++fim;
        }
        inicio = fim + 1;
    }
    // The final trim removes the blank added after the last line, along with any leading blanks.
    return TiraEspacos(resultado);
}
