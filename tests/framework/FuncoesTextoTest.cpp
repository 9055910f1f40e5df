// Text and number helpers: the widths and positions count characters (accented text included),
// and the two rounding rules keep their own modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/U_FuncoesTexto.h"
#include "rtl/DateTime.h"

namespace {

// One row of a table test: `name` goes into SCOPED_TRACE so a failing row names itself, and
// `largura` is unused by the JuntaLinhas rows, which set it to 0.
struct TextCase {
    const char* name;
    std::string texto;
    int largura;
    std::string esperado;
};

// Every non-digit is dropped, accented letters included, so "Ñ1ã2" keeps only 1 and 2, and text
// with no digit gives an empty string.
TEST(FuncoesTexto, ApenasNumerosKeepsOnlyDigits)
{
    EXPECT_EQ(ApenasNumeros("12.345.678/0001-95"), "12345678000195");
    EXPECT_EQ(ApenasNumeros("sem dígitos"), "");
    EXPECT_EQ(ApenasNumeros("Ñ1ã2"), "12");
}

TEST(FuncoesTexto, AlinhaDireitaPadsByTheUntrimmedLength)
{
    // The padding comes from the length of the text as given, blanks included, and the result is
    // then trimmed. For example, "ab " at width 5 has length 3, gets two blanks, then loses its
    // trailing blank and ends as "  ab", four characters. "São" counts 3 characters, not its
    // bytes, so it also gets two blanks.
    const std::vector<TextCase> casos = {
        {"four-character number at width 15", "1234", 15, std::string(11, ' ') + "1234"},
        {"own leading blank counts but is dropped", " abcd", 6, " abcd"},
        {"longer than the width is neither padded nor cut", "123456", 4, "123456"},
        {"longer text with blanks comes back trimmed", "  123456 ", 4, "123456"},
        {"accented text counts characters", "São", 5, "  São"},
        {"trailing blank shortens the result", "ab ", 5, "  ab"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlinhaDireita(c.texto, c.largura), c.esperado);
    }
}

// Only the space character counts as a blank: the tab and newline in "\t a \n" survive, and a text
// of spaces alone becomes empty.
TEST(FuncoesTexto, TiraEspacosRemovesBlanksOnly)
{
    EXPECT_EQ(TiraEspacosEsquerda("   abc "), "abc ");
    EXPECT_EQ(TiraEspacosDireita("  abc   "), "  abc");
    EXPECT_EQ(TiraEspacos("  a b  "), "a b");
    EXPECT_EQ(TiraEspacos("\t a \n"), "\t a \n");
    EXPECT_EQ(TiraEspacos("    "), "");
}

// A zero or negative count gives an empty string. The "ç" call checks that a multibyte character
// is repeated whole, never split into bytes.
TEST(FuncoesTexto, ReplicaRepeatsAndGivesEmptyForNoCount)
{
    EXPECT_EQ(ReplicaCaractere('*', 4), "****");
    EXPECT_EQ(ReplicaCaractere('-', 0), "");
    EXPECT_EQ(ReplicaCaractere('-', -1), "");
    EXPECT_EQ(ReplicaCaractere("ç", 3), "ççç");
    EXPECT_EQ(ReplicaTexto("ab", 3), "ababab");
    EXPECT_EQ(ReplicaTexto("ab", 0), "");
    EXPECT_EQ(ReplicaTexto("ab", -2), "");
}

TEST(FuncoesTexto, NomeMesNamesEveryMonth)
{
    const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                 "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Months 1 to 12 map onto the table in order; 0 and 13 probe both edges of the range, which
    // give an empty string.
    for (int mes = 1; mes <= 12; ++mes) {
        EXPECT_EQ(NomeMes(mes), nomes[mes - 1]) << mes;
    }
    EXPECT_EQ(NomeMes(0), "");
    EXPECT_EQ(NomeMes(13), "");
}

TEST(FuncoesTexto, JustificaTextoWidensGapsFromTheLeft)
{
    // The missing width is shared out as extra blanks between words. In "a b c" at width 8, five
    // characters leave three blanks over: one goes into each of the two gaps, and the third goes
    // before the last word, giving "a  b   c". With one gap, as in "ab cd" at width 9, all four
    // blanks go there. Text longer than the width is cut even inside a word, and text with no
    // inner blank is left unpadded.
    const std::vector<TextCase> casos = {
        {"two words four short: one in the gap, three before the last word", "ab cd", 9, "ab     cd"},
        {"three words two short: one blank per gap", "a b c", 7, "a  b  c"},
        {"three words three short: the third before the last word", "a b c", 8, "a  b   c"},
        {"longer than the width is cut inside a word", "abcdef ghi", 4, "abcd"},
        {"exactly the width stays", "ab cd", 5, "ab cd"},
        {"no blank stays short", "abcd", 8, "abcd"},
        {"accented words count characters", "ação já", 9, "ação   já"},
        {"trailing blank: the blanks go to the end", "ab ", 5, "ab   "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JustificaTexto(c.texto, c.largura), c.esperado);
    }
}

TEST(FuncoesTexto, ArredondaDecimaisRoundsTiesToEvenOnTheStoredValue)
{
    struct Caso {
        const char* name;
        double valor;
        int casas;
        double esperado;
    };
    // Ties round to the even digit, judged on the binary value the literal is stored as. 0.125 is
    // exact, so it goes to the even 0.12, while 0.135 and 2.675 sit just above and just below
    // their ties. EXPECT_EQ compares doubles exactly, so each expected value must be the nearest
    // double to its literal.
    const std::vector<Caso> casos = {
        {"2.5 to 0 places is the even 2", 2.5, 0, 2.0},
        {"3.5 to 0 places is the even 4", 3.5, 0, 4.0},
        {"-2.5 to 0 places is -2", -2.5, 0, -2.0},
        {"0.125 is an exact tie: 0.12", 0.125, 2, 0.12},
        {"0.135 is stored just above the tie: 0.14", 0.135, 2, 0.14},
        {"2.675 is stored just below the tie: 2.67", 2.675, 2, 2.67},
        {"four places", 1.23456, 4, 1.2346},
        {"already rounded stays", 10.25, 2, 10.25},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArredondaDecimais(c.valor, static_cast<std::uint8_t>(c.casas)), c.esperado);
    }
}

TEST(FuncoesTexto, ArredondaValorHalfUpWhenPositiveTruncatedWhenNegative)
{
    struct Caso {
        double valor;
        std::int64_t esperado;
    };
    // Positive halves go up and negatives are truncated toward zero, so -2.7 gives -2. The pair
    // 2.4999 → 2 and 2.49995 → 3 fixes where the rounding boundary falls, and any change to the
    // rounding steps must keep it.
    const std::vector<Caso> casos = {
        {2.5, 3}, {2.4999, 2}, {2.49995, 3}, {-2.5, -2}, {-2.7, -2}, {0.0, 0}, {7.0, 7}, {1234567.5, 1234568},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ArredondaValor(c.valor), c.esperado) << c.valor;
    }
}

TEST(FuncoesTexto, DecodificaDataHoraGivesEveryPart)
{
    // A leap day, with every part set to a nonzero value, checks that each field, milliseconds
    // included, comes back unchanged.
    const TPartesDataHora p = DecodificaDataHora(EncodeDateTime(2024, 2, 29, 13, 45, 7, 250));
    EXPECT_EQ(p.Ano, 2024);
    EXPECT_EQ(p.Mes, 2);
    EXPECT_EQ(p.Dia, 29);
    EXPECT_EQ(p.Hora, 13);
    EXPECT_EQ(p.Minuto, 45);
    EXPECT_EQ(p.Segundo, 7);
    EXPECT_EQ(p.Milissegundo, 250);
}

TEST(FuncoesTexto, PrimeiroDiaMesIsTheFirstAtMidnight)
{
    // Any day and time in the month, here 18:30 on the 1st, 15th and 29th, maps to the 1st at
    // midnight. The December case checks the last day of a year.
    for (Word dia : {Word(1), Word(15), Word(29)}) {
        EXPECT_EQ(PrimeiroDiaMes(EncodeDateTime(2024, 2, dia, 18, 30, 0, 0)), EncodeDate(2024, 2, 1)) << dia;
    }
    EXPECT_EQ(PrimeiroDiaMes(EncodeDate(2023, 12, 31)), EncodeDate(2023, 12, 1));
}

TEST(FuncoesTexto, SubstituiTextoNeverRescansWhatItInserted)
{
    // Matches are replaced left to right, and the scan resumes after the inserted text, so "aaa"
    // with a→aa gives six a's and stops. The match is case-sensitive, so "Abc" stays, and an empty
    // search string changes nothing.
    EXPECT_EQ(SubstituiTexto("a-b-c", "-", "--"), "a--b--c");
    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTexto("Abc abc", "abc", "x"), "Abc x");
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("abc", "z", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("/*FILTRO*/ and /*FILTRO*/", "/*FILTRO*/", "AND 1=1"), "AND 1=1 and AND 1=1");
    EXPECT_EQ(SubstituiTexto("ação", "ç", "c"), "acão");
}

TEST(FuncoesTexto, JuntaLinhasJoinsTrimmedLines)
{
    // CRLF, a lone LF and a lone CR each end a line. Every line is stripped of blanks and control
    // characters at both ends, and the lines are joined with one blank. An empty middle line
    // therefore leaves two blanks in a row, a trailing break adds nothing, and an inner tab stays.
    const std::vector<TextCase> casos = {
        {"blank middle line leaves two blanks", "primeira\r\n\r\nterceira", 0, "primeira  terceira"},
        {"lone LF and CR break lines too", "a\nb\rc", 0, "a b c"},
        {"each line loses blanks and control characters", "  a\t \r\n\t b  ", 0, "a b"},
        {"inner tab stays", "a\tb", 0, "a\tb"},
        {"empty text", "", 0, ""},
        {"only blanks and breaks", "  \r\n \n", 0, ""},
        {"trailing break adds nothing", "a\r\n", 0, "a"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JuntaLinhas(c.texto), c.esperado);
    }
}

}  // namespace
